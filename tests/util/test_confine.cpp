// The course's confinement: a path is inside only with every link in it resolved.
#include "util/uConfine.h"

#include "util/uHostFs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString& native) {
    QDir().mkpath(QFileInfo(native).path());
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(Confine, InsideOnlyWithEveryLinkResolved) {
    QTemporaryDir course, outside;
    const QString c = course.path(), o = outside.path();
    touch(c + "/sub/a.htm");
    touch(o + "/secret.htm");
    ASSERT_TRUE(QFile::link(o, c + "/outlink"));                  // leads out
    ASSERT_TRUE(QFile::link(c + "/sub", c + "/inlink"));          // stays in
    ASSERT_TRUE(QFile::link(o + "/secret.htm", c + "/file.htm")); // a file that leads out
    ASSERT_TRUE(QFile::link(c + "/nowhere", c + "/dangling"));
    ASSERT_TRUE(QFile::link("/", c + "/rootlink"));
    const QString cw = hostfs::fromNative(c), ow = hostfs::fromNative(o);
    const QStringList folders{cw + "\\"};
    const struct {
        QString Path;
        bool Inside;
    } rows[] = {
        {cw + "\\sub\\a.htm", true},
        {cw + "\\SUB\\A.HTM", true},   // found without regard to case
        {cw + "\\sub\\new.htm", true}, // not there yet
        {cw, true},
        {cw + "\\sub\\..\\sub\\a.htm", true}, // climbs back in
        {cw + "\\inlink\\a.htm", true},
        {cw + "\\inlink\\new.htm", true},
        {cw + "\\outlink\\secret.htm", false},
        {cw + "\\outlink\\new.htm", false},
        {cw + "\\file.htm", false},
        {cw + "\\rootlink\\etc\\passwd", false},
        {cw + "\\dangling", false},
        {cw + "\\dangling\\x.htm", false},
        {cw + "\\new\\..\\..\\x.htm", false}, // a step in what is not there yet
        {cw + "\\..\\" + QFileInfo(o).fileName() + "\\secret.htm", false},
        {ow + "\\secret.htm", false},
        {"C:\\etc\\passwd", false},
        {cw + "2\\a.htm", false}, // a sibling whose name begins with the course's
    };
    for (const auto& r : rows)
        EXPECT_EQ(confine::InsideFolders(r.Path, folders), r.Inside) << r.Path.toStdString();
}

TEST(Confine, ARootIsNoCourseFolderAndAChosenFileIsTheUsers) {
    QTemporaryDir outside;
    touch(outside.path() + "/mine.txt");
    const QString mine = hostfs::fromNative(outside.path() + "/mine.txt");
    EXPECT_FALSE(confine::InsideFolders(mine, {"C:\\"}));
    const confine::TCourseFolders previous =
        confine::SetCourseFolders([] { return QStringList{"C:\\nonexistent-course\\"}; });
    EXPECT_FALSE(confine::InsideCourse(mine));
    confine::AllowChosenFile(mine);
    EXPECT_TRUE(confine::InsideCourse(mine));
    EXPECT_FALSE(confine::InsideCourse(hostfs::fromNative(outside.path() + "/other.txt")));
    confine::SetCourseFolders(previous);
}

} // namespace
