#pragma once
// The sound window: plays one sound file with a limited number of listens, in a skinned
// window built from "struct_sound.txt" (label_sound, whose caption as written is the
// template "%d"/"%s", and the speed button but_play).
//
// The main window sets the file and the listens left, calls RefreshListens, shows the
// window modally and reads ListensLeft back. The command play spends one listen, starts
// the sound and closes the window; the sound goes on after the window has closed. A
// missing or unplayable file is reported with a clear message, never silence.

#include "controls/skForm.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class TSkStract;

class TfrmSound : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmSound(QWidget* owner = nullptr);
    ~TfrmSound() override;

    // Windows-form path of the sound file (read from disk, not from the archive).
    void SetFileName(const QString& path);
    QString FileName() const { return FFileName; }
    int ListensLeft = 0;
    // but_play enabled exactly with listens left; the label from its template.
    void RefreshListens();
    // The play command: one listen fewer, the sound, the window closed.
    void Listen();

    TSkStract* Engine() const { return FEngine.get(); }
    QMediaPlayer* Player() const { return FPlayer; } // nullptr until the first play

private:
    void FormCreate();
    void FormDestroy();
    void Play();
    void Report(const QString& text);

    std::unique_ptr<TSkStract> FEngine;
    void EnsurePlayer();
    QMediaPlayer* FPlayer = nullptr;
    QAudioOutput* FOutput = nullptr;
    QString FFileName;
    QString FTemplate;
    bool FTemplateTaken = false;
    bool FReported = false; // this play's failure has been shown
};
