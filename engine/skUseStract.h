#pragma once
// The interface description engine of one window: reads the window's description file,
// makes every section's object (parents before children), applies its keys, keeps the
// controls in one list of all and one list per kind, and runs the command strings their
// events raise. The kinds it can make are listed in engine/skKinds.h; the key pass is
// engine/skProperties, the command dispatcher engine/skDispatch, the menus engine/skMenus.
//
// Ownership: the engine owns every control it made (its registry, engine/skRegistry.h,
// deletes them with it) and the skin loader; it does not own the window. Commands that are
// neither built in nor the owner's rows go to `OnAction`, set by the window's owner after
// `Build`; until then they are dropped. What the passes see of it is its window context
// (engine/skWindowContext.h).

#include "controls/skAction.h"
#include "engine/skCommand.h"
#include "engine/skGlobal.h"
#include "engine/skHints.h"
#include "engine/skWindowContext.h"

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

class TSkStract : public TSkWindowContext {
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

    // Whether a window is being built from the description file `file` right now (its
    // building, the window action included, is still on the stack).
    static bool BeingBuilt(const QString& file);

    // --- window chores -------------------------------------------------------------
    void ShowSplash(const QString& text) override;
    void CloseSplash();
    void StepSplashProgress() override;
    void FormSized(int width, int height);
    void FrameResized();
    void FrameMaximizing();
    void ShowMaxButtons(bool maximized);
    void ActivatePage() override;
    void SuspendImageScaling() override;
    void ResumeImageScaling() override;
    void ShowModalWindow(const QString& fileName) override;

    // --- commands ------------------------------------------------------------------
    void RunAction(const RHelpAction& action) override;
    void OnControlClick(QObject* component) override;
    void OnControlKey(QObject* component, int key) override;
    void OnTreeExSelect(QObject* tree, bool selected) override;

    // --- menus, hot keys, hints ----------------------------------------------------
    void BuildPopMenu(TSkPopMenu* menu, const QString& section);
    void BuildHotKeys(const QString& section);
    // The hint of a list-box item too wide for its box: its text, its row (in the box's
    // viewport) and the hint's screen position; false leaves the box's own hint.
    using THint = TListBoxHint;
    static bool ListBoxHint(TSkListBox* box, const QPoint& viewportPos, THint& hint);

    // --- state ---------------------------------------------------------------------
    TSkForm* Window() const override;
    TPakIniFile* Reader() const override { return Ini.get(); }
    TSkSkin* SkinLoader() const override { return Skin.get(); }
    TTeThemeEngine* ThemeEngine() const override;
    QWidget* Page() const;
    QWidget* SplashWindow() const { return Splash; }
    TSkProgressBar* SplashProgress() const { return SplashBar; }

private:
    QWidget* ChildHost(QWidget* container) const;

    QPointer<TSkForm> FWindow;
    std::unique_ptr<TPakIniFile> Ini;
    std::unique_ptr<TSkSkin> Skin;
    QPointer<TTeThemeEngine> Theme; // parented to the window, deleted by the destructor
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
