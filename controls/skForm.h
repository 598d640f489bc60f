#pragma once
// The skinned window every window of the program derives from.
//
// A frameless top-level widget with our own frame (TTeForm: caption bar with border icons,
// border, system menu, resize grips, show effects), a client area that holds the notebook
// of pages, a hot key table, window-level shortcuts, context help and a drag handler.
// The form knows nothing of description files: the engine sets the fields and calls the
// operations below.

#include "controls/skAction.h"
#include "controls/skFrame.h"
#include "controls/skHotKey.h"
#include "controls/skNotebook.h"
#include "controls/skSkin.h"
#include "controls/skSkinnedWindow.h"

#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class TSkForm;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// The skin frame of one window.
class TTeForm : public QObject {
    Q_OBJECT
public:
    explicit TTeForm(TSkForm* window);

    TBorderIcons BorderIcons() const { return FIcons; }
    void SetBorderIcons(TBorderIcons icons);
    void AddBorderIcon(TBorderIcon i) { SetBorderIcons(FIcons | i); }
    void RemoveBorderIcon(TBorderIcon i) { SetBorderIcons(FIcons & ~i); }
    // Caption bar and border shown (the form key hide_caption turns both off).
    bool CaptionVisible() const { return FCaptionVisible; }
    void SetCaptionVisible(bool v);
    // Dragging the border may resize the window.
    bool Sizeable() const { return FSizeable; }
    void SetSizeable(bool v);

    // Size constraints of the window (0: no limit).
    int MinWidth() const { return FMinW; }
    int MinHeight() const { return FMinH; }
    int MaxWidth() const { return FMaxW; }
    int MaxHeight() const { return FMaxH; }
    void SetMinWidth(int v);
    void SetMinHeight(int v);
    void SetMaxWidth(int v);
    void SetMaxHeight(int v);

    TWindowState WindowState() const;
    void Minimize();
    void Maximize();
    void Restore();
    void MaximizeOrRestore(); // maximises, or restores a maximised window

    // Painting is held while suspended (nesting); the last resume repaints.
    void SuspendPaint();
    void ResumePaint();
    bool PaintSuspended() const { return Suspend > 0; }

    // Show animation: "fade", "slide" (from above), "slide_left", "slide_right",
    // "slide_up", "slide_down", "zoom"; others show at once.
    bool AnimationEnabled = false;
    int AnimationDuration = 500;
    QString AnimationEffect;
    static QStringList EffectNames();

    // System menu (the caption bar's icon opens it); not owned.
    QMenu* SystemMenu() const { return FSystemMenu; }
    void SetSystemMenu(QMenu* m);
    // Opens the system menu at `globalPos`; without a course menu, the window system's usual
    // commands.
    void ShowSystemMenu(const QPoint& globalPos);

    // Skin of the frame: its own skin file (nullptr: the window's) and skin object.
    TTeThemeLink* ThemeLink() const { return FLink; }
    void SetThemeLink(TTeThemeLink* link);
    QString SkinObject() const { return FSkinObject; }
    void SetSkinObject(const QString& name);

    // Called by the constructor of the window once its parts exist.
    void LoadingFinished();

    // Events: before a maximise or restore (the state is still the old one), and when the
    // window was resized, before its client area and pages follow.
    std::function<void()> OnMaximize;
    std::function<void()> OnResize;

    TTeFrameBar* CaptionBar() const { return Bar; }

private:
    friend class TSkForm;
    void Update();
    TSkForm* Window;
    TTeFrameBar* Bar = nullptr;
    TBorderIcons FIcons = kbiClose | kbiSystemMenu | kbiMinimize | kbiMaximize;
    bool FCaptionVisible = true;
    bool FSizeable = true;
    int FMinW = 0, FMinH = 0, FMaxW = 0, FMaxH = 0;
    int Suspend = 0;
    QPointer<QMenu> FSystemMenu;
    QPointer<TTeThemeLink> FLink;
    QString FSkinObject;
    bool Loaded = false;
};

class TSkForm : public QWidget, public ISkinnedWindow {
    Q_OBJECT
public:
    explicit TSkForm(QWidget* owner = nullptr);
    ~TSkForm() override;

