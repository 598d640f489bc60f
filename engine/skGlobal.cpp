#include "engine/skGlobal.h"

namespace {

const TKindRow Rows[] = {
    {"form", TKind::Form, false},
    {"button", TKind::Button, false},
    {"sp_button", TKind::SpButton, false},
    {"panel", TKind::Panel, true},
    {"parent_panel", TKind::ParentPanel, true},
    {"html", TKind::Html, false},
    {"split", TKind::Split, false},
    {"label", TKind::Label, false},
    {"track_bar", TKind::TrackBar, false},
    {"tree", TKind::Tree, false},
    {"tree_ex", TKind::TreeEx, false},
    {"flash", TKind::Flash, true},
    {"media", TKind::Media, false},
    {"list_box", TKind::ListBox, false},
    {"scroll_box", TKind::ScrollBox, true},
    {"image", TKind::Image, false},
    {"pop_menu", TKind::PopMenu, false},
    {"gif", TKind::Gif, false},
    {"edit_box", TKind::EditBox, false},
    {"check_box", TKind::CheckBox, false},
    {"r_button", TKind::RButton, false},
    {"progress_bar", TKind::ProgressBar, false},
    {"combo_box", TKind::ComboBox, false},
    {"list_img", TKind::ListImg, false},
    {"pic", TKind::Pic, false},
    {"grid", TKind::Grid, false},
    {"html_grid", TKind::HtmlGrid, false},
    {"spin_edit", TKind::SpinEdit, false},
    {"diagram", TKind::Diagram, false},
    {"hot_key", TKind::HotKey, false},
    {"none", TKind::None, false},
};

} // namespace

const TKindRow* KindRows(int* count) {
    if (count)
        *count = int(std::size(Rows));
    return Rows;
}

TKind KindOfType(const QString& type) {
    const QString t = type.toLower();
    for (const TKindRow& r : Rows)
        if (t == QLatin1String(r.Type))
            return r.Kind;
    return TKind::Unknown;
}

QString TypeOfKind(TKind kind) {
    for (const TKindRow& r : Rows)
        if (r.Kind == kind)
            return QString::fromLatin1(r.Type);
    return {};
}

bool IsContainerKind(TKind kind) {
    for (const TKindRow& r : Rows)
        if (r.Kind == kind)
            return r.Container;
    return false;
}
