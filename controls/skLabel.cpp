#include "controls/skLabel.h"

#include "controls/skControl.h"
#include "util/uValues.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

TSkLabel::TSkLabel(QWidget* parent) : QLabel(parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setTextFormat(Qt::PlainText);
    // A caption starts at the label's top-left corner, also when it wraps in a tall label.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TSkLabel::SetFullCaption(const QString& c) {
    FullCaption = c;
    FitCaption();
}

void TSkLabel::SetCutLength(bool v) {
    CutLength = v;
    FitCaption();
}

void TSkLabel::FitCaption() {
    if (FullCaption.isEmpty() || !CutLength) {
        setText(FullCaption);
        return;
    }
    const QFontMetrics fm(font());
    const int limit = width();
    if (fm.horizontalAdvance(FullCaption) <= limit) {
        setText(FullCaption);
        return;
    }
    const QString dots = QStringLiteral("...");
    QString work = FullCaption;
    int measured = 0;
    do {
        // Drop the last word (a text without an inner space becomes empty).
        CutLastToken(work, QStringLiteral(" "));
        measured = fm.horizontalAdvance(work + dots);
    } while (measured > limit && !work.isEmpty());
    if (measured <= limit)
        setText(work + dots);
}

void TSkLabel::SetUrlStyle(bool v) {
    FUrl = v;
    QFont f = font();
    f.setUnderline(v);
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    setFont(f);
    TSkControl* c = TSkControl::Of(this);
    // The system's window-text colour, not this label's own (a font key may have changed it).
    c->SetFontColor(v ? QColor(Qt::blue) : QApplication::palette(this).color(QPalette::WindowText));
    if (v)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TSkLabel::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    // A skin object's font may arrive after the caption was fitted.
    if (e->type() == QEvent::FontChange)
        FitCaption();
}

void TSkLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    FitCaption();
}

void TSkLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Clicked();
}
