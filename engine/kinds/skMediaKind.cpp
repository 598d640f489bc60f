// The sound and video player (type media): shows its picture over its whole parent and
// takes no placement of its own; its slider's moves run as commands. The commands
// media_load, media_play, media_pause and media_stop.
#include "controls/skMedia.h"
#include "controls/skTrackBar.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uAppDir.h"

#include <QMediaPlayer>

using properties::IsKey;

namespace {

TSkMedia* findMedia(TSkWindowContext& e, const QString& name) {
    return e.Registry().Find<TSkMedia>(name);
}

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* m = new TSkMedia(parent);
    m->OnAction = [&e](const RHelpAction& a) { e.RunAction(a); };
    return m;
}

// The player's display is its parent: placement keys have nothing to place.
bool commonKey(QWidget*, const QString& key, const QString&) {
    for (const char* k : {"top", "left", "width", "height", "align", "anchor", "visible"})
        if (IsKey(key, k))
            return true;
    return false;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* m = static_cast<TSkMedia*>(w);
    if (IsKey(key, "load"))
        m->LoadMedia(AppDir() + value);
    else if (IsKey(key, "track_bar"))
        m->AttachTrackBar(e.Registry().Find<TSkTrackBar>(value)); // none found: no slider
}

// Shown only while it has a picture to show.
void prepare(TSkWindowContext&, QWidget* w) {
    auto* m = static_cast<TSkMedia*>(w);
    m->setVisible(m->Player()->hasVideo());
}

void mediaLoad(TCommandCall& c) {
    if (TSkMedia* m = findMedia(c.Engine, c.A0))
        m->LoadMedia(c.A1);
}

void mediaPlay(TCommandCall& c) {
    if (TSkMedia* m = findMedia(c.Engine, c.A0))
        m->Play();
}

void mediaPause(TCommandCall& c) {
    if (TSkMedia* m = findMedia(c.Engine, c.A0))
        m->Pause();
}

void mediaStop(TCommandCall& c) {
    if (TSkMedia* m = findMedia(c.Engine, c.A0))
        m->Stop();
}

const TCommandRow Commands[] = {
    {"media_load", mediaLoad},
    {"media_play", mediaPlay},
    {"media_pause", mediaPause},
    {"media_stop", mediaStop},
};

} // namespace

extern const TKindModule MediaKind = {
    .Kind = TKind::Media,
    .Make = make,
    .Prepare = prepare,
    .ApplyKey = applyKey,
    .CommonKey = commonKey,
    .Commands = Commands,
};
