#pragma once
// The desktop wallpaper, one small adapter per desktop. GNOME (and Unity, Budgie,
// Pantheon), Cinnamon and MATE are told through gsettings, KDE Plasma through its shell's
// scripting call (dbus-send), XFCE through xfconf-query; on Windows the system's
// wallpaper setting. Where no adapter applies nothing happens and nothing is reported.
// Programs are started directly with their arguments, never through a command shell.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace desktop {

enum class Desktop { None, Gnome, Cinnamon, Mate, Kde, Xfce };

// From XDG_CURRENT_DESKTOP (a ":"-separated list), else DESKTOP_SESSION.
Desktop Detect(const QString& xdgCurrentDesktop, const QString& desktopSession);
Desktop Current();

struct Command {
    QString Program;
    QStringList Args;
    bool operator==(const Command&) const = default;
};

// What shows the picture `nativePath` (centred, or tiled) on that desktop. XFCE names a
// property per monitor and workspace: `xfceProperties` is the output of
// "xfconf-query -c xfce4-desktop -l", and every ".../last-image" among them is set.
std::vector<Command> WallpaperCommands(Desktop d, const QString& nativePath, bool tile,
                                       const QStringList& xfceProperties = {});

// Shows the picture on the current desktop; false when no adapter applies or a command
// could not run.
bool ApplyWallpaper(const QString& nativePath, bool tile);

// Runs one command and gives its standard output; tests install their own.
using Runner = std::function<bool(const Command&, QByteArray* output)>;
Runner SetRunner(Runner r); // returns the previous one; an empty one restores the default

} // namespace desktop

// Writes "Wallpaper" and "TileWallpaper" under "Control Panel\Desktop" and asks the
// desktop to show the picture; a desktop that cannot is reported in a message.
void SetWallpaper(const QString& picturePath, bool tile);
