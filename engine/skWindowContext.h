#pragma once
// The window the engine's passes act on: its registry of controls, its description file,
// skin and theme, the settings its form section gave, its error reports and the few
// things only the engine that built it can do (run an action, show its splash, build
// another window). The property pass, the dispatcher, the menus, the navigation and every
// kind take this, not the engine (engine/skUseStract.h): each compiles and is tested
// against a window of its own.
//
// Description errors go through `ReportError` (an error box: the file name, a line break,
// the message; while the build is at a line of the file, "file:line: message"); lookups
// that may miss switch `ShowErrors` off around themselves.

#include "controls/skAction.h"
#include "engine/skCommand.h"
#include "engine/skFavorites.h"
#include "engine/skFormat.h"
#include "engine/skRegistry.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
class TPakIniFile;
class TSkForm;
class TSkSkin;
class TTeThemeEngine;

// The favourites of one window, from its first AddFavorite to its end (engine/skNavigation.h).
struct TNavigationState {
    favorites::TFavoriteList Favorites;
    QSet<QString> ReportedMenus; // menus without glob_action, reported once
};

// A command its owner runs: the main window, the preview, the sound and picture windows
// add theirs to the window they own. The names are the format table's rows of that owner
// (engine/skFormat.h); the call gets the command as the dispatcher parsed it.
class TSkWindowContext;
// One built-in command being run: the window, the action it came with, the parsed command
// and its first two arguments.
struct TCommandCall {
    TSkWindowContext& Engine;
    const RHelpAction& Action;
    const RCommand& Command;
    QString A0, A1;
};

using TOwnerRun = std::function<void(TCommandCall&)>;
struct TOwnerCommand {
    const char* Name; // lower case, a row of the owner's in the format table
    TOwnerRun Run;
};

// A Qt key as the platform's key code (13 Enter, 32 space, 27 Esc; others unchanged), the
// code OnControlKey takes.
int PlatformKeyCode(int qtKey);

class TSkWindowContext : public QObject {
public:
    TSkWindowContext();
    ~TSkWindowContext() override;

    TSkRegistry& Registry() { return FRegistry; }
    const TSkRegistry& Registry() const { return FRegistry; }

    // --- the window and what it was built from -------------------------------------
    virtual TSkForm* Window() const = 0;
    virtual TPakIniFile* Reader() const = 0;
    virtual TSkSkin* SkinLoader() const = 0;
    virtual TTeThemeEngine* ThemeEngine() const = 0;

    // --- what the engine that built the window does ---------------------------------
    virtual void RunAction(const RHelpAction& action) = 0;
    void RunCommand(const QString& text);
    virtual void OnControlClick(QObject* component) = 0;
    // `key` is the platform's key code: 13 Enter, 32 space (PlatformKeyCode below).
    virtual void OnControlKey(QObject* component, int key) = 0;
    virtual void OnTreeExSelect(QObject* tree, bool selected) = 0;
    virtual void ShowSplash(const QString& text) = 0;
    virtual void StepSplashProgress() = 0;
    virtual void SuspendImageScaling() = 0;
    virtual void ResumeImageScaling() = 0;
    virtual void ActivatePage() = 0;
    // Builds the window of `fileName` over this one and shows it modally.
    virtual void ShowModalWindow(const QString& fileName) = 0;

    // --- commands the owner runs ---------------------------------------------------
    // Replaces the owner's rows. A row whose name the format table does not give `owner`
    // is left out with a warning. The first command of an action that is neither built in
    // nor a row goes to `other` (its Action holding the command and the rest of the
    // string), or, without it, to OnAction. Either way the owner gets the rest of the
    // string: the engine runs nothing after it.
    void SetOwnerCommands(format::TOwner owner, std::vector<TOwnerCommand> rows,
                          TOwnerRun other = {});
    const TOwnerCommand* OwnerCommand(const QString& name) const;
    const TOwnerRun& OtherCommand() const { return OwnerOther; }
    // The names of the owner's rows, in order.
    QStringList OwnerCommandNames() const;
    TActionEvent OnAction;

    // --- errors --------------------------------------------------------------------
    void ReportError(const QString& message);
    bool ShowErrors = true;
    // The line of the description the build is at (a section's, a key's); 0 outside.
    int ReportLine = 0;
    // "file:line: " while the build is at a line, else "".
    QString Where() const;
    // Sets ReportLine for its scope.
    struct TReportAt {
        TReportAt(TSkWindowContext& e, int line)
            : Engine(e), Before(std::exchange(e.ReportLine, line)) {}
        ~TReportAt() { Engine.ReportLine = Before; }
        TSkWindowContext& Engine;
        int Before;
    };

    // --- what the form section set -------------------------------------------------
    int PageIndex = 0;
    QString FormName; // lower case
    bool SavePosition = false;
    bool SplashAutoClose = true;
    bool ResizeCommand = false;
    QString HelpTopic;
    QString RegistryPath;
    QString FavoriteMenus; // names joined with ";"
    // The favourites, from the first AddFavorite on (engine/skNavigation.h).
    std::unique_ptr<TNavigationState> Navigation;
    int SplashStep = 1;

private:
    TSkRegistry FRegistry;
    std::vector<TOwnerCommand> OwnerRows;
    TOwnerRun OwnerOther;
};
