/*
 * Steps through a strip of thumbnails and sends the picked item's command. Link clicks, arrow keys
 * and linked buttons all end in StripAction, which asks FStrip for the full command and hands it
 * to Send. FStrip holds the items and the current index, while FView only displays the page made
 * from them, so a changed index shows after the next render. SelectIndex and SelectItem move the
 * frame without sending anything.
 */
#include "html/skListImg.h"

#include "archive/gPack.h"
#include "controls/skControl.h"
#include "controls/skWindowValues.h"
#include "html/skHTML.h"

#include <QAbstractButton>
#include <QCursor>
#include <QKeyEvent>
#include <QToolTip>
#include <QWebEngineView>

namespace {

// The course's zoom-in cursor, registered under this number by the engine.
constexpr int kZoomInCursor = 141;

} // namespace

TListImg::TListImg(QWidget* parent) : QWidget(parent) {
    FView = new TSkHtml(this);
    FView->PictureWindow = false;
    FView->OnAction = [this](const RHelpAction& a) { StripAction(a); };
    THtmlViewer* v = FView->Viewer();
    v->OnHotSpotClick = [this](const QString& target, bool& handled) {
        // Marked as handled because the strip answers the link itself. The "$" is cut off before
        // the strip sees the target: "$next" arrives in StripAction as "next".
        handled = true;
        RHelpAction a;
        a.Command = target.startsWith(u'$') ? target.mid(1) : target;
        a.Sender = this;
        StripAction(a);
    };
    v->OnHotSpotCovered = [this](const QString& target) { StripHover(target); };
    // OnKey holds a single function, so the view's own handler is saved and called first;
    // assigning without it would lose that handling.
    auto viewKey = v->OnKey;
    v->OnKey = [this, viewKey](QKeyEvent* e, bool press) {
        if (viewKey)
            viewKey(e, press);
        if (!press)
            return;
        if (e->key() == Qt::Key_Right)
            StripKey(39);
        else if (e->key() == Qt::Key_Left)
            StripKey(37);
        else
            FocusView();
    };
    v->SetNoSelect(true);
    FView->SetHBarAllowed(true);
    FView->SetVBarAllowed(false);
    FView->setGeometry(rect());
}

void TListImg::resizeEvent(QResizeEvent*) {
    FView->setGeometry(rect());
}

void TListImg::SetScroll(bool on) {
    FScroll = on;
    FView->SetHBarAllowed(on);
}

void TListImg::SetBackground(const QColor& c) {
    FView->Viewer()->SetDefBackground(c);
}

void TListImg::SetNextButton(QAbstractButton* b) {
    // Cuts the old button's connections to this strip, so a replaced button no longer steps it and
    // setting the same button twice does not step twice per click.
    if (FNext)
        disconnect(FNext, nullptr, this, nullptr);
    FNext = b;
    if (b)
        connect(b, &QAbstractButton::clicked, this, [this] { StripKey(39); });
    UpdateArrowButtons();
}

void TListImg::SetPrevButton(QAbstractButton* b) {
    if (FPrev)
        disconnect(FPrev, nullptr, this, nullptr);
    FPrev = b;
    if (b)
        connect(b, &QAbstractButton::clicked, this, [this] { StripKey(37); });
    UpdateArrowButtons();
}

// A list without items empties the strip's page too, so no thumbnail of the old list stays
// on show without answering.
void TListImg::LoadStrip(const QString& name) {
    const bool had = FStrip.Count() > 0;
    FStrip.SetItems(LoadPackStrings(name));
    if (had && FStrip.Count() == 0)
        FView->LoadHtmlText(QString());
    RenderStrip();
}

void TListImg::RenderStrip() {
    const QStringList lines = FStrip.PageLines();
    if (!lines.isEmpty())
        FView->LoadHtmlText(lines.join(QStringLiteral("\r\n")));
}

void TListImg::Refresh() {
    // Read before the page is loaded again and put back last, so picking an item does not throw
    // the user back to the left end.
    const int x = FView->GetHScroll();
    RenderStrip();
    UpdateArrowButtons();
    FView->SetHScroll(x);
}

void TListImg::SelectIndex(int index) {
    if (index < 0 || index >= FStrip.Count())
        return;
    FStrip.SelectIndex(index);
    Refresh();
}

void TListImg::SelectItem(const QString& name) {
    if (FStrip.Count() == 0)
        return;
    FStrip.SelectItem(name);
    Refresh();
}

void TListImg::UpdateArrowButtons() {
    if (FPrev)
        FPrev->setEnabled(FStrip.CanGoPrev());
    if (FNext)
        FNext->setEnabled(FStrip.CanGoNext());
}

void TListImg::Send(const QString& command) {
    RHelpAction a;
    a.Command = command;
    a.Sender = this;
    QWidget* v = FView->Viewer();
    // The viewer takes no input while the command runs, so a second click cannot start another one
    // inside it. The new frame is drawn before the receiver is called.
    v->setEnabled(false);
    // The strip's own receiver may close the window; the strip is looked at only if it stays.
    QPointer<TListImg> self(this);
    Refresh();
    if (OnAction)
        OnAction(a);
    if (!self)
        return;
    v->setEnabled(true);
    FocusView();
}

void TListImg::StripAction(const RHelpAction& action) {
    if (FStrip.Count() == 0)
        return;
    Send(FStrip.Action(action.Command));
}

void TListImg::StripKey(int key) {
    if (key == 39 || key == 37) {
        // From index 2, key 39 asks for 3 and key 37 for 1. The name is read back from FStrip
        // afterwards, so the command goes out for the item the strip settled on.
        FStrip.SelectIndex(FStrip.CurrentIndex() + (key == 39 ? 1 : -1));
        RHelpAction a;
        a.Command = FStrip.CurrentName();
        StripAction(a);
        return;
    }
    FocusView();
}

void TListImg::FocusView() {
    if (FView->Viewer()->isVisible())
        FView->Viewer()->setFocus();
}

void TListImg::StripHover(const QString& target) {
    QWidget* surface = FView->Viewer()->WebView()->focusProxy();
    if (!target.isEmpty()) {
        if (surface)
            surface->setCursor(CursorFromNumber(kZoomInCursor));
        SkCtl(FView)->SetHint(FStrip.HintFor(target));
        SkCtl(FView)->SetShowHint(true);
        if (!FStrip.HintFor(target).isEmpty() && FView->isVisible())
            QToolTip::showText(QCursor::pos(), FStrip.HintFor(target), FView);
    } else {
        if (surface)
            surface->unsetCursor();
        SkCtl(FView)->SetHint(QString());
        SkCtl(FView)->SetShowHint(false);
        QToolTip::hideText();
    }
}
