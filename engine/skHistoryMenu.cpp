/*
 * Turns a history, given as plain entries, into the captions, commands and check marks of menu
 * lines. Both builders walk the same index ranges through forEachListed and differ in the command
 * they write, in what counts as checked and in whether dead entries are dropped.
 */
#include "engine/skHistoryMenu.h"

#include "util/uValues.h"

namespace historymenu {

namespace {

// The index ranges of the lists, each in increasing order.
template <class F> void forEachListed(const TLists& lists, int current, int count, F&& f) {
    // With current 1 and four entries, Back gives 2 and 3, Prev gives 0 and Full gives 0 to 3, so
    // one entry can turn up in several lists.
    if (lists.Back)
        for (int i = current + 1; i < count; ++i)
            f(i, false);
    if (lists.Prev)
        for (int i = 0; i < current && i < count; ++i)
            f(i, false);
    if (lists.Full)
        for (int i = 0; i < count; ++i)
            f(i, true);
}

} // namespace

std::vector<TLine> HtmlLines(const TLists& lists, const QString& view, int current,
                             const std::vector<TEntry>& entries, const QString& globAction) {
    std::vector<TLine> out;
    forEachListed(lists, current, int(entries.size()), [&](int i, bool full) {
        const TEntry& e = entries[size_t(i)];
        TLine line;
        line.Caption = e.Caption;
        line.Command = QStringLiteral("html_go_history*") + view + u'*' + QString::number(i) +
                       QStringLiteral("//") + InsertArg(globAction, e.Page, true);
        line.Checked = full && i == current;
        out.push_back(std::move(line));
    });
    return out;
}

std::vector<TLine> TreeLines(const TLists& lists, const QString& tree, int current,
                             const std::vector<TEntry>& entries) {
    std::vector<TLine> out;
    forEachListed(lists, current, int(entries.size()), [&](int i, bool full) {
        const TEntry& e = entries[size_t(i)];
        // Skipped here rather than left out of the vector by the caller: the commands of the
        // remaining lines then still carry the tree's own positions.
        if (!e.Alive)
            return;
        TLine line;
        line.Caption = e.Caption;
        line.Command = QStringLiteral("tree_go_history*") + tree + u'*' + QString::number(i);
        line.Checked = full && e.Selected;
        out.push_back(std::move(line));
    });
    return out;
}

} // namespace historymenu
