/*
 * Copies the format table's kinds into one flat list on first use and answers each lookup by
 * scanning it, falling back to Unknown, empty text or false when no row matches.
 */
#include "engine/skGlobal.h"

#include <vector>

namespace {

// The format's kinds as the engine's lookups want them.
const std::vector<TKindRow>& rows() {
    static const std::vector<TKindRow> table = [] {
        std::vector<TKindRow> v;
        for (const format::TKindFormat& k : format::Kinds())
            v.push_back({k.Type, k.Kind, k.Container});
        return v;
    }();
    return table;
}

} // namespace

const TKindRow* KindRows(int* count) {
    if (count)
        *count = int(rows().size());
    // The pointer stays valid until the program exits because the static table never changes once
    // built.
    return rows().data();
}

TKind KindOfType(const QString& type) {
    const QString t = type.toLower();
    for (const TKindRow& r : rows())
        if (t == QLatin1String(r.Type))
            return r.Kind;
    return TKind::Unknown;
}

QString TypeOfKind(TKind kind) {
    for (const TKindRow& r : rows())
        if (r.Kind == kind)
            return QString::fromLatin1(r.Type);
    return {};
}

bool IsContainerKind(TKind kind) {
    for (const TKindRow& r : rows())
        if (r.Kind == kind)
            return r.Container;
    return false;
}
