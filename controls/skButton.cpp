#include "controls/skButton.h"

#include "controls/skControl.h"
#include "controls/skFocusRing.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TSkButton::TSkButton(QWidget* parent) : QPushButton(parent) {
    TSkControl* c = TSkControl::Of(this);
    c->SetShowHint(true);
    c->SetTransparent(true);
    setFocusPolicy(Qt::StrongFocus);
    TSkFocusRing::Want(this);
    // Return presses the focused button as Space does; Qt does that only inside a QDialog
    // unless asked, and the course's dialogs are skinned windows.
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    c->RefreshSkin();
}

void TSkButton::ToggleVisible() {
    TSkControl* c = TSkControl::Of(this);
    c->SetVisible(!c->Visible());
}

void TSkButton::SetWordWrap(bool v) {
    FWordWrap = v;
    updateGeometry();
    update();
}

void TSkButton::SetTextAlign(Qt::Alignment a) {
    FAlign = a & Qt::AlignHorizontal_Mask;
    update();
}

QSize TSkButton::sizeHint() const {
    QSize s = QPushButton::sizeHint();
    if (FWordWrap && width() > 0) {
        const QRect r = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width() - 16), 10000),
                                                   Qt::TextWordWrap, text());
        s.setHeight(std::max(s.height(), r.height() + 12));
    }
    return s;
}

QString TSkButton::ShownCaption() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    if (FWordWrap)
        return opt.text;
    // The style's frame and padding come off the width; a caption wider than the rest ends
    // in "…" instead of being cut at both ends.
    QStyleOptionButton bare = opt;
    bare.text.clear();
    const int frame =
        style()
            ->sizeFromContents(QStyle::CT_PushButton, &bare, QSize(0, fontMetrics().height()), this)
            .width();
    const int room = width() - frame;
    if (fontMetrics().horizontalAdvance(opt.text) <= room)
        return opt.text;
    return fontMetrics().elidedText(opt.text, Qt::ElideRight, std::max(0, room));
}

void TSkButton::paintEvent(QPaintEvent*) {
    if (!FWordWrap && FAlign == Qt::AlignHCenter) {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text = ShownCaption();
        p.drawControl(QStyle::CE_PushButton, opt);
        return;
    }
    // The bevel comes from the style (and skin); the caption is laid out here, so that it
    // can wrap and align as the description asks.
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QRect area =
        style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(4, 0, -4, 0);
    int flags = int(FAlign) | Qt::AlignVCenter | Qt::TextShowMnemonic;
    QString shown = caption;
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    else if (p.fontMetrics().horizontalAdvance(caption) > area.width())
        shown = p.fontMetrics().elidedText(caption, Qt::ElideRight, std::max(0, area.width()));
    p.setPen(opt.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                               QPalette::ButtonText));
    p.drawText(area, flags, shown);
}
