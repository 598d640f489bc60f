/*
 * Makes a picture the desktop wallpaper. SetWallpaper stores the choice in the settings, then lets
 * ApplyWallpaper change the desktop and warns the user when that fails. On Windows the change is
 * one system call; elsewhere the desktop is recognised from environment variables,
 * WallpaperCommands lists the tool calls it needs without running them, and run() executes them
 * one by one. The installed Runner is the only state kept here between calls, and it replaces real
 * processes when set.
 */
#include "util/uDesktop.h"

#include "util/uDialogs.h"
#include "util/uHostFs.h"
#include "util/uSettings.h"
#include "util/uValues.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QSettings>
#include <qt_windows.h>
#endif

namespace desktop {

namespace {

// Succeeds only if the tool is found, finishes in time, exits normally and returns 0. `output` is
// left untouched when the tool is missing or times out, but is filled even when the exit code is
// not 0. The caller is blocked meanwhile.
bool runProcess(const Command& c, QByteArray* output) {
    const QString exe = QStandardPaths::findExecutable(c.Program);
    if (exe.isEmpty())
        return false;
    QProcess p;
    p.setProgram(exe);
    p.setArguments(c.Args);
    // A tool that reads its input gets end of file at once instead of waiting for a user.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // A desktop's settings tool answers at once; a hung one must not hang the program.
    if (!p.waitForFinished(10000)) {
        p.kill();
        // Gives the killed process a moment to end before `p` is destroyed.
        p.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An empty Runner, the initial state, means that run() starts real processes.
Runner& runner() {
    static Runner r;
    return r;
}

bool run(const Command& c, QByteArray* output = nullptr) {
    return runner() ? runner()(c, output) : runProcess(c, output);
}

// Matches parts of names, so "X-Cinnamon" is recognised. The first match wins, which makes the
// order of the tests count for a name holding two of these words.
Desktop fromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n.isEmpty())
        return Desktop::None;
    if (n.contains(u"cinnamon"))
        return Desktop::Cinnamon;
    if (n.contains(u"mate"))
        return Desktop::Mate;
    if (n.contains(u"kde") || n.contains(u"plasma"))
        return Desktop::Kde;
    if (n.contains(u"xfce"))
        return Desktop::Xfce;
    // These desktops are all driven through the GNOME background keys.
    if (n.contains(u"gnome") || n.contains(u"unity") || n.contains(u"budgie") ||
        n.contains(u"pantheon"))
        return Desktop::Gnome;
    return Desktop::None;
}

QString kdeScript(const QString& nativePath, bool tile) {
    // The path goes in as a JSON string literal, so no character of it can end the string.
    const QString literal = QString::fromUtf8(
        QJsonDocument(QJsonArray{QUrl::fromLocalFile(nativePath).toString(QUrl::FullyEncoded)})
            .toJson(QJsonDocument::Compact));
    return QStringLiteral("var p=%1[0];var a=desktops();for(var i=0;i<a.length;i++){"
                          "var d=a[i];d.wallpaperPlugin='org.kde.image';"
                          "d.currentConfigGroup=['Wallpaper','org.kde.image','General'];"
                          "d.writeConfig('Image',p);d.writeConfig('FillMode',%2);}")
        .arg(literal)
        .arg(tile ? 3 : 6);
}

} // namespace

// The list is tried from left to right and unknown parts are skipped: "ubuntu:GNOME" passes over
// the first part and gives Gnome. The session name counts only when no part is known.
Desktop Detect(const QString& xdgCurrentDesktop, const QString& desktopSession) {
    for (const QString& part : xdgCurrentDesktop.split(u':', Qt::SkipEmptyParts))
        if (const Desktop d = fromName(part); d != Desktop::None)
            return d;
    return fromName(desktopSession);
}

Desktop Current() {
    return Detect(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                  qEnvironmentVariable("DESKTOP_SESSION"));
}

// An empty result means there is nothing to run, which ApplyWallpaper reports as failure.
// `xfceProperties` matters for Xfce alone.
std::vector<Command> WallpaperCommands(Desktop d, const QString& nativePath, bool tile,
                                       const QStringList& xfceProperties) {
    const QString uri = QUrl::fromLocalFile(nativePath).toString(QUrl::FullyEncoded);
    const QString gnomeStyle = tile ? QStringLiteral("wallpaper") : QStringLiteral("centered");
    const QString gs = QStringLiteral("gsettings");
    switch (d) {
    case Desktop::Gnome: {
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        return {{gs, {"set", schema, "picture-uri", uri}},
                {gs, {"set", schema, "picture-uri-dark", uri}},
                {gs, {"set", schema, "picture-options", gnomeStyle}}};
    }
    case Desktop::Cinnamon: {
        const QString schema = QStringLiteral("org.cinnamon.desktop.background");
        return {{gs, {"set", schema, "picture-uri", uri}},
                {gs, {"set", schema, "picture-options", gnomeStyle}}};
    }
    case Desktop::Mate: {
        const QString schema = QStringLiteral("org.mate.background");
        // This key takes a plain file path, unlike the "picture-uri" keys above, which take a file
        // URL.
        return {{gs, {"set", schema, "picture-filename", nativePath}},
                {gs, {"set", schema, "picture-options", gnomeStyle}}};
    }
    case Desktop::Kde:
        // The "string:" prefix tells dbus-send the type of the argument; the rest is the script
        // itself.
        return {{QStringLiteral("dbus-send"),
                 {"--session", "--type=method_call", "--dest=org.kde.plasmashell", "/PlasmaShell",
                  "org.kde.PlasmaShell.evaluateScript",
                  QStringLiteral("string:") + kdeScript(nativePath, tile)}}};
    case Desktop::Xfce: {
        std::vector<Command> out;
        const QString q = QStringLiteral("xfconf-query");
        for (const QString& raw : xfceProperties) {
            // Stray blanks or a carriage return at the end of a listed line would defeat the
            // suffix test.
            const QString prop = raw.trimmed();
            if (!prop.endsWith(u"/last-image"))
                continue;
            // Cuts only the last name and keeps the slash: "/a/last-image" gives "/a/image-style",
            // the style beside the picture it belongs to.
            const QString style =
                prop.left(prop.size() - int(qstrlen("last-image"))) + QStringLiteral("image-style");
            out.push_back({q, {"-c", "xfce4-desktop", "-p", prop, "-s", nativePath}});
            // 1 centred, 2 tiled; made when missing.
            out.push_back(
                {q,
                 {"-c", "xfce4-desktop", "-p", style, "-n", "-t", "int", "-s", tile ? "2" : "1"}});
        }
        return out;
    }
    case Desktop::None:
        break;
    }
    return {};
}

bool ApplyWallpaper(const QString& nativePath, bool tile) {
#ifdef Q_OS_WIN
    // The system call takes a non-const pointer, hence the local copy. `tile` is not passed: it
    // takes effect through the TileWallpaper value, which SetWallpaper has to store before calling
    // this.
    std::wstring path = nativePath.toStdWString();
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDCHANGE) != 0;
#else
    const Desktop d = Current();
    if (d == Desktop::None)
        return false;
    QStringList xfceProperties;
    // Xfce keeps a picture property for each place that shows one, so the existing names have to
    // be listed before commands can be built.
    if (d == Desktop::Xfce) {
        QByteArray listing;
        if (!run({QStringLiteral("xfconf-query"), {"-c", "xfce4-desktop", "-l"}}, &listing))
            return false;
        xfceProperties = QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts);
    }
    const std::vector<Command> commands = WallpaperCommands(d, nativePath, tile, xfceProperties);
    // Without this test an Xfce listing with no "/last-image" property would pass as success,
    // though nothing changed.
    if (commands.empty())
        return false;
    bool ok = true;
    for (const Command& c : commands) {
        // GNOME before 42 has no dark picture; that key failing is no failure.
        const bool optional = c.Args.contains(QStringLiteral("picture-uri-dark"));
        // One failure does not stop the rest. run() stands first in the condition, so the optional
        // command is executed too and only its result is ignored.
        if (!run(c) && !optional)
            ok = false;
    }
    return ok;
