#include "util/uShell.h"

#include "util/uConfine.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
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

TShellDocumentViewer& documentViewer() {
    static TShellDocumentViewer viewer;
    return viewer;
}

// What the user reads when nothing on the computer takes `url`.
QString notOpenedText(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto")
        return QStringLiteral("Не удалось написать письмо по адресу %1: на компьютере не "
                              "настроена почтовая программа.")
            .arg(url.path());
    if (url.isLocalFile())
        return QStringLiteral("Не удалось открыть файл\n%1\nНа компьютере нет программы, "
                              "которая открывает такие файлы.")
            .arg(QDir::toNativeSeparators(url.toLocalFile()));
    return QStringLiteral("Не удалось открыть адрес %1: на компьютере не найден браузер.")
        .arg(url.toString());
}

#ifndef Q_OS_WIN
// Whether the desktop has a program for `url`, asked of xdg-mime; true when it cannot tell.
bool desktopHasHandler(const QUrl& url) {
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    const QString mime = url.isLocalFile()
                             ? QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name()
                             : QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), mime});
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    return !p.readAllStandardOutput().trimmed().isEmpty();
}
#endif

// A document or address nobody took: a page the course ships may still be read in the
// player's own window; otherwise the user is told.
void notOpened(const QUrl& url) {
    if (url.isLocalFile() && documentViewer() && documentViewer()(url.toLocalFile()))
        return;
    dialogs::ShowWarning(notOpenedText(url));
}

void openUrl(const QUrl& url) {
#ifndef Q_OS_WIN
    // xdg-open reports a missing program only on its standard error, after the fact:
    // ask first, so that the user hears of it.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        if (!desktopHasHandler(url) || !QProcess::startDetached(xdgOpen, {url.toString()}))
            notOpened(url);
        return;
    }
#endif
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        !QDesktopServices::openUrl(url))
        notOpened(url);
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

TShellDocumentViewer SetShellDocumentViewer(TShellDocumentViewer viewer) {
    TShellDocumentViewer previous = std::move(documentViewer());
    documentViewer() = std::move(viewer);
    return previous;
}

QString ShellNotOpenedText(const QString& url) {
    return notOpenedText(QUrl(url));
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
        d.Message = QStringLiteral("Не найден файл: ") + hostfs::displayPath(file);
        return d;
    }
    const QString canonical = fi.canonicalFilePath();
    const bool inside = confine::InsideCourse(hostfs::fromNative(fi.absoluteFilePath()));
    if (isProgram(fi)) {
        if (!inside) {
            d.Message = QStringLiteral("Программа вне папки курса не запускается: ") + native;
            return d;
        }
        // There is no separate "edit" program here: editing opens the desktop's program.
        const bool edit = verb.compare(u"edit", Qt::CaseInsensitive) == 0;
        d.Action = edit ? RShellDecision::Handler : RShellDecision::Start;
        d.Target = edit ? QUrl::fromLocalFile(canonical).toString() : canonical;
        return d;
    }
    // Outside the course a document is not there for the course, as a page is not.
    if (!inside) {
        d.Message = QStringLiteral("Не найден файл \r\n") + file;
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
