#pragma once
// The bare HTML view control: the viewer with skinned scroll bars in place of its own,
// the loading operations and the editing shortcut (Alt+E).
//
// The bars are shown only when the document is wider (taller) than the viewer and the
// bar is allowed; a shown bar mirrors the viewer's range, position and steps, and moving
// it scrolls the viewer. The viewer fills the control: its page leaves room for the bars
// it needs in its own layout, and the bars are drawn over that room. Loads are
// asynchronous (see html/uHtmlViewer.h); the bars follow when a load finishes.

#include "html/uHtmlViewer.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QScrollBar;

class THtmlEx : public QWidget {
    Q_OBJECT
public:
    explicit THtmlEx(QWidget* parent = nullptr, ICourseFiles* files = nullptr);
    ~THtmlEx() override;

    THtmlViewer* Viewer() const { return FViewer; }
    QScrollBar* HBar() const { return FHBar; }
    QScrollBar* VBar() const { return FVBar; }

    // Raises EInOutError "Не найден файл (HtmlView): " + name; the page shown stays.
    void LoadPage(const QString& nameAndAnchor);
    // The text with the program folder as base.
    void LoadHtmlText(const QString& text);
    // The lines joined as one document, with no base.
    void LoadHtmlLines(const QStringList& lines);
    // The content centred in a full-size table; `align` "" means "center".
    void LoadCentered(const QString& content, const QString& align);
    void SetHBarAllowed(bool allowed);
    void SetVBarAllowed(bool allowed);
    bool HBarAllowed() const { return FHAllowed; }
    bool VBarAllowed() const { return FVAllowed; }
    int GetHScroll() const;
    void SetHScroll(int position);
    void SetDocPosition(int position);
    void SyncScrollBars();
    // Opens the current page in the editor the "EditHtml" setting names, or with the
    // shell's "edit" verb; nothing when running from a CD-ROM.
    void EditCurrentPage();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    virtual void ViewerKey(QKeyEvent* e, bool press);

private:
    void LayoutParts();
    void ShowDueBars();
    QSize BarRoom() const;

    THtmlViewer* FViewer = nullptr;
    QScrollBar* FHBar = nullptr;
    QScrollBar* FVBar = nullptr;
    bool FHAllowed = true;
    bool FVAllowed = true;
    bool Syncing = false;
    // A bar that is to appear waits for the window's next repaint (see SyncScrollBars).
    bool ShowDue = false;
    bool ShowNow = false;
    QPointer<QWidget> ShowWindow;
    QTimer* ShowLater = nullptr;
};

// The registry key and value of the page editor.
inline constexpr char kEditorKey[] = "\\Software\\Brastov\\Orlenta";
inline constexpr char kEditorValue[] = "EditHtml";
