// Tree files: where each line's node goes, links, and damaged files.
#include "controls/skTreeFile.h"
#include "controls/skTreeHistory.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using treefile::ParseBytes;
using treefile::ParseLines;
using treefile::ParseText;
using treefile::TTreeFile;

// Each node as "caption<parent" (parent's caption, "-" at the top level) plus ";link".
QStringList shape(const TTreeFile& f) {
    // The result keeps the order of the nodes, so comparing it checks sequence as well as parents
    // and links. Level is not in the text, and LevelsFollowTheParents checks it separately.
    QStringList out;
    for (const treefile::TNode& n : f.Nodes)
        out << n.Caption + u'<' + (n.Parent < 0 ? QStringLiteral("-") : f.Nodes[n.Parent].Caption) +
                   (n.Link.isEmpty() ? QString() : u';' + n.Link);
    return out;
}

// A line can go at most one level below the node before it. In the row with shallower lines, E has
// indentation 1 and follows D at 3: the search climbs past C at 2 to B at 1, and E becomes B's
// sibling under A.
TEST(TreeFile, Placement) {
    struct Row {
        const char* name;
        QStringList lines;
        QStringList nodes;
    } rows[] = {
        {"two top-level items, the first with two children",
         {"Algebra", "\tEquations;alg\\eq.htm", "\tInequalities;alg\\ineq.htm", "Geometry;geo.htm"},
         {"Algebra<-", "Equations<Algebra;alg\\eq.htm", "Inequalities<Algebra;alg\\ineq.htm",
          "Geometry<-;geo.htm"}},
        {"two spaces below a top-level line add nothing, one space a child",
         {"A", "  B;b.htm", " C;c.htm"},
         {"A<-", "C<A;c.htm"}},
        {"the first line is top level whatever its indentation",
         {"\t\tA", "B", "\tC"},
         {"A<-", "B<-", "C<B"}},
        {"shallower: a sibling of the nearest ancestor not deeper than the line",
         {"A", " B", "  C", "   D", " E", "F", "\tG", "\t\tH", "I"},
         {"A<-", "B<A", "C<B", "D<C", "E<A", "F<-", "G<F", "H<G", "I<-"}},
        {"tabs and spaces count one level each",
         {"A", "\tB", "\t C", " \tD"},
         {"A<-", "B<A", "C<B", "D<B"}},
        {"the link is everything after the first \";\", possibly empty",
         {"A;a.htm;x", "B;", "C"},
         {"A<-;a.htm;x", "B<-", "C<-"}},
        {"blank lines make no node and do not move the previous one",
         {"A", "", "   ", "\tB"},
         {"A<-", "B<A"}},
        {"a skipped line keeps the previous node for the next line",
         {"A", "\t\t\tdeep;d.htm", "\tB"},
         {"A<-", "B<A"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TTreeFile f = ParseLines(r.lines);
        EXPECT_EQ(shape(f), r.nodes);
        // Lines dropped for being indented too far, such as "  B;b.htm" under A, do not count as
        // damage, so this holds for every row.
        EXPECT_FALSE(f.Damaged());
    }
}

TEST(TreeFile, LevelsFollowTheParents) {
    const TTreeFile f = ParseLines({"A", "\tB", "\t\tC", "D"});
    // Stops the test here on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(f.Nodes.size(), 4u);
    EXPECT_EQ(f.Nodes[0].Level, 0);
    EXPECT_EQ(f.Nodes[1].Level, 1);
    EXPECT_EQ(f.Nodes[2].Level, 2);
    EXPECT_EQ(f.Nodes[3].Level, 0);
}

TEST(TreeFile, BytesAreDecodedAsCourseText) {
    // Windows-1251 "Реки;r.htm", CR LF, then a UTF-8 file with its mark.
    const TTreeFile cp = ParseBytes(QByteArray("\xD0\xE5\xEA\xE8;r.htm\r\n\t\xCE\xE7\xB8\xF0\xE0"));
    EXPECT_EQ(shape(cp),
              QStringList({QStringLiteral("Реки<-;r.htm"), QStringLiteral("Озёра<Реки")}));
    const TTreeFile utf = ParseBytes(QByteArray("\xEF\xBB\xBF") + QStringLiteral("Реки").toUtf8());
    EXPECT_EQ(shape(utf), QStringList({QStringLiteral("Реки<-")}));
    // UTF-8 without the mark, as Linux editors save it, and Notepad's UTF-16 with its mark.
    const QString text = QStringLiteral("Реки;r.htm\r\n\tОзёра");
    const QStringList want{QStringLiteral("Реки<-;r.htm"), QStringLiteral("Озёра<Реки")};
    EXPECT_EQ(shape(ParseBytes(text.toUtf8())), want);
    // Both lengths are given explicitly because UTF-16 stores each ASCII character with a zero
    // byte, where a length taken from the C string would end.
    const QByteArray utf16 =
        QByteArray("\xFF\xFE", 2) +
        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const TTreeFile wide = ParseBytes(utf16);
    // The zero bytes of UTF-16 must not get the file classed as binary.
    EXPECT_FALSE(wide.NotText);
    EXPECT_EQ(shape(wide), want);
}

// A byte-order mark inside a UTF-8 file is text, wherever it stands: the bytes give the
// nodes their decoded text gives (a second mark at the start and marks at the start of a
// caption or a link were dropped when each piece was decoded on its own).
TEST(TreeFile, UtfMarksInsideTheTextAreKeptAsTheTextHasThem) {
    const QByteArray bom("\xEF\xBB\xBF");
    for (const QByteArray& bytes : {bom + bom, bom + bom + "A;" + bom + "a.htm\n\t" + bom + "B",
                                    bom + "A\r\n" + bom + "\tB;b.htm"}) {
        const TTreeFile fromBytes = ParseBytes(bytes);
        // Decoding the whole text before splitting it is the reference that the byte path has to
        // match.
        const TTreeFile fromText = ParseText(coursetext::Decode(bytes));
        EXPECT_EQ(shape(fromBytes), shape(fromText)) << bytes.toHex().constData();
    }
    // The comparison above would also pass if both paths dropped the inner mark, so this fixes the
    // result itself: the leading mark goes, the one before the link stays as U+FEFF.
    EXPECT_EQ(shape(ParseBytes(bom + "A;" + bom + "a.htm")),
              QStringList({QStringLiteral("A<-;") + QChar(0xFEFF) + QStringLiteral("a.htm")}));
}

// Damaged files give what could be read and one message, quickly.
TEST(TreeFile, DamagedFilesGiveAnEmptyOrPartialTree) {
    QByteArray binary;
    // 7919 is odd, so every run of 256 bytes holds each byte value once, zero included, and the
    // data is the same on each run. The product passes the range of a signed int near the end,
    // hence the unsigned counter.
    for (unsigned i = 0; i < 300000; ++i)
        binary.append(char(i * 7919u % 256u));
    QByteArray longLine = "A;a.htm\r\n" + QByteArray(1 << 20, 'x') + "\r\nB;b.htm\r\n";
    QByteArray deep;
    // Line i has i tabs, making each line a child of the one before until the depth limit. Levels
    // 0 to MaxDepth survive, which is MaxDepth + 1 nodes.
    for (int i = 0; i < 1000; ++i)
        deep += QByteArray(i, '\t') + "L" + QByteArray::number(i) + "\r\n";
    // A becomes level 0 despite its tabs, so B with 1,000 spaces is too deep and is dropped. Were
    // the tabs counted as A's depth, B would be its sibling and there would be two nodes.
    QByteArray wideIndent =
        QByteArray(1000, '\t') + "A;a.htm\r\n" + QByteArray(1000, ' ') + "B\r\n";

    struct Row {
        const char* name;
        QByteArray bytes;
        int nodes;
        bool damaged;
    } rows[] = {
        {"binary", binary, 0, true},
        {"a line of a megabyte is skipped", longLine, 2, true},
        {"1,000 levels: the first hundred and one are kept", deep, treefile::MaxDepth + 1, true},
        {"1,000 tabs on the first line: a top-level node", wideIndent, 1, false},
        {"empty", QByteArray(), 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QElapsedTimer t;
        t.start();
        const TTreeFile f = ParseBytes(r.bytes);
        EXPECT_EQ(int(f.Nodes.size()), r.nodes);
        EXPECT_EQ(f.Damaged(), r.damaged);
        const QString message = treefile::Problem(f, QStringLiteral("tree.txt"));
        // The message doubles as the damage test: it is empty exactly when the file is undamaged.
        EXPECT_EQ(message.isEmpty(), !r.damaged);
        if (r.damaged) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("Файл дерева повреждён: tree.txt")))
                << message.toStdString();
        }
    }
    const TTreeFile f = ParseBytes(longLine);
    // Unlike a line indented too far, an overlong one is counted and marks the file damaged, yet
    // its neighbours are still read.
    EXPECT_EQ(f.SkippedLines, 1);
    EXPECT_EQ(shape(f), QStringList({"A<-;a.htm", "B<-;b.htm"}));
}

