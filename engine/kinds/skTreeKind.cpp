// The content tree (type tree): nodes from a tree file, a history of chosen nodes, next and
// previous buttons, an all-expanded mode. Choosing a node (a click, or the keyboard) runs
// its action with the node's link appended; tree_* commands move it and keep favourites.
#include "engine/kinds/skTreeKind.h"
#include "controls/skControl.h"
#include "controls/skTree.h"
#include "engine/skKinds.h"
#include "engine/skNavigation.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/skHTML.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <QAbstractButton>

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* t = new TSkTree(parent);
    // A callback member rather than a signal connection: it holds the window context by reference
    // with no automatic unhooking, so the context must outlive the tree's last click.
    t->OnClick = [&e, t] { e.OnControlClick(t); };
    SkCtl(t)->SetSkinObject(QStringLiteral("default"));
    return t;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* t = static_cast<TSkTree*>(w);
    if (IsKey(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (IsKey(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (IsKey(key, "max_width")) {
        SkCtl(w)->SetMaxWidth(StrToInt(value));
    } else if (IsKey(key, "max_height")) {
        SkCtl(w)->SetMaxHeight(StrToInt(value));
    } else if (IsKey(key, "anchor") || IsKey(key, "action")) {
        // The shared handler is given only these two keys; size, colour, font and skin are handled
        // in this chain.
        properties::ApplySharedKey(w, key, value, &t->Action);
    } else if (IsKey(key, "load")) {
        t->LoadContent(value);
    } else if (IsKey(key, "bordur")) {
        t->SetBorder(ParseBool(value, true));
    } else if (IsKey(key, "open_block")) {
        t->SetOpenBlock(ParseBool(value, false));
    } else if (IsKey(key, "link_html")) {
        // The false selects the view's plain-tree slot. As with the other lookups here, a view
        // that cannot be found yet is simply not linked.
        if (TSkHtml* h = e.Registry().Find<TSkHtml>(value))
            LinkTreeToHtml(h, t, false);
    } else if (IsKey(key, "color")) {
        SkCtl(w)->SetColor(properties::KeyColor(value));
    } else if (IsKey(key, "font")) {
        properties::ApplyFont(w, value);
    } else if (IsKey(key, "color_select")) {
        t->SetSelectColor(properties::KeyColor(value));
    } else if (IsKey(key, "font_select")) {
        // The spec starts from the present selection font and colour, so anything ParseFont does
        // not change is written back as it was.
        TFontSpec spec{t->SelectFont, t->SelectFontColor};
        ParseFont(spec, value);
        t->SelectFont = spec.font;
        t->SelectFontColor = spec.color;
        // These are plain member writes that trigger no repaint themselves. In a scroll area the
        // items are drawn on the viewport, so it is the viewport that must be updated.
        t->viewport()->update();
    } else if (IsKey(key, "but_next") || IsKey(key, "but_prev")) {
        // The same link can be written from the button's side with but_next_tree or but_prev_tree.
        // Because a lookup needs its target to exist, the section built later is the one able to
        // make the link.
        if (auto* b =
                qobject_cast<QAbstractButton*>(e.Registry().FindOfKind(value, TKind::SpButton)))
            SetTreeButton(t, b, IsKey(key, "but_next"));
    } else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
    }
}

// The node's link goes into the action; a node without a link runs it only with a number.
bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* t = static_cast<TSkTree*>(control);
    const QString link = t->SelectedLink();
    // Both must be missing to refuse the click. With no link and number 5 the action runs with an
    // empty argument; with no link and number 0 it does not.
    if (link.isEmpty() && t->SelectedNumber() == 0)
        return false;
    a.Command = InsertArg(t->Action, link, true);
    return true;
}

TSkTree* findTree(TCommandCall& c) {
    return FindTree(c.Engine, c.A0);
}

// A1 is an absolute position in the history, while tree_back and tree_forward step from the
// current one.
void treeGoHistory(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->GoHistory(StrToInt(c.A1));
}

// Higher positions are older, so going back adds one. At position 0, tree_back asks for 1 and
// tree_forward for -1; GoHistory is left to deal with a position outside the list.
void treeBack(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->GoHistory(t->History.Pos + 1);
}

void treeForward(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->GoHistory(t->History.Pos - 1);
}

// The favourite's value: the tree's action, "*" and the node's absolute index.
QString favoriteValue(TSkTree* t) {
    // With the action "open" and a node at index 7 this gives "open*7". The selected node is not
    // checked here, so callers must do it first.
    return t->Action + u'*' + QString::number(t->AbsoluteIndex(t->Selected()));
}

// The stored line is the node's title, "=" and the value, for example "Intro=open*7". Unlike the
// extended tree it holds the node's index, not its link.
void treeAddFavorite(TCommandCall& c) {
    TSkTree* t = findTree(c);
    if (t && t->Selected())
        navigation::AddFavorite(c.Engine, t->Selected()->text(0) + u'=' + favoriteValue(t));
}

// The value is rebuilt by the same helper that made it, and no title is passed. If the action or
// the node's index has changed since the favourite was added, the rebuilt value no longer equals
// the stored one.
void treeDelFavorite(TCommandCall& c) {
    TSkTree* t = findTree(c);
    if (t && t->Selected())
        navigation::DeleteFavorite(c.Engine, favoriteValue(t));
}

void treeGo(TCommandCall& c) {
    TSkTree* t = findTree(c);
    if (!t)
        return;
    // As in treeex_go, the focus is taken whether or not the link is found.
    t->setFocus();
    if (QTreeWidgetItem* node = t->FindNodeByLink(c.A1)) {
        // The node is selected first and then scrolled into view, since it may lie outside the
        // visible part.
        t->SelectNode(node);
        t->scrollToItem(node);
    }
}

void treeShowOrHide(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->ToggleVisible();
}

void treeNext(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->SelectNext();
}

void treePrev(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->SelectPrev();
}

void treeExpand(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->ExpandAllNodes();
}

void treeCollapse(TCommandCall& c) {
    if (TSkTree* t = findTree(c))
        t->CollapseAllNodes();
}

const TCommandRow Commands[] = {
    {"tree_go_history", treeGoHistory},
    {"tree_back", treeBack},
    {"tree_forward", treeForward},
    {"tree_add_favorite", treeAddFavorite},
    {"tree_del_favorite", treeDelFavorite},
    {"tree_go", treeGo},
    {"tree_show_or_hide", treeShowOrHide},
    {"tree_next", treeNext},
    {"tree_prev", treePrev},
    {"tree_expand", treeExpand},
    {"tree_collapse", treeCollapse},
};

} // namespace

