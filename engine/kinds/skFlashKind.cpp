// The Flash movie (type flash): a container that plays a movie in the offline emulator,
// with a position slider; its FSCommand calls and slider release run as commands. The
// commands flash_load, flash_play, flash_stop, flash_pause and flash_view, and "swf", which
// a page's link to a movie raises: that movie plays in a window of its own.
#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skTrackBar.h"
#include "controls/skWindowValues.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/skFlash.h"
#include "html/uMovieWindow.h"
#include "util/uAppDir.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

TSkFlash* findFlash(TSkWindowContext& e, const QString& name) {
    return e.Registry().Find<TSkFlash>(name);
}

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* f = new TSkFlash(parent);
    f->OnAction = [&e](const RHelpAction& a) { e.RunAction(a); };
    return f;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* f = static_cast<TSkFlash*>(w);
    if (IsKey(key, "anchor")) {
        ApplyAnchorText(w, value);
    } else if (IsKey(key, "track_bar")) {
        f->AttachTrackBar(e.Registry().Find<TSkTrackBar>(value)); // none found: no slider
    } else if (IsKey(key, "loop")) {
        f->SetLoop(ParseBool(value, false));
    } else if (IsKey(key, "load")) {
        f->LoadMovie(ProgramPath(value));
        f->GotoFrame(1);
        f->Play();
    }
}

void flashLoad(TCommandCall& c) {
    if (TSkFlash* f = findFlash(c.Engine, c.A0)) {
        f->LoadMovie(c.A1);
        f->Play();
    }
}

void flashPlay(TCommandCall& c) {
    if (TSkFlash* f = findFlash(c.Engine, c.A0))
        f->Play();
}

void flashStop(TCommandCall& c) {
    if (TSkFlash* f = findFlash(c.Engine, c.A0)) {
        f->Stop();
        f->SetFrameNum(0);
    }
}

void flashPause(TCommandCall& c) {
    TSkFlash* f = findFlash(c.Engine, c.A0);
    if (!f)
        return;
    if (f->Playing()) {
        f->Stop();
    } else {
        f->GotoFrame(f->FrameNum() - 1);
        f->Play();
    }
}

void flashView(TCommandCall& c) {
    if (TSkFlash* f = findFlash(c.Engine, c.A0))
        f->ViewExternally();
}

// A page's link to a movie: the movie plays in its own window; its commands come here.
void swf(TCommandCall& c) {
    if (c.Command.ArgText.isEmpty())
        return;
    TSkWindowContext* engine = &c.Engine;
    ShowMovieWindow(engine->Window(), c.Command.ArgText,
                    [engine](const RHelpAction& a) { engine->RunAction(a); });
}

const TCommandRow Commands[] = {
    {"flash_load", flashLoad},   {"flash_play", flashPlay}, {"flash_stop", flashStop},
    {"flash_pause", flashPause}, {"flash_view", flashView}, {"swf", swf},
};

} // namespace

extern const TKindModule FlashKind = {
    .Kind = TKind::Flash,
    .Make = make,
    .ApplyKey = applyKey,
    .Commands = Commands,
};
