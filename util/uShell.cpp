#include "util/uShell.h"

#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace {

TShellOpenHook& shellHook() {
    static TShellOpenHook hook;
    return hook;
}

TShellCourseFolders& courseFolders() {
    static TShellCourseFolders folders;
    return folders;
}

// The scheme of an address: two letters or more before ":" ("C:" is a drive); "" for none.
QString addressScheme(const QString& file) {
    const qsizetype colon = file.indexOf(u':');
    if (colon < 2)
        return {};
    const QString scheme = file.left(colon);
    for (QChar c : scheme)
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return {};
    return scheme[0].isLetter() ? scheme.toLower() : QString();
}

// Kinds of file the desktop runs when asked to open them, whatever their permissions.
bool runsWhenOpened(const QString& native) {
    static const QStringList kinds = {"exe",     "com", "bat", "cmd", "pif", "scr",     "msi",
                                      "msp",     "cpl", "lnk", "url", "hta", "vbs",     "vbe",
                                      "js",      "jse", "wsf", "wsh", "ps1", "reg",     "jar",
                                      "desktop", "sh",  "py",  "pl",  "run", "appimage"};
    return kinds.contains(QFileInfo(native).suffix().toLower());
}

bool isProgram(const QFileInfo& fi) {
#ifndef Q_OS_WIN
    if (fi.isFile() && fi.isExecutable())
        return true;
#endif
    return fi.isFile() && runsWhenOpened(fi.fileName());
}

// Canonical native paths, so that neither ".." nor a link inside the course leads out.
bool insideCourse(const QString& canonical) {
    const QStringList folders = courseFolders() ? courseFolders()() : QStringList{AppDir()};
    for (const QString& f : folders) {
        if (f.isEmpty())
            continue;
        const QString native = hostfs::resolveExisting(f);
        const QString root = native.isEmpty() ? QString() : QFileInfo(native).canonicalFilePath();
        if (root.isEmpty() || QDir(root).isRoot())
            continue; // a drive's root would let in the whole disk
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
#ifdef Q_OS_WIN
        if (canonical.startsWith(prefix, Qt::CaseInsensitive))
#else
        if (canonical.startsWith(prefix))
#endif
            return true;
    }
    return false;
}

void openUrl(const QUrl& url) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QDesktopServices::openUrl(url);
        return;
    }
#ifndef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
#endif
}

#ifdef Q_OS_WIN
void shellExecute(const QString& verb, const QString& file, const QString& params) {
    ShellExecuteW(nullptr, verb.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(verb.utf16()),
                  reinterpret_cast<LPCWSTR>(file.utf16()),
                  params.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(params.utf16()), nullptr,
                  SW_SHOWNORMAL);
}
#endif

} // namespace

TShellOpenHook SetShellOpenHook(TShellOpenHook hook) {
    TShellOpenHook previous = std::move(shellHook());
    shellHook() = std::move(hook);
    return previous;
}

TShellCourseFolders SetShellCourseFolders(TShellCourseFolders folders) {
    TShellCourseFolders previous = std::move(courseFolders());
    courseFolders() = std::move(folders);
    return previous;
}

RShellDecision DecideShellOpen(const QString& file, const QString& verb) {
    RShellDecision d;
    const QString scheme = addressScheme(file);
    QString win = file;
    if (file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ||
        (!scheme.isEmpty() && scheme != u"file")) {
        static const QStringList addresses = {"http", "https", "ftp", "mailto"};
        if (scheme.isEmpty() || addresses.contains(scheme)) {
            d.Action = RShellDecision::Handler;
            d.Target = QUrl::fromUserInput(file).toString();
        } else {
            d.Message = QStringLiteral("Адрес не открывается: ") + file;
        }
        return d;
    }
    if (scheme == u"file")
        win = hostfs::fromNative(QUrl(file).toLocalFile());
    // No search path: a name that is not a file of the course or the disk is not found.
    const QString native = win.isEmpty() ? QString() : hostfs::resolveExisting(win);
    const QFileInfo fi(native);
    if (native.isEmpty() || !fi.exists()) {
        d.Message = QStringLiteral("Не найден файл: ") + file;
        return d;
    }
    const QString canonical = fi.canonicalFilePath();
    if (isProgram(fi)) {
        if (!insideCourse(canonical)) {
            d.Message = QStringLiteral("Программа вне папки курса не запускается: ") + file;
            return d;
        }
        // There is no separate "edit" program here: editing opens the desktop's program.
        const bool edit = verb.compare(u"edit", Qt::CaseInsensitive) == 0;
        d.Action = edit ? RShellDecision::Handler : RShellDecision::Start;
        d.Target = edit ? QUrl::fromLocalFile(canonical).toString() : canonical;
        return d;
    }
    d.Action = RShellDecision::Handler;
    d.Target = QUrl::fromLocalFile(canonical).toString();
    return d;
}

void ShellOpen(const QString& file, const QString& params, const QString& verb) {
    if (shellHook()) {
        shellHook()(file, params, verb);
        return;
    }
    if (file.isEmpty())
        return;
    const RShellDecision d = DecideShellOpen(file, verb);
    switch (d.Action) {
    case RShellDecision::Refuse:
        dialogs::ShowError(d.Message);
        return;
    case RShellDecision::Handler:
#ifdef Q_OS_WIN
        // Documents only: programs were told apart above, so the association opens it.
        shellExecute(QStringLiteral("open"),
                     QUrl(d.Target).isLocalFile() ? QUrl(d.Target).toLocalFile() : d.Target,
                     QString());
#else
        openUrl(QUrl(d.Target));
#endif
        return;
    case RShellDecision::Start:
#ifdef Q_OS_WIN
        shellExecute(verb, d.Target, params);
#else
        if (QFileInfo(d.Target).isExecutable())
            QProcess::startDetached(d.Target, QProcess::splitCommand(params));
        else
            openUrl(QUrl::fromLocalFile(d.Target)); // a course's own launcher file
#endif
        return;
    }
}

void ShellStartTrusted(const QString& program, const QString& params) {
    if (shellHook()) {
        shellHook()(program, params, QStringLiteral("open"));
        return;
    }
    if (program.isEmpty())
        return;
#ifdef Q_OS_WIN
    shellExecute(QStringLiteral("open"), program, params);
#else
    QString native = hostfs::resolveExisting(program);
    if (native.isEmpty() && !program.contains(u'\\') && !program.contains(u'/'))
        native = QStandardPaths::findExecutable(program); // "gedit", as the user wrote it
    if (native.isEmpty())
        return;
    const QFileInfo fi(native);
    if (fi.isFile() && fi.isExecutable())
        QProcess::startDetached(fi.absoluteFilePath(), QProcess::splitCommand(params));
    else
        openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
#endif
}
