#include "controls/skMedia.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "controls/skControl.h"
#include "controls/skTrackBar.h"
#include "controls/uCourseMessage.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QEvent>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

TSkMedia::TSkMedia(QWidget* display) : QWidget(display) {
    setGeometry(display->contentsRect());
    FPlayer = new QMediaPlayer(this);
    // Always an output: without one the back-end cannot link a sound's stream at all; on
    // a machine without a device it plays into nothing.
    Output = new QAudioOutput(this);
    if (!QMediaDevices::audioOutputs().isEmpty())
        Output->setDevice(QMediaDevices::defaultAudioOutput());
    FPlayer->setAudioOutput(Output);
    // The frames are painted here: Qt 6.4's video widget lives in a window container that
    // crashes when it is moved or raised in a window that also holds a web view.
    Sink = new QVideoSink(this);
    FPlayer->setVideoSink(Sink);
    // Only kept here: Qt 6.4's GStreamer back-end waits 300 ms for this call and fails the
    // video's stream when its wait ends while the call still runs, so a frame's conversion
    // (slow on a busy machine) waits for the paint.
    connect(Sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        Latest = frame;
        Converted = false;
        update();
    });
    PollTimer = new QTimer(this);
    PollTimer->setInterval(300);
    connect(PollTimer, &QTimer::timeout, this, &TSkMedia::PollStep);
    connect(FPlayer, &QMediaPlayer::hasVideoChanged, this, [this](bool video) {
        setVisible(video);
        if (video) {
            FitDisplay();
            raise();
        }
    });
    connect(FPlayer, &QMediaPlayer::durationChanged, this, [this](qint64 length) {
        if (TrackBar)
            TrackBar->SetMax(int(qMin<qint64>(length, INT_MAX)));
    });
    connect(FPlayer, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                if (error == QMediaPlayer::NoError)
                    return;
                qCWarning(lcControls) << "media" << MediaFile << "cannot be played:" << text;
                Failed = true;
                PollTimer->stop();
                Report(QStringLiteral("Не удаётся воспроизвести файл ") +
                       hostfs::displayPath(ProgramPath(MediaFile)));
            });
    connect(FPlayer, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia) {
                    Failed = true;
                    PollTimer->stop();
                    Report(QStringLiteral("Не удаётся воспроизвести файл ") +
                           hostfs::displayPath(ProgramPath(MediaFile)));
                }
            });
    display->installEventFilter(this);
    hide(); // a sound shows nothing; a video shows once the player knows it has a picture
}

TSkMedia::~TSkMedia() {
    FPlayer->stop();
    FPlayer->setSource(QUrl());
}

void TSkMedia::FitDisplay() {
    QWidget* d = parentWidget();
    if (!d)
        return;
    const QRect r = d->contentsRect();
    if (r.topLeft() != pos())
        move(r.topLeft());
    if (r.size() != size())
        resize(r.size());
}

const QImage& TSkMedia::FrameShown() const {
    if (!Converted) {
        Frame = Latest.toImage();
        Converted = true;
    }
    return Frame;
}

void TSkMedia::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QImage& frame = FrameShown();
    if (frame.isNull())
        return;
    // The picture as large as the display allows, its proportions kept.
    QSize s = frame.size();
    s.scale(size(), Qt::KeepAspectRatio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), frame);
}

bool TSkMedia::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FitDisplay();
    return QWidget::eventFilter(watched, event);
}

void TSkMedia::Report(const QString& text) {
    if (Reported)
        return;
    Reported = true;
    // After the player's own signal has returned: a modal box must not run inside it.
    QTimer::singleShot(0, this, [text] { ShowCourseMessage(text); });
}

void TSkMedia::Raise(const QString& text) {
    if (!OnAction)
        return;
    RHelpAction a;
    a.Command = text;
    OnAction(a);
}

bool TSkMedia::IsOpen() const {
    return !MediaFile.isEmpty() && !Failed && FPlayer->mediaStatus() != QMediaPlayer::NoMedia;
}

qint64 TSkMedia::Position() const {
    return FPlayer->position();
}

qint64 TSkMedia::Length() const {
    return FPlayer->duration();
}

void TSkMedia::LoadMedia(const QString& name) {
    if (name.isEmpty())
        return;
    MediaFile = name;
    Reported = false;
    Failed = false;
    FPlayer->stop();
    FPlayer->setSource(QUrl());
    delete std::exchange(Source, nullptr);
    const QString path = ProgramPath(name);
    const QString native = PackPathInside(path) ? hostfs::resolveFile(path) : QString();
    if (!native.isEmpty()) {
        FPlayer->setSource(QUrl::fromLocalFile(native));
    } else if (PackFileExists(path)) {
        Source = new QBuffer(this);
        Source->setData(TPack(path).take());
        Source->open(QIODevice::ReadOnly);
        FPlayer->setSourceDevice(Source, QUrl::fromLocalFile(hostfs::toNative(path)));
    } else {
        Failed = true;
        Report(QStringLiteral("Не найден файл ") + hostfs::displayPath(path));
        return;
    }
    if (TrackBar) {
        TrackBar->SetMax(int(qMin<qint64>(FPlayer->duration(), INT_MAX)));
        PollTimer->start();
    }
    FPlayer->play();
}

void TSkMedia::Play() {
    PollTimer->start();
    FPlayer->play();
}

void TSkMedia::Pause() {
    if (FPlayer->playbackState() == QMediaPlayer::PlayingState) {
        FPlayer->pause();
        PollTimer->stop();
    } else if (FPlayer->playbackState() == QMediaPlayer::PausedState) {
        FPlayer->play();
        PollTimer->start(); // the slider follows the playback again
    } else {
        PollTimer->stop();
    }
}

void TSkMedia::Stop() {
    PollTimer->stop();
    if (IsOpen()) {
        FPlayer->stop();
        FPlayer->setPosition(0);
    }
    if (TrackBar)
        TrackBar->SetPosition(0);
}

void TSkMedia::AttachTrackBar(TSkTrackBar* bar) {
    if (TrackBar)
        disconnect(TrackBar, nullptr, this, nullptr);
    TrackBar = bar;
    if (!bar)
        return;
    if (FPlayer->duration() > 0)
        bar->SetMax(int(qMin<qint64>(FPlayer->duration(), INT_MAX)));
    connect(bar, &TSkTrackBar::MouseDown, this, &TSkMedia::SliderPressed);
    connect(bar, &TSkTrackBar::MouseUp, this, &TSkMedia::SliderReleased);
}

void TSkMedia::SliderPressed() {
    PollTimer->stop();
    FPlayer->stop();
    Raise(QStringLiteral("media_track_down*") +
          QString::number(TrackBar ? TrackBar->Position() : 0));
}

void TSkMedia::SliderReleased() {
    const int pos = TrackBar ? TrackBar->Position() : 0;
    FPlayer->setPosition(pos);
    PollTimer->start();
    FPlayer->play();
    Raise(QStringLiteral("media_track_up*") + QString::number(pos));
}

void TSkMedia::PollStep() {
    if (TrackBar)
        TrackBar->SetPosition(int(qMin<qint64>(FPlayer->position(), INT_MAX)));
}
