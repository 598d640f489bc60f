// The settings class: key paths, integer parsing and the store override.

#include "util/uSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SettingsTest, ValuesUnderRegistryLikeKeys) {
    QTemporaryDir dir;
    // Sends the settings to a file in a temporary folder, so the test neither reads nor changes
    // the user's own.
    TSettings::SetStoreOverride(dir.filePath(QStringLiteral("s.ini")));
    {
        // The block ends the writer's life before the reader below is made, so the values have to
        // come back through the store.
        TSettings s;
        // Outer backslashes, forward slashes and doubled backslashes all lead to the same key, as
        // the reads below show.
        s.WriteString(QStringLiteral("\\Software\\Orlenta\\"), QStringLiteral("EditHtml"),
                      QStringLiteral("notepad"));
        s.WriteInteger(QStringLiteral("Software/Orlenta"), QStringLiteral("ViewFlash"), 1);
        s.WriteString(QStringLiteral("win"), QStringLiteral("pos_main"), QStringLiteral("x"));
        s.WriteString(QStringLiteral("win"), QStringLiteral("count"), QStringLiteral("12a"));
    }
    TSettings s;
    EXPECT_EQ(s.ReadString(QStringLiteral("Software\\Orlenta"), QStringLiteral("EditHtml")),
              QStringLiteral("notepad"));
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Software\\\\Orlenta"), QStringLiteral("ViewFlash"), 0),
              1);
    // "12a" is not read as 12: text that is not wholly a number gives the default, just as a
    // missing value does.
    EXPECT_EQ(s.ReadInteger(QStringLiteral("win"), QStringLiteral("count"), -5), -5);
    EXPECT_EQ(s.ReadInteger(QStringLiteral("win"), QStringLiteral("missing"), 7), 7);
    EXPECT_EQ(s.ReadString(QStringLiteral("win"), QStringLiteral("missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(s.ValueExists(QStringLiteral("win"), QStringLiteral("pos_main")));
    QStringList names = s.ValueNames(QStringLiteral("win"));
    // Sorted first, so the check does not depend on the order in which the store lists names.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("count"), QStringLiteral("pos_main")}));
    s.DeleteValue(QStringLiteral("win"), QStringLiteral("pos_main"));
    EXPECT_FALSE(s.ValueExists(QStringLiteral("win"), QStringLiteral("pos_main")));
    // Reset before the temporary folder goes, since the override outlives this test.
    TSettings::SetStoreOverride(QString());
}

} // namespace
