#pragma once
// Shared set-up of the fuzz targets: a Qt core application, silent dialogs, a private
// settings file and program folder, so that a run touches nothing of the user's.

#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"
#include "util/uSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

class SilentDialogs final : public dialogs::IDialogs {
public:
    void message(dialogs::MsgKind, const QString&, const QString&) override {}
    int question(const QString&, const QString&) override { return dialogs::mrNo; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    // A modal window would wait for a user who never comes: it is cancelled unshown.
    int modalWindow(const QString&) override { return dialogs::mrCancel; }
};

// A scratch folder of this process (under /dev/shm when it exists).
inline QString scratchFolder() {
    static const QString dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        const QString d =
            base + QStringLiteral("/coursefuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(d);
        // Removed at exit; a copy of the name that outlives the static above.
        static const QString* kept = new QString(d);
        std::atexit([] { QDir(*kept).removeRecursively(); });
        return d;
    }();
    return dir;
}

inline void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// What every target sets up once its application object stands.
inline void setUp() {
    // Damaged inputs warn on every entry; the warnings only slow the run down.
    qInstallMessageHandler(dropMessage);
    static SilentDialogs silent;
    dialogs::install(&silent);
    TSettings::SetStoreOverride(scratchFolder() + QStringLiteral("/settings.ini"));
    SetAppDirOverride(hostfs::fromNative(scratchFolder()));
}

inline void init(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    setUp();
}

// Writes `bytes` as the file `name` of the scratch folder; returns its Windows-form path,
// as course files name it.
inline QString writeScratch(const QString& name, const uint8_t* data, size_t size) {
    const QString native = scratchFolder() + QLatin1Char('/') + name;
    QFile f(native);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return hostfs::fromNative(native);
}

} // namespace fuzzsupport