    QString ShowEffect;
    bool EscClose = false;
    bool Moving = false;
    QString DescriptionFile;
    QString FormAction;
    bool HelpButton = false;
    bool DialogMode = false;
    // Action and size slots the engine fills.
    std::function<void(const RHelpAction&)> OnAction;
    std::function<void(int clientWidth, int clientHeight)> OnSized;
    bool Sizeable = false;
    QStringList Constants;
    QMenu* DefaultMenu = nullptr; // owned by the window
    QFont MessageFont;
    QString MaximizedButtons;
    QString NormalButtons;
    TTeNotebook* Pages = nullptr; // made by CreatePages (the engine's Build)
    TSkHotKey HotKeys;
    TTeForm* SkinFrame = nullptr;
    QColor PageColor; // invalid: pages keep the skin's colour
    QString HelpCommand;
    // "О программе…" of every window menu; the program installs the box (name, version,
    // licences). Without one the item is not offered.
    static std::function<void(QWidget* parent)> ShowAbout;

    // The area below the caption bar; the notebook fills it.
    QWidget* ClientArea() const { return Client; }
    int ClientWidth() const;
    int ClientHeight() const;
    // Makes the notebook (once) with one page, aligned to fill the client area.
    TTeNotebook* CreatePages();

    // Drag handler: asks the window system to move the window while the left button is
    // held, when Moving is set and the window is not maximised. True when it asked.
    virtual bool StartDrag(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                           int x, int y);
    // Binds `w`'s left-button presses to StartDrag.
    void BindDrag(QWidget* w);
    void UnbindDrag(QWidget* w);

    void SetSizeable(bool v);
    void SetDialogMode(bool v);
    void SetHelpButton(bool v);
    void AddHotKey(const QString& text);

    // Window-level keys (see FormKeyDown in the .cpp): hot keys by page, Esc, Ctrl+Alt+Q,
    // Ctrl+Alt+E. Called for every key press inside the window before its controls.
    void FormKeyDown(int qtKey, Qt::KeyboardModifiers shift);
    // Context help as the frame's help icon asks for it.
    void ContextHelp();

    // Shows the window modally. The dialog seam may close it at once (tests): then its
    // answer is returned without running the loop.
    int ShowModal();
    int ModalResult = 0;
    void SetModalResult(int r); // ends a modal loop with r

    // Application-wide hint colours (the form keys hint_color and hint_font_color); an
    // invalid colour keeps the skin's. Every skinned window shows them at once.
    static void SetHintColors(const QColor& background, const QColor& text);

    // Ends the program with `code`: after Ctrl+Alt+Q started a new copy, and for the engine's
    // form_close without a result. The default sets ProgramEnding and leaves every running
    // event loop, modal ones too; tests replace it.
    static std::function<void(int code)> ExitProgram;
    // Set by the default ExitProgram: every running dispatch stops at its next command.
    static bool ProgramEnding;

    // The window skin: default skin plus the theme engine's file (see skSkin.h).
    void SetWindowSkinSheet(const QString& sheet) override;
    QString WindowSkinSheet() const { return FSkinSheet; }

    // Window placement helpers the frame uses.
    QRect NormalBounds() const;
    // Keeps the window on the available area of the screen it is on: one larger than the
    // area is shrunk to it (its minimum size lowered as far as needed), and it is moved so
    // that its whole frame, caption bar first, lies inside. A maximised window is left alone.
    void FitToScreen();
    // Brings the frame, client area and pages to the window's current size now, also while
    // the window is hidden (the control layer calls it before it measures a parent).
    void SyncGeometry() override;

signals:
    void Closed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class TTeForm;
    void PlaceGrips();
    void HandleResize();
    QSize PlacedSize;
    void RunShowEffect();
    void ApplyStyle();
    QWidget* Client = nullptr;
    QList<QWidget*> Grips;
    QString FSkinSheet;
    class QEventLoop* ModalLoop = nullptr;
    bool EffectRunning = false;
    void RememberOpener();
    void ReturnFocus();
    QPointer<QWidget> Opener; // had the focus when the window was shown
};
