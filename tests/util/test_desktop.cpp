/*
 * Checks how a picture becomes the desktop background: the desktop is detected from two
 * environment values, a list of commands is built for it, and the commands go to a runner. The
 * first tests call the separate steps directly; the last drives SetWallpaper from end to end with
 * a runner that only records. Its runner and settings store stay in force until replaced, so the
 * test ends by clearing both.
 */
#include "util/uDesktop.h"

#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"
#include "util/uHostFs.h"
#include "util/uSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using desktop::Command;
using desktop::Desktop;

TEST(Desktop, DetectsTheDesktopFromTheEnvironment) {
    // The first value may list several names parted by colons, so "Budgie:GNOME" is Gnome through
    // its second entry. The second value decides when the first is empty, as with "plasma".
    struct Case {
        const char* xdg;
        const char* session;
        Desktop d;
    } cases[] = {
        {"ubuntu:GNOME", "", Desktop::Gnome},
        {"X-Cinnamon", "", Desktop::Cinnamon},
        {"MATE", "", Desktop::Mate},
        {"KDE", "", Desktop::Kde},
        {"XFCE", "", Desktop::Xfce},
        {"Budgie:GNOME", "", Desktop::Gnome},
        {"Unity", "", Desktop::Gnome},
        {"", "plasma", Desktop::Kde},
        {"", "xfce", Desktop::Xfce},
        {"LXQt", "", Desktop::None},
        {"", "", Desktop::None},
        {"sway", "sway", Desktop::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::Detect(c.xdg, c.session), c.d) << c.xdg << "/" << c.session;
}

TEST(Desktop, CommandsCarryThePathAsOneArgument) {
    const QString path = "/home/u/My Pictures/it's \"x\".bmp";
    // Blanks and double quotes are percent-encoded while the apostrophe stays. No shell quoting is
    // expected, since the path is a list entry of its own.
    const QString uri = "file:///home/u/My%20Pictures/it's%20%22x%22.bmp";
    const auto gnome = desktop::WallpaperCommands(Desktop::Gnome, path, false);
    ASSERT_EQ(gnome.size(), 3u);
    EXPECT_EQ(gnome[0].Program, "gsettings");
    EXPECT_EQ(gnome[0].Args,
              (QStringList{"set", "org.gnome.desktop.background", "picture-uri", uri}));
    EXPECT_EQ(gnome[2].Args.last(), "centered");
    EXPECT_EQ(desktop::WallpaperCommands(Desktop::Cinnamon, path, true)[1].Args.last(),
              "wallpaper");
    EXPECT_EQ(desktop::WallpaperCommands(Desktop::Mate, path, false)[0].Args.last(), path);
    EXPECT_TRUE(desktop::WallpaperCommands(Desktop::None, path, false).empty());

    // KDE: the path sits in the script as a JSON string, quotes and backslashes escaped.
    const auto kde = desktop::WallpaperCommands(Desktop::Kde, "/p/a'b\"c\\d.bmp", true);
    ASSERT_EQ(kde.size(), 1u);
    EXPECT_EQ(kde[0].Program, "dbus-send");
    const QString script = kde[0].Args.last();
    ASSERT_TRUE(script.startsWith("string:var p=["));
    const qsizetype end = script.indexOf("][0];");
    // Cuts the array out of the script, from its opening bracket to the closing one at end. The
    // text before it, "string:var p=", is 13 characters long, so the length is end + 1 - 13.
    const QJsonDocument literal = QJsonDocument::fromJson(
        script.mid(qsizetype(strlen("string:var p=")), end + 1 - qsizetype(strlen("string:var p=")))
            .toUtf8());
    ASSERT_TRUE(literal.isArray());
    EXPECT_EQ(literal[0].toString(), "file:///p/a'b%22c%5Cd.bmp");
    EXPECT_TRUE(script.contains("'FillMode',3"));
}

TEST(Desktop, XfceSetsEveryMonitorsLastImage) {
    const QStringList props{"/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
                            "/backdrop/screen0/monitorHDMI-1/workspace0/image-style",
                            "/backdrop/screen0/monitorDP-1/workspace0/last-image  ",
                            "/desktop-icons/style"};
    // Two of the four properties end in last-image, and each of them yields two commands: one for
    // the picture, one for the image-style beside it. The other two add none of their own.
    const auto cmds = desktop::WallpaperCommands(Desktop::Xfce, "/w.bmp", false, props);
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].Args, (QStringList{"-c", "xfce4-desktop", "-p", props[0], "-s", "/w.bmp"}));
    EXPECT_EQ(cmds[1].Args,
              (QStringList{"-c", "xfce4-desktop", "-p", props[1], "-n", "-t", "int", "-s", "1"}));
    // The blanks after the listed name must be gone.
    EXPECT_EQ(cmds[2].Args[3], "/backdrop/screen0/monitorDP-1/workspace0/last-image");
}

TEST(Desktop, SetWallpaperWritesTheValuesAndTellsTheDesktop) {
    QTemporaryDir tmp;
    TSettings::SetStoreOverride(tmp.filePath("settings.ini"));
    QFile pic(tmp.filePath("Wallp.bmp"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.close();
    std::vector<Command> seen;
    desktop::SetRunner([&](const Command& c, QByteArray*) {
        seen.push_back(c);
        return true;
    });
    const QByteArray xdg = qgetenv("XDG_CURRENT_DESKTOP");

    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    // Spelled in another case than the file on disk: the settings keep the name as given, while
    // the command must carry the real Wallp.bmp.
    const QString win = hostfs::fromNative(tmp.path()) + "\\WALLP.bmp";
    SetWallpaper(win, false);
    {
        TSettings s;
        EXPECT_EQ(s.ReadString("Control Panel\\Desktop", "Wallpaper"), win);
        EXPECT_EQ(s.ReadString("Control Panel\\Desktop", "TileWallpaper"), "0");
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Args.last(), "file://" + tmp.path() + "/Wallp.bmp"); // found on disk

    seen.clear();
    qputenv("XDG_CURRENT_DESKTOP", "SomethingElse");
    // The session name can select a desktop too, so it is removed to make sure that none is
    // detected.
    qunsetenv("DESKTOP_SESSION");
    {
        // No adapter applies: the value is still written, and the user is told where the
        // picture lies.
        DialogRecorder dialogs;
        SetWallpaper(win, true);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(TSettings().ReadString("Control Panel\\Desktop", "TileWallpaper"), "1");
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(tmp.path() + "/Wallp.bmp"))
            << dialogs.texts()[0].toStdString();
    }

    qputenv("XDG_CURRENT_DESKTOP", xdg);
    desktop::SetRunner({});
    TSettings::SetStoreOverride(QString());
}
