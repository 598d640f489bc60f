/*
 * Installs process-wide hooks one after another and, for each one, puts a function on a list that
 * takes it out again. The destructor runs that list from the back, so a hook laid over another is
 * removed before the one beneath it. The test set skips the dialogs, the picture window, the
 * course message and the about box; the rest is common to both sets.
 */
#include "shell/uPlayerServices.h"

#include "controls/skAccessible.h"
#include "controls/skFocusRing.h"
#include "controls/skForm.h"
#include "controls/skWindowOrigin.h"
#include "controls/uCourseMessage.h"
#include "controls/uQtDialogs.h"
#include "engine/skHints.h"
#include "engine/skPrintDescription.h"
#include "html/uFindBar.h"
#include "html/uPictureWindow.h"
#include "shell/uAbout.h"
#include "shell/uCourseMessage.h"
#include "shell/uViewPic.h"
#include "util/uDialogs.h"
#include "util/uLogging.h"

#include <utility>
#include <vector>

struct TScopedPlayerServices::TState {
    std::unique_ptr<QtDialogs> Dialogs;
    std::vector<std::function<void()>> Undo; // run last first
};

TScopedPlayerServices::TScopedPlayerServices(TServiceSet set) : State(std::make_unique<TState>()) {
    auto& undo = State->Undo;
    const bool player = set == TServiceSet::Player;
    if (player) {
        State->Dialogs = std::make_unique<QtDialogs>();
        {
            dialogs::IDialogs* previous = dialogs::install(State->Dialogs.get());
            undo.push_back([previous] { dialogs::install(previous); });
        }
    }
    undo.push_back([previous = std::exchange(TSkForm::ExitProgram, TSkForm::EndProgram)] {
        TSkForm::ExitProgram = previous;
    });
    // An installer that returns false has added nothing, so no undo step is recorded and a hook
    // somebody else installed stays in place.
    if (TSkForm::InstallKeyPreview())
        undo.push_back(TSkForm::RemoveKeyPreview);
    if (InstallSkinnedAccessibility(&TSkForm::staticMetaObject))
        undo.push_back(RemoveSkinnedAccessibility);
    if (TSkFocusRing::Install())
        undo.push_back(TSkFocusRing::Remove);
    if (InstallWindowOriginWatch())
        undo.push_back(RemoveWindowOriginWatch);
    if (THtmlFindBar::InstallKeys())
        undo.push_back(THtmlFindBar::RemoveKeys);
    if (ListBoxHints::Install())
        undo.push_back(ListBoxHints::Remove);
    undo.push_back([previous = InstallPrintDescription()] { SetPrintDescriptionMaker(previous); });
    if (player) {
        undo.push_back([previous = InstallPictureWindow()] { SetPictureWindowOpener(previous); });
        undo.push_back([previous = InstallCourseMessage()] { SetCourseMessageShower(previous); });
        undo.push_back([previous = InstallAboutBox()] { TSkForm::ShowAbout = previous; });
    }
    qCDebug(lcShell) << "services installed:" << (player ? "player" : "tests");
}

// The steps run in the body, while State still owns the dialogs object that the first step
// uninstalls.
TScopedPlayerServices::~TScopedPlayerServices() {
    for (auto it = State->Undo.rbegin(); it != State->Undo.rend(); ++it)
        (*it)();
}

std::unique_ptr<TScopedPlayerServices> InstallPlayerServices() {
    return std::make_unique<TScopedPlayerServices>(TServiceSet::Player);
}
