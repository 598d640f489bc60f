/*
 * Checks that the program folder is reported in Windows form and that file names become full
 * paths, against that folder or against a given base. The folder is process-wide state, so a scope
 * guard pins it while the tables of names and expected results run.
 */
#include "util/uAppDir.h"

#include "support/QtPrinters.h"
#include "util/uHostFs.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
// The destructor sets an empty override rather than the former one, so the end of an inner guard
// would drop an outer guard's folder too.
struct AppDirGuard {
    explicit AppDirGuard(const QString& dir) { SetAppDirOverride(dir); }
    ~AppDirGuard() { SetAppDirOverride(QString()); }
};
} // namespace

TEST(ProgramPaths, AppDirIsTheExecutablesFolderInWindowsForm) {
    const QString dir = AppDir();
    EXPECT_TRUE(dir.endsWith(u'\\'));
    EXPECT_EQ(dir[1], u':');
    EXPECT_EQ(hostfs::resolveExisting(dir),
              hostfs::toNative(hostfs::fromNative(QCoreApplication::applicationDirPath())) + u'/');
    {
        // Given without a final backslash, which AppDir() adds; once the guard ends, the real
        // folder must be reported again.
        AppDirGuard g("C:\\opt\\course");
        EXPECT_EQ(AppDir(), "C:\\opt\\course\\");
    }
    EXPECT_EQ(AppDir(), dir);
}

TEST(ProgramPaths, ProgramPath) {
    AppDirGuard g("C:\\prog\\");
    struct Case {
        const char* name;
        const char* result;
    } cases[] = {
        {"", ""},
        {"driver\\Flash.ocx", "C:\\prog\\driver\\Flash.ocx"},
        {"\\data\\x.txt", "C:\\prog\\data\\x.txt"},
        {"data\\x.txt", "C:\\prog\\data\\x.txt"},
        {"\\\\twice", "C:\\prog\\\\twice"}, // only one leading "\" goes
        {"D:\\x.htm", "D:\\x.htm"},
        {"d:", "d:"},
        {"x", "C:\\prog\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramPath(c.name), QString(c.result)) << c.name;
}

// A base is a folder with or without its final backslash: ..\..\x.htm against C:\a\b\c climbs out
// of c and b and gives C:\a\x.htm. Slashes in a name come out as backslashes.
TEST(ProgramPaths, ExpandRelativePath) {
    AppDirGuard g("C:\\prog\\");
    struct Case {
        const char* name;
        const char* base;
        const char* result;
    } cases[] = {
        {"..\\pics\\a.gif", "C:\\course\\html\\", "C:\\course\\pics\\a.gif"},
        {"..\\..\\x.htm", "C:\\a\\b\\c", "C:\\a\\x.htm"},
        {"a\\..\\b.htm", "C:\\c\\d\\", "C:\\c\\b.htm"},
        {"x/y.htm", "C:\\c\\", "C:\\c\\x\\y.htm"},
        {"../x/../y.htm", "C:\\a\\b\\c\\", "C:\\a\\y.htm"},
        {"D:\\x.htm", "C:\\c\\", "D:\\x.htm"},
        {"", "C:\\c\\", ""},
        {"p1.htm", "", "C:\\prog\\p1.htm"},            // empty base: program folder
        {"..\\..\\..\\x.htm", "C:\\a\\", "C:\\x.htm"}, // the root stays the root
        {"a\\..\\", "C:\\c\\", "C:\\c\\a\\"},          // a final "..\" does not count
        {"content\\p1.htm", "C:\\c", "C:\\c\\content\\p1.htm"},
        {"..\\pics\\a.gif", "content\\", "pics\\a.gif"}, // relative folders climb too
        {"..\\..\\a.gif", "content\\", "a.gif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandRelativePath(c.name, c.base), QString(c.result))
            << c.name << " against " << c.base;
}
