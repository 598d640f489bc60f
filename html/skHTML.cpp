#include "html/skHTML.h"

#include "archive/gPackPaths.h"
#include "html/uCourseFolders.h"
#include "html/uLinkRules.h"
#include "html/uPictureWindow.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uShell.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QVariant>

TSkHtml::TSkHtml(QWidget* parent, ICourseFiles* files) : THtmlEx(parent, files) {
    Viewer()->SetDefBackground(Qt::white);
    Viewer()->SetHistoryMaxCount(20);
    Viewer()->OnHotSpotClick = [this](const QString& t, bool& handled) { OnLinkClick(t, handled); };
    connect(Viewer(), &THtmlViewer::HistoryChanged, this, &TSkHtml::UpdateTitle);
    Viewer()->OnMouseDown = [this](QMouseEvent* e) { MouseDown(e); };
    Viewer()->OnMouseUp = [this](QMouseEvent* e) { MouseUp(e); };
    Viewer()->OnMouseMove = [this](QMouseEvent* e) { MouseMove(e); };
}

void TSkHtml::SendAction(const QString& text) {
    if (!OnAction)
        return;
    RHelpAction a;
    a.Command = text;
    const QPoint p = QCursor::pos();
    a.X = p.x();
    a.Y = p.y();
    a.Sender = this;
    OnAction(a);
}

void TSkHtml::OnLinkClick(const QString& target, bool& handled) {
    handled = false;
    const linkrules::RLinkTarget t = linkrules::ClassifyLink(target);
    switch (t.Kind) {
    case linkrules::TLinkKind::Command:
        SendAction(linkrules::PrefixedAction(ActionPrefix, target.mid(1)));
        return;
    case linkrules::TLinkKind::Flash:
        SendAction(QStringLiteral("swf*") +
                   ExpandRelativePath(target, linkrules::ExtractFilePath(Viewer()->CurrentFile())));
        return;
    case linkrules::TLinkKind::Picture:
        handled = true;
        if (PictureWindow) {
            // A picture that is not there, or not the course's, opens no empty window.
            const QString path =
                ExpandRelativePath(t.File, linkrules::ExtractFilePath(Viewer()->CurrentFile()));
            if (!coursefolders::Inside(path) || !PackFileExists(path)) {
                dialogs::ShowError(QStringLiteral("Не найден файл \r\n") + target);
                return;
            }
            ShowPictureWindow(Viewer()->CurrentFile(), target);
        } else {
            SendAction(linkrules::PrefixedAction(ActionPrefix, target));
        }
        return;
    case linkrules::TLinkKind::Page:
        SyncLinkedTree(t.File);
        return;
    case linkrules::TLinkKind::Shell:
        ShellOpen(target, QString(), QStringLiteral("open"));
        return;
    }
}

// Trees name pages relative to the program folder. The name is taken the way loading takes
// it (against the page shown, else the program folder), not against the process's working
// folder, which need not be the program's: so a link followed, a page loaded by a command
// and a history move all find their item.
void TSkHtml::SyncLinkedTree(const QString& pageName) {
    ILinkedTree* tree = LinkedTreeEx ? LinkedTreeEx : LinkedTree;
    if (!tree)
        return;
    const QString file = pageName.section(u'#', 0, 0);
    QString name = ExpandRelativePath(file, linkrules::ExtractFilePath(Viewer()->CurrentFile()));
    if (!PackFileExists(name))
        name = ExpandRelativePath(file, AppDir());
    name = StripProgramDir(name);
    if (!AnsiSameText(tree->SelectedPageName(), name))
        tree->SelectPageName(name);
}

QString TSkHtml::ShowPicturePage(const QString& baseFile, const QString& picture) {
    const QString path = ExpandRelativePath(picture, linkrules::ExtractFilePath(baseFile));
    Viewer()->LoadFromString(QStringLiteral("<img src=\"") + path + QStringLiteral("\">"), {});
    SyncScrollBars();
    return path;
}

void TSkHtml::SetDragScroll(bool on) {
    FDragScroll = on;
    Viewer()->SetNoSelect(on);
}

void TSkHtml::GoBack() {
    // Over a generated document (a test page, a picture page) back is the page it covers.
    const bool covered =
        Viewer()->CurrentFile().isEmpty() && Viewer()->History().IsValid(Viewer()->HistoryIndex());
    const int i = Viewer()->HistoryIndex() + (covered ? 0 : 1);
    if (Viewer()->History().IsValid(i))
        Viewer()->SetHistoryIndex(i);
}

void TSkHtml::GoForward() {
    const int i = Viewer()->HistoryIndex() - 1;
    if (Viewer()->History().IsValid(i))
        Viewer()->SetHistoryIndex(i);
}

void TSkHtml::GoHistory(int index) {
    Viewer()->SetHistoryIndex(index);
}

void TSkHtml::UpdateTitle() {
    if (TitleLabel) {
        const QString title = Viewer()->HistoryTitle(Viewer()->HistoryIndex());
        if (TitleLabel->metaObject()->indexOfProperty("caption") >= 0)
            TitleLabel->setProperty("caption", title);
        else if (auto* l = qobject_cast<QLabel*>(TitleLabel.data()))
            l->setText(title);
        else
            TitleLabel->setWindowTitle(title);
    }
    SyncScrollBars();
}

void TSkHtml::MouseDown(QMouseEvent* e) {
    if (OnWindowDrag) {
        OnWindowDrag(e);
        return;
    }
    if (!FDragScroll)
        return;
    DragStartX = int(e->position().x());
    DragStartY = int(e->position().y());
    Dragging = true;
}

void TSkHtml::MouseUp(QMouseEvent*) {
    Dragging = false;
}

void TSkHtml::MouseMove(QMouseEvent* e) {
    if (!FDragScroll || !Dragging)
        return;
    // C++ division truncates toward zero, as the steps should.
    const int dx = (DragStartX - int(e->position().x())) / 10;
    const int dy = (DragStartY - int(e->position().y())) / 10;
    Viewer()->SetScroll(Viewer()->HScrollPos() + dx, Viewer()->VScrollPos() + dy);
    SyncScrollBars();
}