// Null when no plain tree has that name; an extended tree is a different kind and is not returned.
TSkTree* FindTree(TSkWindowContext& e, const QString& name) {
    return qobject_cast<TSkTree*>(e.Registry().FindOfKind(name, TKind::Tree));
}

void SetTreeButton(TSkTree* tree, QAbstractButton* button, bool next) {
    (next ? tree->NextButton : tree->PrevButton) = button;
    // The buttons must be refreshed after each assignment, because a newly attached one does not
    // yet reflect where the tree stands.
    tree->UpdateNavButtons();
}

void LinkTreeToHtml(TSkHtml* html, QObject* tree, bool extended) {
    // A reference to the pointer, so the assignment below writes straight into the view's own
    // member.
    ILinkedTree*& slot = extended ? html->LinkedTreeEx : html->LinkedTree;
    // ILinkedTree is reached across from QObject, which needs a run-time cast. An object that is
    // no linked tree stores null and so also clears any earlier link in that slot.
    slot = dynamic_cast<ILinkedTree*>(tree);
    if (!slot)
        return;
    // The view may outlive the tree (the engine deletes the later-made control first).
    ILinkedTree* linked = slot;
    // The view is the context object, so the connection is dropped if it dies first. QObject emits
    // destroyed from its own destructor, when the tree's derived parts are already gone; that is
    // why the pointer is saved beforehand and only compared, not used.
    QObject::connect(tree, &QObject::destroyed, html, [html, linked, extended] {
        ILinkedTree*& s = extended ? html->LinkedTreeEx : html->LinkedTree;
        // The slot may have been given to another tree meanwhile: if tree A was linked and then
        // tree B, the end of A must leave B's link in place.
        if (s == linked)
            s = nullptr;
    });
}

extern const TKindModule TreeKind = {
    .Kind = TKind::Tree,
    .Make = make,
    .ApplyKey = applyKey,
    .Click = click,
    .Commands = Commands,
};