#endif
}

// Returns the previous runner so that a caller can put it back; passing an empty one restores real
// processes.
Runner SetRunner(Runner r) {
    Runner previous = std::move(runner());
    runner() = std::move(r);
    return previous;
}

} // namespace desktop

// The settings object lives in an inner block so that it is destroyed before ApplyWallpaper runs.
// QSettings writes pending changes at the latest on destruction, so Windows finds the new values
// when it re-reads them.
void SetWallpaper(const QString& picturePath, bool tile) {
    {
#ifdef Q_OS_WIN
        // The system's own key, which the wallpaper setting re-reads (the program's settings
        // live under a key of their own).
        QSettings settings(QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Desktop"),
                           QSettings::NativeFormat);
        settings.setValue(QStringLiteral("Wallpaper"), picturePath);
        settings.setValue(QStringLiteral("TileWallpaper"), BoolText(tile));
#else
        TSettings settings;
        settings.WriteString(QStringLiteral("Control Panel\\Desktop"), QStringLiteral("Wallpaper"),
                             picturePath);
        settings.WriteString(QStringLiteral("Control Panel\\Desktop"),
                             QStringLiteral("TileWallpaper"), BoolText(tile));
#endif
    }
    // If this comes back empty, the plain conversion still gives the desktop tools and the warning
    // a path to name.
    QString native = hostfs::resolveExisting(picturePath);
    if (native.isEmpty())
        native = hostfs::toNative(picturePath);
    // The picture is written and the value kept either way; a desktop that takes no
    // wallpaper from programs must not leave the user waiting for a change.
    if (!desktop::ApplyWallpaper(native, tile))
        dialogs::ShowWarning(
            QStringLiteral("Не удалось сделать рисунок обоями рабочего стола: этот рабочий стол "
                           "не позволяет менять обои из программ.\nРисунок сохранён в файле\n%1")
                .arg(QDir::toNativeSeparators(native)));
}
