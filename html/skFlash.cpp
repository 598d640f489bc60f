#include "html/skFlash.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "controls/skControl.h"
#include "controls/skTrackBar.h"
#include "html/uHTMLEx.h"
#include "html/uLinkRules.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uSettings.h"
#include "util/uShell.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

namespace {
constexpr char kViewerValue[] = "ViewFlash";
} // namespace

TSkFlash::TSkFlash(QWidget* parent) : TShockwaveFlashEx(parent) {
    connect(this, &TShockwaveFlashEx::FSCommand, this,
            [this](const QString& command, const QString& args) {
                Raise(command + QStringLiteral("*") + args);
            });
    SetMenu(false);
    SetLoop(false);
    PollTimer = new QTimer(this);
    PollTimer->setInterval(600);
    connect(PollTimer, &QTimer::timeout, this, &TSkFlash::PollStep);
}

void TSkFlash::Raise(const QString& text) {
    if (!OnAction)
        return;
    RHelpAction a;
    a.Command = text;
    OnAction(a);
}

void TSkFlash::LoadMovie(const QString& path) {
    if (path.isEmpty())
        return;
    if (!PackFileExists(path)) {
        dialogs::ShowMessage(QStringLiteral("Не найден файл ") + hostfs::displayPath(path));
        return;
    }
    MovieFile = path;
    SetMovie(ProgramPath(path));
    if (TrackBar) {
        TrackBar->SetMax(TotalFrames());
        PollTimer->start();
    }
}

void TSkFlash::AttachTrackBar(TSkTrackBar* bar) {
    if (TrackBar)
        disconnect(TrackBar, nullptr, this, nullptr);
    TrackBar = bar;
    if (!bar)
        return;
    connect(bar, &TSkTrackBar::MouseDown, this, &TSkFlash::SliderPressed);
    connect(bar, &TSkTrackBar::MouseUp, this, &TSkFlash::SliderReleased);
}

void TSkFlash::SliderPressed() {
    PollTimer->stop();
    Stop();
}

void TSkFlash::SliderReleased() {
    if (!TrackBar)
        return;
    GotoFrame(TrackBar->Position() - 1);
    PollTimer->start();
    Play();
    Raise(QStringLiteral("flash_track*") + QString::number(CurrentFrame()));
}

void TSkFlash::PollStep() {
    if (TrackBar && SkCtl(TrackBar)->Enabled())
        TrackBar->SetPosition(CurrentFrame());
}

void TSkFlash::ViewExternally() {
    if (ProgramDriveKind() == dkCdRom)
        return;
    // An outside program needs a file on disk; a movie of the archive is copied out.
    QString movie = PackPathInside(ProgramPath(MovieFile))
                        ? hostfs::resolveExisting(ProgramPath(MovieFile))
                        : QString();
    if (movie.isEmpty() && PackFileExists(MovieFile)) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                               QStringLiteral("/courseplayer-movies");
        QDir().mkpath(folder);
        movie = QDir(folder).filePath(linkrules::ExtractFileName(MovieFile));
        QFile out(movie);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(TPack(MovieFile).take());
    }
    const QString file = movie.isEmpty() ? MovieFile : hostfs::fromNative(movie);
    TSettings reg;
    const QString key = QString::fromLatin1(kEditorKey);
    const QString name = QString::fromLatin1(kViewerValue);
    if (reg.ValueExists(key, name)) {
        ShellStartTrusted(reg.ReadString(key, name),
                          QStringLiteral("\"") + file + QStringLiteral("\" \"") +
                              QString::number(FrameNum()) + QStringLiteral("\""));
        return;
    }
    ShellOpen(file, QString(), QStringLiteral("open"));
}
