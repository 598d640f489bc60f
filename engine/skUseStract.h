#pragma once
// The interface description engine of one window: reads the window's description file,
// makes every section's object (parents before children), applies its keys, keeps the
// controls in one list of all and one list per kind, and runs the command strings their
// events raise. The kinds it can make are listed in engine/skKinds.h; the key pass is
// engine/skProperties, the command dispatcher engine/skDispatch, the menus engine/skMenus.
//
// Ownership: the engine owns every control it made (its destructor deletes them) and the
// skin loader; it does not own the window. Commands that are not built in go to
// `OnAction`, set by the window's owner after `Build`; until then they are dropped.
// Description errors go through `ReportError` (an error box: the file name, a line break,
// the message; while the build is at a line of the file, "file:line: message");
// lookups that may miss switch `ShowErrors` off around themselves.

#include "controls/skAction.h"
#include "engine/skCommand.h"
#include "engine/skGlobal.h"
#include "engine/skHints.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QWidget;
class TPakIniFile;
class TSkButton;
class TSkCheckBox;
class TSkComboBox;
class TSkEditBox;
class TSkForm;
class TSkItem;
class TSkLabel;
class TSkListBox;
class TSkPanel;
class TSkPopMenu;
class TSkProgressBar;
class TSkFlash;
class TSkImage;
class TSkMedia;
class TSkSkin;
class TSkSpeedButton;
class TSkSplitter;
class TSkTrackBar;
class TParentPanel;
class TTeThemeEngine;
struct TNavigationState;

class TSkStract : public QObject {
    Q_OBJECT
public:
    TSkStract(TSkForm* window, const QString& fileName);
    ~TSkStract() override;
    TSkStract(const TSkStract&) = delete;
    TSkStract& operator=(const TSkStract&) = delete;

    // --- building ------------------------------------------------------------------
    void Build();
    // Makes one section's object under `parent`; returns it when it is a container.
    QWidget* MakeObject(QWidget* parent, const QString& section, const QString& type);
    // Applies the section's keys to a control or (type "form") to the window.
    void SetProperty(QObject* control, const QString& section, const QString& type);

