// The bar diagram's data lines, its strips' arithmetic and the value text, without a window.
#include "controls/uDiagramData.h"
#include "support/QtPrinters.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Bar {
    const char* caption;
    double value;
};

void expectBars(const RDiagramData& d, std::initializer_list<Bar> bars) {
    ASSERT_EQ(d.Bars.size(), bars.size());
    size_t i = 0;
    for (const Bar& b : bars) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Bars[i].Caption, QString::fromUtf8(b.caption));
        EXPECT_EQ(d.Bars[i].Value, b.value);
        ++i;
    }
}

} // namespace

TEST(DiagramData, LinesInOrderWithTheirMaximum) {
    const RDiagramData d = ReadDiagramLines({"Algebra=40", "Geometry=80", "Physics=20"});
    expectBars(d, {{"Algebra", 40}, {"Geometry", 80}, {"Physics", 20}});
    EXPECT_EQ(d.MaxValue, 80);
    EXPECT_EQ(d.Dropped, 0);
}

TEST(DiagramData, ValuesByNameAndValuesThatDoNotConvert) {
    const RDiagramData d = ReadDiagramLines({
        "Алгебра=30", "алгебра=90",        // a name asked again answers with its first line
        "Chemistry=abc",                   // does not convert: 0
        "no equals sign",                  // no caption; the value of a line "=..."
        "=7",                              //
        "Big=1e400", "NaN=nan", "Inf=inf", // not finite: 0
        "Neg=-5", " Sp = 12 ",             // the caption keeps its blanks; the value is trimmed
    });
    expectBars(d, {{"Алгебра", 30},
                   {"алгебра", 30},
                   {"Chemistry", 0},
                   {"", 7},
                   {"", 7},
                   {"Big", 0},
                   {"NaN", 0},
                   {"Inf", 0},
                   {"Neg", -5},
                   {" Sp ", 12}});
    EXPECT_EQ(d.MaxValue, 30);
    // All at or below 0: the maximum stays 0 (no bars are drawn).
    EXPECT_EQ(ReadDiagramLines({"a=-1", "b=0"}).MaxValue, 0);
    EXPECT_EQ(ReadDiagramLines({}).Bars.size(), 0u);
}

TEST(DiagramData, LinesPastTheLimitAreCounted) {
    QStringList lines;
    for (int i = 0; i < kMaxDiagramBars + 3; ++i)
        lines << QStringLiteral("b%1=%1").arg(i);
    const RDiagramData d = ReadDiagramLines(lines);
    EXPECT_EQ(int(d.Bars.size()), kMaxDiagramBars);
    EXPECT_EQ(d.Dropped, 3);
    EXPECT_EQ(d.MaxValue, kMaxDiagramBars - 1);
}

TEST(PoloskaLayout, RectanglesOfAStrip) {
    struct Case {
        int w, h, m, s;
        double max, value;
        double ppu;
        RBox bar, text, strip;
    } cases[] = {
        // 164 wide, margin 2: a full bar ends at W - 2m = 160.
        {164, 20, 2, 2, 80, 80, 2.0, {2, 2, 160, 16}, {7, 2, 160, 16}, {0, 18, 164, 20}},
        {164, 20, 2, 2, 80, 40, 2.0, {2, 2, 80, 16}, {7, 2, 160, 16}, {0, 18, 164, 20}},
        // An exact half goes to the even neighbour.
        {104, 20, 2, 2, 100, 2.5, 1.0, {2, 2, 2, 16}, {7, 2, 100, 16}, {0, 18, 104, 20}},
        {104, 20, 2, 2, 100, 3.5, 1.0, {2, 2, 4, 16}, {7, 2, 100, 16}, {0, 18, 104, 20}},
        {104, 20, 2, 2, 100, 3.6, 1.0, {2, 2, 4, 16}, {7, 2, 100, 16}, {0, 18, 104, 20}},
        // A maximum of 0: no scale, no bar.
        {164, 20, 2, 2, 0, 5, 0.0, {2, 2, 0, 16}, {7, 2, 160, 16}, {0, 18, 164, 20}},
        // Margin 0, a separator of 4, 30 high.
        {200, 30, 0, 4, 50, 25, 4.0, {0, 0, 100, 26}, {5, 0, 200, 26}, {0, 26, 200, 30}},
        // A huge value against an even huger maximum, and a negative one.
        {164, 20, 2, 2, 1e300, 5e299, 160e-300, {2, 2, 80, 16}, {7, 2, 160, 16}, {0, 18, 164, 20}},
        {164, 20, 2, 2, 80, -40, 2.0, {2, 2, -80, 16}, {7, 2, 160, 16}, {0, 18, 164, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " max " << c.max << " value " << c.value);
        const RPoloskaLayout l = PoloskaLayout(c.w, c.h, c.m, c.s, c.max, c.value);
        EXPECT_DOUBLE_EQ(l.PixelsPerUnit, c.ppu);
        EXPECT_EQ(l.Bar, c.bar);
        EXPECT_EQ(l.Text, c.text);
        EXPECT_EQ(l.Strip, c.strip);
    }
    // A negative bar covers no pixels.
    EXPECT_TRUE(PoloskaLayout(164, 20, 2, 2, 80, -40).Bar.ToRect().isEmpty());
    EXPECT_EQ(PoloskaLayout(164, 20, 2, 2, 80, 40).Bar.ToRect(), QRect(2, 2, 78, 14));
    // Edges stay inside what a rectangle holds, whatever the scale.
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(PoloskaLayout(164, 20, 2, 2, tiny, 1e300).Bar.Right, 1 << 30);
}

TEST(DiagramValueText, ShortestGeneralForm) {
    EXPECT_EQ(DiagramValueText(0), QStringLiteral("0"));
    EXPECT_EQ(DiagramValueText(3530), QStringLiteral("3530"));
    EXPECT_EQ(DiagramValueText(-5), QStringLiteral("-5"));
    EXPECT_EQ(DiagramValueText(1234567), QStringLiteral("1234567"));
    const QString half = DiagramValueText(2.5);
    EXPECT_TRUE(half == QStringLiteral("2.5") || half == QStringLiteral("2,5"))
        << half.toStdString();
    EXPECT_EQ(DiagramValueText(0.1 + 0.2).size(), 3); // 15 digits: "0.3"
}

TEST(DiagramFile, ReadFromTheDiskUnderTheProgramFolder) {
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/data.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xC2\xEE\xEB\xE3\xE0=3530\r\nOb=3650\r\n"); // "Волга" in Windows-1251
    f.close();
    SetAppDirOverride(hostfs::fromNative(dir.path()) + QStringLiteral("\\"));
    QStringList lines;
    QString error;
    EXPECT_TRUE(ReadDiagramFile(QStringLiteral("DATA.TXT"), lines, error));
    EXPECT_EQ(lines, (QStringList{"Волга=3530", "Ob=3650"}));
    EXPECT_FALSE(ReadDiagramFile(QStringLiteral("missing.txt"), lines, error));
    EXPECT_EQ(error, QStringLiteral("Не найден файл \r\n") +
                         hostfs::toNative(AppDir() + QStringLiteral("missing.txt")));
    SetAppDirOverride(QString());
}
