#pragma once
// The html view that description files create: THtmlEx plus link handling, the action
// prefix and receiver, drag-to-scroll, and a content tree and a title label that follow
// the page shown.
//
// Links arrive with their target as written in the page:
//   "$cmd"            the action "cmd" (prefix*cmd with a prefix) goes to the receiver;
//   "x.swf"           the action "swf*" + the path resolved against the page's folder;
//   "x.jpg|gif|bmp|png[#a]"  the enlarged-picture window opens for the page and the
//                     target (or, without the picture window, the target is the action);
//   "x.htm[l][#a]"    the linked trees follow, and the view follows the link;
//   anything else     the shell opens it (web and mail addresses included).

#include "controls/skAction.h"
#include "controls/skLinkedTree.h"
#include "html/uHTMLEx.h"

#include <QPointer>
#include <functional>

class TSkHtml : public THtmlEx {
    Q_OBJECT
public:
    explicit TSkHtml(QWidget* parent = nullptr, ICourseFiles* files = nullptr);

    // --- the data of the control ---
    QString ActionPrefix;
    std::function<void(const RHelpAction&)> OnAction; // the engine's dispatcher
    bool PictureWindow = true;
    ILinkedTree* LinkedTreeEx = nullptr;
    ILinkedTree* LinkedTree = nullptr;
    // The title label: gets the page title as its "caption" (or text).
    QPointer<QWidget> TitleLabel;
    // Set by the `move` key: the viewer's mouse press drags the window instead.
    std::function<void(QMouseEvent*)> OnWindowDrag;

    void SyncLinkedTree(const QString& pageName);
    QString ShowPicturePage(const QString& baseFile, const QString& picture);
    void SetDragScroll(bool on);
    bool DragScroll() const { return FDragScroll; }
    void OnLinkClick(const QString& target, bool& handled);

    // The history moves of the commands html_back, html_forward and html_go_history.
    void GoBack();
    void GoForward();
    void GoHistory(int index);

private:
    void SendAction(const QString& text);
    void UpdateTitle();
    void MouseDown(QMouseEvent* e);
    void MouseUp(QMouseEvent* e);
    void MouseMove(QMouseEvent* e);

    bool FDragScroll = false;
    bool Dragging = false;
    int DragStartX = 0;
    int DragStartY = 0;
};
