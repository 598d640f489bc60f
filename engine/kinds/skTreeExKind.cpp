// The extended content tree (type tree_ex): items from a tree file with check boxes, one
// open top-level branch at a time. Choosing an item runs its action with the item's link
// appended; Space inverts its check; treeex_* commands move it and keep favourites.
#include "controls/skControl.h"
#include "controls/skTreeEx.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/kinds/skTreeKind.h"
#include "engine/skKinds.h"
#include "engine/skNavigation.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* t = new TSkTreeEx(parent);
    QObject::connect(t, &TSkTreeEx::Clicked, &e, [&e, t] { e.OnControlClick(t); });
    // Selection has its own engine entry, separate from the click. The item itself is dropped: the
    // engine gets the tree and whether the item was selected or deselected.
    QObject::connect(t, &TSkTreeEx::SelectionChangedTo, &e,
                     [&e, t](QTreeWidgetItem*, bool selected) { e.OnTreeExSelect(t, selected); });
    // Qt's key number is translated to the platform's code before the engine sees it, so keyPress
    // below compares platform codes.
    QObject::connect(t, &TSkTreeEx::KeyDown, &e,
                     [&e, t](int key) { e.OnControlKey(t, PlatformKeyCode(key)); });
    SkCtl(t)->SetSkinObject(QStringLiteral("default"));
    // The border is on unless a bordur key turns it off.
    t->SetBorder(true);
    return t;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* t = static_cast<TSkTreeEx*>(w);
    // Only these two go to the shared handler; the other keys in this chain are the tree's own,
    // and an unmatched key is ignored.
    if (IsKey(key, "anchor") || IsKey(key, "action")) {
        properties::ApplySharedKey(w, key, value, &t->Action);
    } else if (IsKey(key, "load")) {
        t->LoadContent(value);
    } else if (IsKey(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (IsKey(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (IsKey(key, "color_bg")) {
        // The four arguments are, in order, background, selected background, text and selected
        // text. Each colour key fills its own place and passes an empty value for the other three,
        // so a swapped position would colour the wrong part.
        t->SetColors(properties::KeyColor(value), {}, {}, {});
    } else if (IsKey(key, "color_bg_select")) {
        t->SetColors({}, properties::KeyColor(value), {}, {});
    } else if (IsKey(key, "color_text")) {
        t->SetColors({}, {}, properties::KeyColor(value), {});
    } else if (IsKey(key, "color_text_select")) {
        t->SetColors({}, {}, {}, properties::KeyColor(value));
    } else if (IsKey(key, "color_track")) {
        t->TrackColor = properties::KeyColor(value);
    } else if (IsKey(key, "color_scroll")) {
        t->SetScrollColor(properties::KeyColor(value));
    } else if (IsKey(key, "check")) {
        t->ShowCheckBoxes = ParseBool(value, true);
    } else if (IsKey(key, "bordur")) {
        t->SetBorder(ParseBool(value, true));
    } else if (IsKey(key, "link_html")) {
        // Links only if the view can already be found. The true selects the view's extended-tree
        // slot, so a plain tree linked to the same view keeps its own.
        if (TSkHtml* h = FindHtml(e, value))
            LinkTreeToHtml(h, t, true);
    }
}

bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* t = static_cast<TSkTreeEx*>(control);
    const QString link = t->SelectedLink();
    // An item without a link runs nothing: returning false leaves the command in the request
    // untouched.
    if (link.isEmpty())
        return false;
    a.Command = InsertArg(t->Action, link, true);
    return true;
}

// Space inverts the focused item's check; no key runs a command here.
void keyPress(QObject* control, int key, RHelpAction&) {
    if (key == 32)
        static_cast<TSkTreeEx*>(control)->InvertFocusedCheck();
}

// The treeex_* commands share this lookup. A0 is the tree's name, and each command must accept a
// null result.
TSkTreeEx* findTree(TCommandCall& c) {
    return FindTreeEx(c.Engine, c.A0);
}

void treeexGo(TCommandCall& c) {
    TSkTreeEx* t = findTree(c);
    if (!t)
        return;
    // Focus moves before the link is searched for, so the tree gets it even when A1 matches no
    // item and the selection stays put.
    t->setFocus();
    if (QTreeWidgetItem* item = t->FindItemByLink(c.A1))
        t->GoToItem(item);
}

void treeexNext(TCommandCall& c) {
    if (TSkTreeEx* t = findTree(c))
        t->SelectNext();
}

void treeexPrev(TCommandCall& c) {
    if (TSkTreeEx* t = findTree(c))
        t->SelectPrev();
}

void treeexCheckAll(TCommandCall& c) {
    if (TSkTreeEx* t = findTree(c))
        t->CheckAll();
}

void treeexUncheckAll(TCommandCall& c) {
    if (TSkTreeEx* t = findTree(c))
        t->UncheckAll();
}

void treeexShowOrHide(TCommandCall& c) {
    if (TSkTreeEx* t = findTree(c))
        t->ToggleVisible();
}

// The favourite is stored as title=link: an item "Intro" with the link "a.htm" gives
// "Intro=a.htm". Without a link there is nothing to return to, so nothing is added. The title
// comes from Focused(), which is taken to exist whenever the selected link is not empty.
void treeexAddFavorite(TCommandCall& c) {
    TSkTreeEx* t = findTree(c);
    if (!t)
        return;
    const QString link = t->SelectedLink();
    if (!link.isEmpty())
        navigation::AddFavorite(c.Engine, t->Focused()->text(0) + u'=' + link);
}

const TCommandRow Commands[] = {
    {"treeex_go", treeexGo},
    {"treeex_next", treeexNext},
    {"treeex_prev", treeexPrev},
    {"treeex_check_all", treeexCheckAll},
    {"treeex_un_check_all", treeexUncheckAll},
    {"treeex_show_or_hide", treeexShowOrHide},
    {"treeex_add_favorite", treeexAddFavorite},
};

} // namespace

// The registry lookup is limited to the extended-tree kind, and qobject_cast passes a null
// through, so a missing name gives null.
TSkTreeEx* FindTreeEx(TSkWindowContext& e, const QString& name) {
    return qobject_cast<TSkTreeEx*>(e.Registry().FindOfKind(name, TKind::TreeEx));
}

extern const TKindModule TreeExKind = {
    .Kind = TKind::TreeEx,
    .Make = make,
    .ApplyKey = applyKey,
    .Click = click,
    .KeyPress = keyPress,
    .Commands = Commands,
};
