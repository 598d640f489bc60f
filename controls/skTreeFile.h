#pragma once
// Tree files: the content of both tree kinds, one node per line.
//
//   Algebra                      a top-level node without a link
//   <tab>Equations;alg\eq.htm    a child of it: caption before the first ";", link after
//   Geometry;geo.htm             the next top-level node
//
// A line's indentation is its count of leading tabs and spaces, one level each. Placement
// follows the previous line's node P: no P, a top-level node; the same level as P, its
// sibling; one deeper, its child; shallower, a sibling of the nearest ancestor of P that is
// not deeper than the line; two or more deeper, no node. Blank lines make no node.
//
// Damage never stops a load: a file with NUL bytes is not text and gives no nodes; a line
// longer than MaxLineLength, or one that would sit deeper than MaxDepth, is skipped. Such a
// file is reported once by the tree that loads it (Problem), never line by line.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace treefile {

constexpr int MaxLineLength = 4096;
constexpr int MaxDepth = 100;

struct TNode {
    int Parent = -1; // index of the parent node; -1 at the top level
    int Level = 0;   // 0 at the top level
    QString Caption;
    QString Link; // "" when the line has no ";" or nothing after it
};

struct TTreeFile {
    std::vector<TNode> Nodes; // in file order; a parent always comes before its children
    bool NotText = false;     // NUL bytes: nothing was read
    int SkippedLines = 0;     // too long or too deep
    bool Damaged() const { return NotText || SkippedLines > 0; }
};

// The nodes of a file's lines, or of its whole text.
TTreeFile ParseLines(const QStringList& lines);
TTreeFile ParseText(const QString& text);
// The nodes of a file's bytes (decoded per the text model).
TTreeFile ParseBytes(QByteArrayView bytes);
// Reads the file through the virtual file access (a missing file gives its not-found
// message and no nodes).
TTreeFile Load(const QString& path);
// The one message for a damaged file; "" when it is whole.
QString Problem(const TTreeFile& file, const QString& path);

} // namespace treefile
