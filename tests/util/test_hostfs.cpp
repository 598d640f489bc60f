#include "util/uHostFs.h"

#include "support/QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString& native, const QByteArray& data = "x") {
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
    QByteArray untouched("keep");
    EXPECT_FALSE(hostfs::readWholeFile(root + "\\content", untouched));
    EXPECT_EQ(untouched, QByteArray("keep"));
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
    EXPECT_EQ(data, QByteArray("upper"));
}

TEST(HostFs, RelativePathsResolveAgainstTheCurrentFolder) {
    QTemporaryDir tmp;
    touch(tmp.path() + "/sub/file.txt");
    const QString before = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    EXPECT_TRUE(hostfs::fileExists("SUB\\File.TXT"));
    EXPECT_FALSE(hostfs::fileExists("sub\\none.txt"));
    QDir::setCurrent(before);
}
#else
TEST(HostFs, IsTheIdentityOnWindows) {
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
    EXPECT_FALSE(hostfs::fileExists(root + "\\IMG\\B.GIF"));
    touch(tmp.path() + "/img/b.gif"); // within the same second as the listing
    EXPECT_TRUE(hostfs::fileExists(root + "\\IMG\\B.GIF"));
    QFile::remove(tmp.path() + "/img/a.gif");
    EXPECT_FALSE(hostfs::fileExists(root + "\\IMG\\A.GIF"));
}
#endif
