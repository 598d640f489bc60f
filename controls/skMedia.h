#pragma once
// The sound and video player (type media) over Qt Multimedia: a player whose picture, for
// a video, fills the control's parent, with a position slider and its 300 ms poller, and
// slider moves reported as commands ("media_track_down*" and "media_track_up*" with the
// slider's position). Positions are milliseconds.
//
// Files come from the disk beside the program or from the archive. A file that cannot be
// found, or that the back-end cannot play, is reported once per load. Without any audio
// output device the player plays into nothing (the picture still moves and the position
// still runs), so a machine without a sound card still shows videos.

#include "controls/skAction.h"

#include <QImage>
#include <QPointer>
#include <QVideoFrame>
#include <QWidget>
#include <functional>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;
class QTimer;
class QVideoSink;
class TSkTrackBar;

class TSkMedia : public QWidget {
    Q_OBJECT
public:
    // `display`: the widget whose area the picture fills (the control's parent).
    explicit TSkMedia(QWidget* display);
    ~TSkMedia() override;

    QString MediaFile;
    std::function<void(const RHelpAction&)> OnAction; // the engine's dispatcher
    QPointer<TSkTrackBar> TrackBar;
    QTimer* PollTimer = nullptr;
    QMediaPlayer* Player() const { return FPlayer; }

    void LoadMedia(const QString& name);
    void Play();
    // Pauses when playing, resumes when paused.
    void Pause();
    void Stop();
    void AttachTrackBar(TSkTrackBar* bar);

    // A file is open (loaded, not failed).
    bool IsOpen() const;
    qint64 Position() const;
    qint64 Length() const;

    // The slider's steps and the poll step.
    void SliderPressed();
    void SliderReleased();
    void PollStep();

    // The video frame shown last.
    const QImage& FrameShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Raise(const QString& text);
    void Report(const QString& text);
    void FitDisplay();

    QMediaPlayer* FPlayer = nullptr;
    QAudioOutput* Output = nullptr;
    QVideoSink* Sink = nullptr;
    // The frame as the back-end handed it, turned into a picture only when it is needed.
    QVideoFrame Latest;
    mutable QImage Frame;
    mutable bool Converted = true;
    QBuffer* Source = nullptr; // a file of the archive, while it plays
    bool Reported = false;     // this load's problem was shown
    bool Failed = false;
};