// Index 0 is the newest entry. Of the nodes 0 to 24 the first five fall out, so index 19 holds 24
// - 19 = 5. An index outside the list gives -1 and an empty caption.
TEST(TreeHistory, KeepsTheNewestTwentyAndTheirOrder) {
    TTreeHistory h;
    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE(h.Record(i, QString::number(i)));
    EXPECT_EQ(h.Count(), 20);
    EXPECT_EQ(h.Node(0), 24);
    EXPECT_EQ(h.Caption(0), "24");
    EXPECT_EQ(h.Node(19), 5); // the oldest kept
    EXPECT_EQ(h.Node(20), -1);
    EXPECT_EQ(h.Node(-1), -1);
    EXPECT_EQ(h.Caption(20), "");
}

TEST(TreeHistory, RecordingOffAndClearedSelections) {
    TTreeHistory h;
    h.Record(1, "a");
    h.Record(2, "b");
    // Pos is an index into the same newest-first list, so 1 means one step back, at node 1.
    h.Pos = 1;
    h.Recording = false;
    // With recording off the call changes neither the list nor Pos, so a selection made while
    // stepping through the history does not lose its place.
    EXPECT_FALSE(h.Record(3, "c"));
    EXPECT_EQ(h.Pos, 1);
    h.Recording = true;
    EXPECT_FALSE(h.Record(-1, "")); // nothing selected: the position still comes back
    EXPECT_EQ(h.Pos, 0);
    EXPECT_EQ(h.Count(), 2);
    h.Pos = 1;
    // The list goes from 2, 1 to 7, 2, 1: the new entry is put in front and node 2 is not cut off.
    h.Record(7, "g"); // chosen while back: the newest entry, the newer ones stay
    EXPECT_EQ(h.Pos, 0);
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h.Node(0), 7);
    EXPECT_EQ(h.Node(1), 2);
}

} // namespace
