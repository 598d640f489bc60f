#include "controls/skTreeFile.h"

#include "archive/gPack.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

namespace treefile {

namespace {

// Where the node of a line indented `indent` levels goes, after the previous line's node
// `prev` (-1 for none): its parent and level; false when the line makes no node.
bool place(TTreeFile& out, int prev, qsizetype indent, int& parent, int& level) {
    const std::vector<TNode>& nodes = out.Nodes;
    parent = -1;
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
            return false; // two or more levels deeper: no node, P stays
        }
    }
    level = parent < 0 ? 0 : nodes[size_t(parent)].Level + 1;
    if (level > MaxDepth) {
        ++out.SkippedLines;
        return false;
    }
    return true;
}

// One line of text (or of bytes, which `decode` turns into text): placed, then cut at its
// first ";" into caption and link.
template <class View, class Decode>
void addLine(TTreeFile& out, int& prev, View line, Decode&& decode) {
    qsizetype indent = 0;
    while (indent < line.size() && (line[indent] == '\t' || line[indent] == ' '))
        ++indent;
    if (indent == line.size())
        return; // blank
    int parent = -1, level = 0;
    if (!place(out, prev, indent, parent, level))
        return;
    const View rest = line.sliced(indent);
    const qsizetype semi = rest.indexOf(';');
    TNode n;
    n.Parent = parent;
    n.Level = level;
    n.Caption = decode(semi < 0 ? rest : rest.first(semi));
    if (semi >= 0)
        n.Link = decode(rest.sliced(semi + 1));
    out.Nodes.push_back(std::move(n));
    prev = int(out.Nodes.size()) - 1;
}

} // namespace

TTreeFile ParseLines(const QStringList& lines) {
    TTreeFile out;
    out.Nodes.reserve(size_t(lines.size()));
    int prev = -1;
    for (const QString& line : lines) {
        if (line.size() > MaxLineLength)
            ++out.SkippedLines;
        else
            addLine(out, prev, QStringView(line), [](QStringView v) { return v.toString(); });
    }
    return out;
}

TTreeFile ParseText(const QString& text) {
    return ParseLines(TextToLines(text));
}

// Windows-1251 straight from the bytes, line by line: only captions and links are decoded.
// Lines end at CR, LF or CR LF; tabs, spaces and ";" are the same bytes in both encodings.
// Any other encoding is decoded whole: the UTF-8 decoder drops a byte-order mark at the
// start of what it is given, so decoding piece by piece would drop one at the start of
// every caption and link.
TTreeFile ParseBytes(QByteArrayView bytes) {
    TTreeFile out;
    const coursetext::RTextEncoding enc = coursetext::Detect(bytes);
    if (enc.MarkLength != 2 && bytes.contains('\0')) { // UTF-16 holds zero bytes
        out.NotText = true;
        return out;
    }
    if (enc.Charset != "windows-1251") {
        const QString text = coursetext::Decode(bytes, enc);
        if (text.contains(QChar(0))) {
            out.NotText = true;
            return out;
        }
        return ParseText(text);
    }
    out.Nodes.reserve(size_t(bytes.count('\n') + 1));
    int prev = -1;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = from;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(from, end - from);
        if (line.size() > MaxLineLength)
            ++out.SkippedLines;
        else
            addLine(out, prev, line, [](QByteArrayView v) { return cp1251::decode(v); });
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        from = end + 1;
    }
    return out;
}

TTreeFile Load(const QString& path) {
    if (path.isEmpty())
        return {};
    const TPack pack(path);
    return ParseBytes(pack.bytes());
}

QString Problem(const TTreeFile& file, const QString& path) {
    if (file.NotText)
        return QStringLiteral("Файл дерева повреждён: ") + hostfs::displayPath(path) +
               QStringLiteral("\r\nЭто не текстовый файл, дерево осталось пустым.");
    if (file.SkippedLines > 0)
        return QStringLiteral("Файл дерева повреждён: ") + hostfs::displayPath(path) +
               QStringLiteral("\r\nПропущено строк: ") + QString::number(file.SkippedLines) +
               QStringLiteral(" (строка длиннее ") + QString::number(MaxLineLength) +
               QStringLiteral(" знаков или вложенность глубже ") + QString::number(MaxDepth) +
               QStringLiteral(" уровней).");
    return {};
}

} // namespace treefile
