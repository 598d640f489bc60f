#pragma once
// The flash control that description files create (type flash): the Flash host with a
// position slider and its 600 ms poller, the movie's FSCommand calls turned into command
// strings ("command*arguments") for the engine, and the outside viewer of the user's
// settings ("ViewFlash" under \Software\Brastov\Orlenta).

#include "controls/skAction.h"
#include "html/uShockwaveEx.h"

#include <QPointer>
#include <functional>

class QTimer;
class TSkTrackBar;

class TSkFlash : public TShockwaveFlashEx {
    Q_OBJECT
public:
    explicit TSkFlash(QWidget* parent = nullptr);

    QPointer<TSkTrackBar> TrackBar;
    std::function<void(const RHelpAction&)> OnAction; // the engine's dispatcher
    QString MovieFile;
    QTimer* PollTimer = nullptr;

    // Nothing for an empty path; "Не найден файл " and the path when no file is there.
    void LoadMovie(const QString& path);
    void AttachTrackBar(TSkTrackBar* bar);
    void ViewExternally();

    // The slider's steps (its mouse press and release) and the poll step.
    void SliderPressed();
    void SliderReleased();
    void PollStep();

private:
    void Raise(const QString& text);
};
