/*
 * Checks the trailing-backslash helpers and the lookup of special folders and drive kinds. Special
 * folders come in Windows form without a trailing backslash, while WindowsDir keeps one.
 */
#include "util/uFolders.h"

#include "support/QtPrinters.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(Folders, TrailingBackslashes) {
    // An empty path stays empty; a backslash added to it would make it a root.
    EXPECT_EQ(WithTrailingBackslash(""), "");
    EXPECT_EQ(WithTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(WithoutTrailingBackslash("C:\\a\\"), "C:\\a");
    EXPECT_EQ(WithoutTrailingBackslash("C:\\a"), "C:\\a");
}

TEST(Folders, SpecialFoldersAreWindowsFormWithoutTrailingBackslash) {
    // Test mode points Qt's standard paths at separate locations for the whole process, so it is
    // switched off at the end.
    QStandardPaths::setTestModeEnabled(true);
    for (int id :
         {CSIDL_APPDATA, CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_MYPICTURES, CSIDL_PROFILE}) {
        const QString f = SpecialFolder(id);
        ASSERT_FALSE(f.isEmpty()) << id;
        EXPECT_EQ(f[1], u':') << f.toStdString();
        EXPECT_FALSE(f.endsWith(u'\\')) << f.toStdString();
        EXPECT_FALSE(f.contains(u'/')) << f.toStdString();
    }
    // An unknown id gives an empty string.
    EXPECT_EQ(SpecialFolder(0x7F), "");
    const QString win = WindowsDir();
    EXPECT_TRUE(win.endsWith(u'\\'));
    EXPECT_EQ(SpecialFolder(CSIDL_WINDOWS) + u'\\', win);
    QStandardPaths::setTestModeEnabled(false);
}

TEST(Drives, AnUnknownDriveIsNeverACdRom) {
    EXPECT_NE(ProgramDriveKind(), int(dkCdRom));
    EXPECT_NE(DriveKind(u'C'), int(dkCdRom));
#ifdef Q_OS_WIN
    EXPECT_EQ(DriveKind(u'?'), int(dkUnknown));
#endif
}
