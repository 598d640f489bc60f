#include "util/uShell.h"

#include "util/uHostFs.h"

#include <QCoreApplication>
#include <QDesktopServices>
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

bool isAddress(const QString& file) {
    // A scheme of two letters or more ("C:" is a drive); "www." as the shell takes it.
    const qsizetype colon = file.indexOf(u':');
    if (colon >= 2) {
        const QString scheme = file.left(colon);
        bool letters = true;
        for (QChar c : scheme)
            letters = letters && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
        if (letters && scheme[0].isLetter())
            return true;
    }
    return file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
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

} // namespace

TShellOpenHook SetShellOpenHook(TShellOpenHook hook) {
    TShellOpenHook previous = std::move(shellHook());
    shellHook() = std::move(hook);
    return previous;
}

void ShellOpen(const QString& file, const QString& params, const QString& verb) {
    if (shellHook()) {
        shellHook()(file, params, verb);
        return;
    }
    if (file.isEmpty())
        return;
#ifdef Q_OS_WIN
    ShellExecuteW(nullptr, verb.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(verb.utf16()),
                  reinterpret_cast<LPCWSTR>(file.utf16()),
                  params.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(params.utf16()), nullptr,
                  SW_SHOWNORMAL);
#else
    if (isAddress(file)) {
        openUrl(QUrl::fromUserInput(file));
        return;
    }
    const QStringList args = QProcess::splitCommand(params);
    QString native = hostfs::resolveExisting(file);
    if (native.isEmpty()) {
        // A bare program name, as the shell finds it on the search path.
        if (!file.contains(u'\\') && !file.contains(u'/')) {
            const QString exe = QStandardPaths::findExecutable(file);
            if (!exe.isEmpty())
                QProcess::startDetached(exe, args);
        }
        return;
    }
    const QFileInfo fi(native);
    const bool runnable = fi.isFile() && fi.isExecutable();
    if (runnable && verb.compare(u"edit", Qt::CaseInsensitive) != 0) {
        QProcess::startDetached(fi.absoluteFilePath(), args);
        return;
    }
    // Documents and folders open in the user's program for them; there is no separate
    // "edit" program here, so editing opens the same one.
    openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
#endif
}
