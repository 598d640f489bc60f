#include "engine/skKinds.h"

#include <array>

// The registration table, skKindList.inc: one X(<Name>Kind) line per record the files
// engine/kinds/sk<Name>Kind.cpp define (a family's file defines its twins' too), made by the
// build from those files, in name order. The window hooks run in that order.
#define X(name) extern const TKindModule name;
#include "skKindList.inc"
#undef X

namespace {

const TKindModule* const Modules[] = {
#define X(name) &name,
#include "skKindList.inc"
#undef X
};

// The records by kind, for the builder's lookup per section.
std::array<const TKindModule*, KindListCount> byKind() {
    std::array<const TKindModule*, KindListCount> table{};
    for (const TKindModule* m : Modules)
        if (HasKindList(m->Kind) && !table[size_t(m->Kind)])
            table[size_t(m->Kind)] = m;
    return table;
}

} // namespace

std::span<const TKindModule* const> KindModules() {
    return Modules;
}

const TKindModule* KindModule(TKind kind) {
    static const std::array<const TKindModule*, KindListCount> table = byKind();
    return HasKindList(kind) ? table[size_t(kind)] : nullptr;
}
