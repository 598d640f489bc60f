/*
 * Draws one bar strip from a cached set of rectangles. The layout fields and SetBarValue only
 * store what they are given; the rectangles follow when Relayout runs, through UpdateBar or a
 * resize, and paintEvent draws from the layout it finds. Code that changes several of them can
 * therefore finish with a single UpdateBar call.
 */
#include "controls/uPoloska.h"

#include <QPainter>
#include <QResizeEvent>

TFontSpec DefaultDiagramFont() {
    TFontSpec f;
    f.font.setFamily(QStringLiteral("Verdana"));
    f.color = Qt::white;
    return f;
}

TPoloska::TPoloska(QWidget* parent)
    : QWidget(parent), OwnCaptionFont(DefaultDiagramFont()), OwnNumberFont(DefaultDiagramFont()) {
    // Qt does not erase the background of an opaque-painting widget, so paintEvent has to fill the
    // whole rectangle before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetBackColor(QColor(0x80, 0x80, 0x80)); // the platform's grey
    resize(150, 20);
    // A widget not yet shown gets its resize event only on showing, so the first layout is
    // computed here.
    Relayout(width(), height());
}

void TPoloska::SetFonts(const TFontSpec* caption, const TFontSpec* number) {
    FCaptionFont = caption ? caption : &OwnCaptionFont;
    FNumberFont = number ? number : &OwnNumberFont;
    update();
}

QColor TPoloska::BackColor() const {
    return palette().color(QPalette::Window);
}

void TPoloska::SetBackColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void TPoloska::Relayout(int width, int height) {
    Layout = PoloskaLayout(width, height, Margin, StripHeight, MaxValue, FValue);
}

void TPoloska::UpdateBar() {
    Relayout(width(), height());
    repaint();
}

void TPoloska::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BackColor());
    if (FValue != 0)
        p.fillRect(Layout.Bar.ToRect(), BarColor);
    p.fillRect(Layout.Strip.ToRect(), StripColor);
    const QRect text = Layout.Text.ToRect();
    p.setFont(FCaptionFont->font);
    p.setPen(FCaptionFont->color);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Caption);
    FValueText = DiagramValueText(FValue);
    p.setFont(FNumberFont->font);
    p.setPen(FNumberFont->color);
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, FValueText);
}

void TPoloska::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout(e->size().width(), e->size().height());
}
