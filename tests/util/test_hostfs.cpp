/*
 * Checks the layer that turns Windows-style paths into files on the host. Off Windows, paths are
 * mapped between drive form and POSIX form, and lookups match names without regard to case, folder
 * by folder, with an exact spelling going first. The last part guards the cache behind them: for
 * each row of kChanges, runChanges warms up a tree of its own, changes it through native paths and
 * asks again through Windows paths. This runs once on fresh folders and once on settled ones,
 * which the cache treats differently.
 */
#include "support/Wait.h"
#include "util/uHostFs.h"

#include "support/QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <iterator>

#include <gtest/gtest.h>

namespace {

void touch(const QString& native, const QByteArray& data = "x") {
    // Makes missing folders first, and replaces the content of a file already there. A failed
    // ASSERT leaves only this helper, so the calling test goes on.
    QDir().mkpath(QFileInfo(native).path());
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

#ifndef Q_OS_WIN
TEST(HostFs, MapsDriveFormToPosixAndBack) {
    struct Case {
        const char* win;
        const char* native;
    } cases[] = {
        {"C:\\home\\u\\course\\x.htm", "/home/u/course/x.htm"},
        {"C:\\", "/"},
        {"C:", "/"},
        {"D:\\opt\\x\\", "/opt/x/"},
        {"content\\img\\a.gif", "content/img/a.gif"},
        {"C:\\a/b\\c", "/a/b/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostfs::toNative(c.win), QString(c.native)) << c.win;

    // The way back puts C: before absolute paths, so a path that began with D: doesn't return to
    // its first form.
    struct Back {
        const char* native;
        const char* win;
    } back[] = {
        {"/home/u/course/x.htm", "C:\\home\\u\\course\\x.htm"},
        {"/", "C:\\"},
        {"/opt/x/", "C:\\opt\\x\\"},
        {"rel/a.txt", "rel\\a.txt"},
    };
    for (const Back& b : back)
        EXPECT_EQ(hostfs::fromNative(b.native), QString(b.win)) << b.native;
}

TEST(HostFs, FindsAPathWithoutRegardToCaseFolderByFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    touch(tmp.path() + "/content/img/x.gif", "gif");
    touch(tmp.path() + "/content/Page.HTM");
    const QString root = hostfs::fromNative(tmp.path());

    // Below the root no name matches the disk exactly, so each step has to search: Content finds
    // content, Img finds img, X.GIF finds x.gif.
    const QString wanted = root + "\\Content\\Img\\X.GIF";
    EXPECT_EQ(hostfs::resolveExisting(wanted), tmp.path() + "/content/img/x.gif");
    EXPECT_TRUE(hostfs::fileExists(wanted));
    EXPECT_FALSE(hostfs::folderExists(wanted));
    EXPECT_TRUE(hostfs::folderExists(root + "\\CONTENT\\IMG\\"));
    EXPECT_FALSE(hostfs::fileExists(root + "\\CONTENT\\IMG"));
    EXPECT_TRUE(hostfs::fileExists(root + "\\content\\page.htm"));
    EXPECT_TRUE(hostfs::fileExists(root + "\\content\\img\\..\\PAGE.htm"));
    EXPECT_EQ(hostfs::resolveExisting(root + "\\content\\missing.gif"), QString());
    EXPECT_EQ(hostfs::resolveExisting(QString()), QString());

    QByteArray data;
    EXPECT_TRUE(hostfs::readWholeFile(wanted, data));
    EXPECT_EQ(data, QByteArray("gif"));
    // A failed read, here of a folder, must leave the caller's buffer alone.
    QByteArray untouched("keep");
    EXPECT_FALSE(hostfs::readWholeFile(root + "\\content", untouched));
    EXPECT_EQ(untouched, QByteArray("keep"));
}

// Messages name files as this machine spells them; course names stay as written.
TEST(HostFs, DisplaysAbsolutePathsNatively) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    touch(tmp.path() + "/Journal/Journal.htm");
    const QString root = hostfs::fromNative(tmp.path());
    EXPECT_EQ(hostfs::displayPath(root + "\\journal\\JOURNAL.HTM"),
              tmp.path() + "/Journal/Journal.htm");
    // With no such file the path is only converted, not matched: journal keeps its small j though
    // the folder on disk is Journal.
    EXPECT_EQ(hostfs::displayPath(root + "\\journal\\missing.htm"),
              tmp.path() + "/journal/missing.htm");
    EXPECT_EQ(hostfs::displayPath("C:\\home\\u\\x.htm"), "/home/u/x.htm");
    EXPECT_EQ(hostfs::displayPath("content\\p1.htm"), "content\\p1.htm");
    EXPECT_EQ(hostfs::displayPath(QString()), QString());
}

TEST(HostFs, ExactNameWinsOverOnesDifferingInCase) {
    QTemporaryDir tmp;
    touch(tmp.path() + "/A.txt", "upper");
    touch(tmp.path() + "/a.txt", "lower");
    const QString root = hostfs::fromNative(tmp.path());
    QByteArray data;
    ASSERT_TRUE(hostfs::readWholeFile(root + "\\a.txt", data));
    EXPECT_EQ(data, QByteArray("lower"));
    ASSERT_TRUE(hostfs::readWholeFile(root + "\\A.txt", data));
    EXPECT_EQ(data, QByteArray("upper"));
    // Neither spelled as written: the first in name order.
    ASSERT_TRUE(hostfs::readWholeFile(root + "\\a.TXT", data));
    // Capitals sort before small letters, so A.txt is taken.
    EXPECT_EQ(data, QByteArray("upper"));
}

TEST(HostFs, RelativePathsResolveAgainstTheCurrentFolder) {
    QTemporaryDir tmp;
    touch(tmp.path() + "/sub/file.txt");
    touch(tmp.path() + "/sub/deeper/down/file.txt");
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder is removed.
    const QString before = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    EXPECT_TRUE(hostfs::fileExists("SUB\\File.TXT"));
    EXPECT_TRUE(hostfs::fileExists("Sub\\Deeper\\Down\\File.TXT"));
    EXPECT_TRUE(hostfs::folderExists("Sub\\Deeper\\Down\\"));
    EXPECT_FALSE(hostfs::fileExists("sub\\none.txt"));
    QDir::setCurrent(before);
}
#else
TEST(HostFs, IsTheIdentityOnWindows) {
    // The drive form is kept as it is; fromNative only turns slashes into backslashes.
    EXPECT_EQ(hostfs::toNative("C:\\a\\b.txt"), QString("C:\\a\\b.txt"));
    EXPECT_EQ(hostfs::fromNative("C:/a/b.txt"), QString("C:\\a\\b.txt"));
}
#endif

#ifndef Q_OS_WIN
TEST(HostFs, SeesFilesMadeAndRemovedAfterAnEarlierLookup) {
    QTemporaryDir tmp;
    touch(tmp.path() + "/img/a.gif");
    const QString root = hostfs::fromNative(tmp.path());
    EXPECT_TRUE(hostfs::fileExists(root + "\\IMG\\A.GIF"));
    // This miss matters: a remembered listing without b.gif would hide the file made next.
    EXPECT_FALSE(hostfs::fileExists(root + "\\IMG\\B.GIF"));
    touch(tmp.path() + "/img/b.gif"); // within the same second as the listing
    EXPECT_TRUE(hostfs::fileExists(root + "\\IMG\\B.GIF"));
    QFile::remove(tmp.path() + "/img/a.gif");
    EXPECT_FALSE(hostfs::fileExists(root + "\\IMG\\A.GIF"));
}
#endif

#ifndef Q_OS_WIN
namespace {

// A course tree named in lower case, looked up in another case before and after a change
// made right after the lookups (within the same second).
struct FolderChange {
    const char* what;
    // change gets the native root of the row's tree, check the same root in Windows form. Plain
    // function pointers are enough because the lambdas in the table capture nothing.
    void (*change)(const QString& root);
    void (*check)(const QString& win);
};

// A missing file reads as "(none)", so a failed comparison tells it from an empty one.
QByteArray read(const QString& win) {
    QByteArray data;
    return hostfs::readWholeFile(win, data) ? data : QByteArray("(none)");
}

void makeTree(const QString& native) {
    touch(native + "/content/img/pic.gif", "old");
    touch(native + "/content/page.htm", "page");
}

// Each row is a change that a stale cache would answer wrongly, by a hit on what is gone or a miss
// on what is new. In the last row Content matches neither CONTENT nor content exactly; CONTENT
// sorts first, so the answer must move from "old" to "new".
const FolderChange kChanges[] = {
    {"file added beside", [](const QString& r) { touch(r + "/content/img/new.gif", "new"); },
     [](const QString& w) { EXPECT_EQ(read(w + "\\Content\\IMG\\New.GIF"), "new"); }},
    {"file renamed",
     [](const QString& r) {
         ASSERT_TRUE(QFile::rename(r + "/content/img/pic.gif", r + "/content/img/moved.gif"));
     },
     [](const QString& w) {
         EXPECT_FALSE(hostfs::fileExists(w + "\\Content\\IMG\\Pic.GIF"));
         EXPECT_EQ(read(w + "\\Content\\IMG\\Moved.GIF"), "old");
     }},
    {"file removed",
     [](const QString& r) { ASSERT_TRUE(QFile::remove(r + "/content/img/pic.gif")); },
     [](const QString& w) { EXPECT_FALSE(hostfs::fileExists(w + "\\Content\\IMG\\Pic.GIF")); }},
    {"file made a folder",
     [](const QString& r) {
         ASSERT_TRUE(QFile::remove(r + "/content/img/pic.gif"));
         ASSERT_TRUE(QDir().mkdir(r + "/content/img/pic.gif"));
     },
     [](const QString& w) {
         EXPECT_FALSE(hostfs::fileExists(w + "\\Content\\IMG\\Pic.GIF"));
         EXPECT_TRUE(hostfs::folderExists(w + "\\Content\\IMG\\Pic.GIF"));
     }},
    {"folder renamed",
     [](const QString& r) { ASSERT_TRUE(QDir().rename(r + "/content/img", r + "/content/pics")); },
     [](const QString& w) {
         EXPECT_FALSE(hostfs::fileExists(w + "\\Content\\IMG\\Pic.GIF"));
         EXPECT_EQ(read(w + "\\Content\\Pics\\Pic.GIF"), "old");
     }},
    {"folder replaced by another of the same name",
     [](const QString& r) {
         // The old folder is moved aside, not deleted, so its file still exists under another
         // path. A cache that followed the old folder instead of the name would go on answering
         // "old".
         ASSERT_TRUE(QDir().rename(r + "/content/img", r + "/content/was"));
         touch(r + "/content/img/pic.gif", "new");
     },
     [](const QString& w) { EXPECT_EQ(read(w + "\\Content\\IMG\\Pic.GIF"), "new"); }},
    {"upper folder replaced",
     [](const QString& r) {
         // The same swap one level higher: img keeps its name, but the folder above it is another
         // one.
         ASSERT_TRUE(QDir().rename(r + "/content", r + "/was"));
         touch(r + "/content/img/pic.gif", "new");
     },
     [](const QString& w) { EXPECT_EQ(read(w + "\\Content\\IMG\\Pic.GIF"), "new"); }},
    {"exact spelling made", [](const QString& r) { touch(r + "/Content/IMG/Pic.GIF", "new"); },
     [](const QString& w) {
         // The new tree stands beside the old one. Content, IMG and Pic.GIF now match exactly and
         // give "new", while content matches the old folder exactly and leads on to img and
         // pic.gif, "old".
         EXPECT_EQ(read(w + "\\Content\\IMG\\Pic.GIF"), "new");
         EXPECT_EQ(read(w + "\\content\\Img\\PIC.gif"), "old");
     }},
    {"name earlier in name order made",
     [](const QString& r) { touch(r + "/CONTENT/img/pic.gif", "new"); },
     [](const QString& w) { EXPECT_EQ(read(w + "\\Content\\IMG\\Pic.GIF"), "new"); }},
};

// Looks every name of the checks up, so that listings and folders are cached, and makes
// sure the tree answers as it should before the change.
void warmUp(const QString& win) {
    // The second pass asks again once the first has filled the cache, so remembered answers are
    // checked too. Names that don't exist yet are included, because a remembered miss can go stale
    // as well.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read(win + "\\Content\\IMG\\Pic.GIF"), "old");
        EXPECT_EQ(read(win + "\\CONTENT\\Page.HTM"), "page");
        EXPECT_FALSE(hostfs::fileExists(win + "\\Content\\IMG\\New.GIF"));
        EXPECT_FALSE(hostfs::fileExists(win + "\\Content\\IMG\\Moved.GIF"));
        EXPECT_FALSE(hostfs::folderExists(win + "\\Content\\IMG\\Pic.GIF"));
        EXPECT_FALSE(hostfs::fileExists(win + "\\Content\\Pics\\Pic.GIF"));
    }
}

void runChanges(bool settle) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // All trees are made before the one wait, so settling costs its time once and not for each
    // row. A row needs its own tree because its change can't be undone for the next.
    const qsizetype n = qsizetype(std::size(kChanges));
    for (qsizetype i = 0; i < n; ++i)
        makeTree(tmp.path() + QStringLiteral("/%1").arg(i));
    // Listings of folders changed in the last two seconds are read again on every lookup;
    // past that they are kept, and only a changed folder may be read again.
    if (settle)
        ASSERT_TRUE(WaitUntilFoldersSettle(tmp.path()));
    for (qsizetype i = 0; i < n; ++i) {
        SCOPED_TRACE(kChanges[i].what);
        const QString native = tmp.path() + QStringLiteral("/%1").arg(i);
        const QString win = hostfs::fromNative(native);
        warmUp(win);
        kChanges[i].change(native);
        kChanges[i].check(win);
    }
}

} // namespace

TEST(HostFsCache, SeesAChangeRightAfterLookupsInAFolderJustMade) {
    runChanges(false);
}

TEST(HostFsCache, SeesAChangeRightAfterLookupsInAFolderLongUnchanged) {
    runChanges(true);
}
#endif
