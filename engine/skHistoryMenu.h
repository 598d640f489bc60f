#pragma once
// What a history menu lists, without windows. A menu names its target (an html view or a
// tree) and one or more lists: back (the entries behind the current one), prev (the
// entries ahead of it) and full (all, the current one checked). Html entries are counted
// from the newest (0) and a tree's positions likewise.
//
//   html:  caption = the page's title,
//          command = "html_go_history*<view>*<index>//" + glob_action with the page put in
//   tree:  caption = the node's caption, command = "tree_go_history*<tree>*<position>"

#include <QString>
#include <vector>

namespace historymenu {

struct TLists {
    bool Back = false;
    bool Prev = false;
    bool Full = false;
};

struct TEntry {
    QString Caption;       // the title (html) or the node's caption (tree)
    QString Page;          // html only
    bool Alive = true;     // tree only: the entry's node still exists
    bool Selected = false; // tree only: the entry's node is the tree's selected node
};

struct TLine {
    QString Caption;
    QString Command;
    bool Checked = false;
};

// The lines of the lists asked for, back before prev before full.
std::vector<TLine> HtmlLines(const TLists& lists, const QString& view, int current,
                             const std::vector<TEntry>& entries, const QString& globAction);
std::vector<TLine> TreeLines(const TLists& lists, const QString& tree, int current,
                             const std::vector<TEntry>& entries);

} // namespace historymenu
