#include "engine/skKinds.h"

#include <array>

// The registration table: one line per kind, naming the record (TKindModule) its file under
// engine/kinds/ defines. The window hooks run in this order.
#define COURSE_KIND_MODULES(X)                                                                     \
    X(ButtonKind)                                                                                  \
    X(SpeedButtonKind)                                                                             \
    X(PanelKind)                                                                                   \
    X(ParentPanelKind)                                                                             \
    X(SplitterKind)                                                                                \
    X(LabelKind)                                                                                   \
    X(TrackBarKind)                                                                                \
    X(ListBoxKind)                                                                                 \
    X(ScrollBoxKind)                                                                               \
    X(EditBoxKind)                                                                                 \
    X(CheckBoxKind)                                                                                \
    X(RadioButtonKind)                                                                             \
    X(ProgressBarKind)                                                                             \
    X(ComboBoxKind)                                                                                \
    X(PicKind)                                                                                     \
    X(SpinEditKind)                                                                                \
    X(HtmlKind)                                                                                    \
    X(GridKind)                                                                                    \
    X(HtmlGridKind)                                                                                \
    X(ListImgKind)                                                                                 \
    X(DiagramKind)                                                                                 \
    X(TreeKind)                                                                                    \
    X(TreeExKind)                                                                                  \
    X(FlashKind)                                                                                   \
    X(MediaKind)                                                                                   \
    X(GifKind)                                                                                     \
    X(ImageKind)                                                                                   \
    /* a new kind: its line above this one */

#define COURSE_DECLARE_KIND(name) extern const TKindModule name;
COURSE_KIND_MODULES(COURSE_DECLARE_KIND)
#undef COURSE_DECLARE_KIND

namespace {

#define COURSE_LIST_KIND(name) &name,
const TKindModule* const Modules[] = {COURSE_KIND_MODULES(COURSE_LIST_KIND)};
#undef COURSE_LIST_KIND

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