    // --- lookups (names without regard to case; first match) -----------------------
    QObject* FindControl(const QString& name);
    QObject* FindOfKind(const QString& name, TKind kind);
    // The typed lookups are templates so that only their callers need the control's class.
    template <class T = TSkButton> T* FindButton(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::Button));
    }
    template <class T = TSkSpeedButton> T* FindSpeedButton(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::SpButton));
    }
    template <class T = TSkPanel> T* FindPanel(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::Panel));
    }
    template <class T = TParentPanel> T* FindParentPanel(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::ParentPanel));
    }
    template <class T = TSkLabel> T* FindLabel(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::Label));
    }
    template <class T = TSkEditBox> T* FindEditBox(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::EditBox));
    }
    template <class T = TSkComboBox> T* FindComboBox(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::ComboBox));
    }
    template <class T = TSkSplitter> T* FindSplitter(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::Split));
    }
    template <class T = TSkTrackBar> T* FindTrackBar(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::TrackBar));
    }
    template <class T = TSkProgressBar> T* FindProgressBar(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::ProgressBar));
    }
    template <class T = TSkFlash> T* FindFlash(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::Flash));
    }
    template <class T = TSkMedia> T* FindMedia(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::Media));
    }
    template <class T = TSkImage> T* FindImage(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::Image));
    }
    QWidget* FindScrollBox(const QString& name);
    template <class T = TSkPopMenu> T* FindPopMenu(const QString& name) {
        return qobject_cast<T*>(FindOfKind(name, TKind::PopMenu));
    }
    // No report on a miss.
    template <class T = TSkComboBox> T* FindComboBoxByCommand(const QString& command) {
        for (QObject* o : KindList(TKind::ComboBox))
            if (auto* c = qobject_cast<T*>(o); c && ActionRuns(c->Action, command))
                return c;
        return nullptr;
    }
    // With `argText` not empty, the action's text after its first "*" must equal it.
    template <class T = TSkSpeedButton>
    T* FindSpeedButtonByCommand(const QString& command, const QString& argText = {}) {
        for (QObject* o : KindList(TKind::SpButton))
            if (auto* b = qobject_cast<T*>(o); b && ActionRuns(b->Action, command, argText))
                return b;
        return nullptr;
    }
    // The action's first command is `command` (without regard to case) and, with `argText`
    // not empty, its text after the first "*" equals `argText`.
    static bool ActionRuns(const QString& action, const QString& command,
                           const QString& argText = {});
    // What the engine made, in creation order; the kind list of one kind.
    std::vector<QObject*> Controls() const;
    std::vector<QObject*> KindList(TKind kind) const;
    TKind KindOf(const QObject* control) const;

    // Whether a window is being built from the description file `file` right now (its
    // building, the window action included, is still on the stack).
    static bool BeingBuilt(const QString& file);

    // --- errors --------------------------------------------------------------------
    void ReportError(const QString& message);
    bool ShowErrors = true;
    // The line of the description the build is at (a section's, a key's); 0 outside.
    int ReportLine = 0;
    // "file:line: " while the build is at a line, else "".
    QString Where() const;
    // Sets ReportLine for its scope.
    struct TReportAt {
        TReportAt(TSkStract& e, int line) : Engine(e), Before(std::exchange(e.ReportLine, line)) {}
        ~TReportAt() { Engine.ReportLine = Before; }
        TSkStract& Engine;
        int Before;
    };

    // --- window chores -------------------------------------------------------------
    void ShowSplash(const QString& text);
    void CloseSplash();
    void StepSplashProgress();
    void FormSized(int width, int height);
    void FrameResized();
    void FrameMaximizing();
    void ShowMaxButtons(bool maximized);
    void ActivatePage();
    void SuspendImageScaling();
    void ResumeImageScaling();

    // --- commands ------------------------------------------------------------------
    void RunAction(const RHelpAction& action);
    void RunCommand(const QString& text);
    void OnControlClick(QObject* component);
    // `key` is the platform's key code: 13 Enter, 32 space.
    void OnControlKey(QObject* component, int key);
    void OnTreeExSelect(QObject* tree, bool selected);

    // --- menus, hot keys, hints ----------------------------------------------------
    void BuildPopMenu(TSkPopMenu* menu, const QString& section);
    void BuildHotKeys(const QString& section);
    // The hint of a list-box item too wide for its box: its text, its row (in the box's
    // viewport) and the hint's screen position; false leaves the box's own hint.
    using THint = TListBoxHint;
    static bool ListBoxHint(TSkListBox* box, const QPoint& viewportPos, THint& hint);

    // The owner's callback for commands that are not built in.
    TActionEvent OnAction;

    // --- state ---------------------------------------------------------------------
    TSkForm* Window() const;
    TPakIniFile* Reader() const { return Ini.get(); }
    TSkSkin* SkinLoader() const { return Skin.get(); }
    TTeThemeEngine* ThemeEngine() const;
    int PageIndex = 0;
    QWidget* Page() const;
    QString FormName; // lower case
    bool SavePosition = false;
    bool SplashAutoClose = true;
    bool ResizeCommand = false;
    QString HelpTopic;
    QString RegistryPath;
    QString FavoriteMenus; // names joined with ";"
    // The favourites, from the first AddFavorite on (engine/skNavigation.h).
    std::unique_ptr<TNavigationState> Navigation;
    QWidget* SplashWindow() const { return Splash; }
    TSkProgressBar* SplashProgress() const { return SplashBar; }
    int SplashStep = 1;

private:
    struct TMade {
        QPointer<QObject> Obj;
        TKind Kind;
    };
    void AddMade(QObject* obj, TKind kind);
    // Positions in All of the objects made under `name` (any case) or renamed to it since,
    // in creation order; a lookup checks each one's present name.
    const std::vector<int>* NamedAs(const QString& name) const;
    QWidget* ChildHost(QWidget* container) const;

    QPointer<TSkForm> FWindow;
    std::unique_ptr<TPakIniFile> Ini;
    std::unique_ptr<TSkSkin> Skin;
    QPointer<TTeThemeEngine> Theme; // parented to the window, deleted by the destructor
    std::vector<TMade> All;
    std::vector<QPointer<QObject>> Lists[KindListCount];
    // Lookups by name and by object without a scan of every control: a window of thousands
    // would otherwise pay for each command that names one.
    QHash<QString, std::vector<int>> NameIndex;   // case-folded name -> positions in All
    QHash<const QObject*, int> MadeIndex;         // object -> its first position in All
    QHash<QString, QPointer<QWidget>> Containers; // by lower-cased name, during Build
    QWidget* Splash = nullptr;
    QLabel* SplashPicture = nullptr;
    TSkProgressBar* SplashBar = nullptr;
    QElapsedTimer SplashPainted; // since the bar was last put on screen
    bool ResizePaintHeld = false;
    bool ConstructionPaintHeld = false;
    void ChainTabOrder();
    void ReleaseConstructionPaint();
};

// A Qt key as the platform's key code (13 Enter, 32 space, 27 Esc; others unchanged).
int PlatformKeyCode(int qtKey);
