#include "controls/skTreeFile.h"

#include "archive/gPack.h"
#include "util/uCodePage.h"
#include "util/uValues.h"

namespace treefile {

TTreeFile ParseLines(const QStringList& lines) {
    TTreeFile out;
    out.Nodes.reserve(size_t(lines.size()));
    std::vector<TNode>& nodes = out.Nodes;
    int prev = -1; // the node of the previous line (P)
    for (const QString& line : lines) {
        if (line.size() > MaxLineLength) {
            ++out.SkippedLines;
            continue;
        }
        int indent = 0;
        while (indent < line.size() && (line[indent] == u'\t' || line[indent] == u' '))
            ++indent;
        if (indent == line.size())
            continue; // blank
        int parent = -1;
        if (prev >= 0) {
            const TNode& p = nodes[size_t(prev)];
            if (indent == p.Level) {
                parent = p.Parent;
            } else if (indent == p.Level + 1) {
                parent = prev;
            } else if (indent < p.Level) {
                int a = p.Parent; // never -1 here: P is below the top level
                while (nodes[size_t(a)].Level > indent)
                    a = nodes[size_t(a)].Parent;
                parent = nodes[size_t(a)].Parent;
            } else {
                continue; // two or more levels deeper: no node, P stays
            }
        }
        const int level = parent < 0 ? 0 : nodes[size_t(parent)].Level + 1;
        if (level > MaxDepth) {
            ++out.SkippedLines;
            continue;
        }
        QString rest = line.mid(indent);
        TNode n;
        n.Parent = parent;
        n.Level = level;
        n.Caption = CutToken(rest, QStringLiteral(";"));
        n.Link = rest;
        nodes.push_back(std::move(n));
        prev = int(nodes.size()) - 1;
    }
    return out;
}

TTreeFile ParseBytes(QByteArrayView bytes) {
    if (bytes.contains('\0')) {
        TTreeFile out;
        out.NotText = true;
        return out;
    }
    return ParseLines(TextToLines(cp1251::decodeCourseText(bytes)));
}

TTreeFile Load(const QString& path) {
    if (path.isEmpty())
        return {};
    const TPack pack(path);
    return ParseBytes(pack.bytes());
}

QString Problem(const TTreeFile& file, const QString& path) {
    if (file.NotText)
        return QStringLiteral("Файл дерева повреждён: ") + path +
               QStringLiteral("\r\nЭто не текстовый файл, дерево осталось пустым.");
    if (file.SkippedLines > 0)
        return QStringLiteral("Файл дерева повреждён: ") + path +
               QStringLiteral("\r\nПропущено строк: ") + QString::number(file.SkippedLines) +
               QStringLiteral(" (строка длиннее ") + QString::number(MaxLineLength) +
               QStringLiteral(" знаков или вложенность глубже ") + QString::number(MaxDepth) +
               QStringLiteral(" уровней).");
    return {};
}

} // namespace treefile
