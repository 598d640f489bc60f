/*
 * Draws a ring around the focused control while the user works by keyboard. An event filter on the
 * application notes whether the last real input was a key or a mouse press and starts a zero-delay
 * timer when input mode, focus or the target's state changes. Update then finds the widget that
 * wants the ring, grabs its surroundings from the parent, picks contrasting colours and lays the
 * ring over it as a sibling. One watcher and one ring serve the whole application, and nothing is
 * drawn until Install has run.
 */
#include "controls/skFocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace {

const char kWantRing[] = "skFocusRing";
const char kRingInset[] = "skFocusRingInset";

// Relative luminance as WCAG defines it, from 0 for black to 1 for white; Contrast relies on this
// range.
double Luminance(const QColor& c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The colour most pixels of `img` inside `inside` and outside `outside` have.
QColor MostCommon(const QImage& img, const QRect& inside, const QRect& outside) {
    QHash<QRgb, int> counts;
    const QRect area = inside.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!outside.contains(x, y))
                ++counts[img.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    // Starts below any count, so an empty area is told apart from a black one: it yields an
    // invalid colour, which Update tests for.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return most < 0 ? QColor() : QColor::fromRgb(best);
}

class TRingWatch : public QObject {
public:
    static QPointer<TRingWatch>& Instance() {
        // The watcher belongs to the application object, and this pointer clears itself when the
        // watcher is deleted.
        static QPointer<TRingWatch> self;
        return self;
    }
    QPointer<QWidget> Target;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Every event of every object passes here: the type decides first.
        switch (e->type()) {
        case QEvent::KeyPress:
            // Only events from the window system count; key presses sent by code do not switch the
            // ring on. The flag check keeps further keys from starting the timer.
            if (e->spontaneous() && !Keyboard) {
                Keyboard = true;
                Later();
            }
            break;
        case QEvent::MouseButtonPress:
            if (e->spontaneous() && Keyboard) {
                Keyboard = false;
                Later();
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            Later();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            // Only the target's own changes matter. The ring has the same parent, so it moves
            // along when an ancestor moves.
            if (o == Target)
                Later();
            break;
        default:
            break;
        }
        // The filter only watches; returning true would swallow the event.
        return false;
    }

private:
    friend bool TSkFocusRing::Install();
    friend void TSkFocusRing::SetInset(QWidget*, const QMargins&);
    explicit TRingWatch(QObject* parent) : QObject(parent) {
        Timer.setSingleShot(true);
        Timer.setInterval(0);
        connect(&Timer, &QTimer::timeout, this, &TRingWatch::Update);
    }
    // The focus settles first: a window's activation moves it in several steps.
    void Later() {
        // A burst of events leads to one Update, run once control is back in the event loop.
        if (!Timer.isActive())
            Timer.start();
    }

    static QWidget* Wanted(QWidget* focus) {
        // The focus may sit in an inner part of a control, so the search climbs to the nearest
        // marked widget and stops at the window.
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            if (w->property(kWantRing).toBool())
                return w;
            if (w->isWindow())
                break;
        }
        return nullptr;
    }

    void Update() {
        QWidget* target = Keyboard ? Wanted(QApplication::focusWidget()) : nullptr;
        // The ring is a child of the target's parent, so a target without one cannot carry it.
        if (target && (!target->isVisible() || !target->parentWidget()))
            target = nullptr;
        Target = target;
        if (!target) {
            if (Ring)
                Ring->hide();
            return;
        }
        QWidget* parent = target->parentWidget();
        if (!Ring) {
            // The ring belongs to the parent widget and can be deleted with it; the QPointer then
            // reads null and a new ring is made here.
            Ring = new TSkFocusRing(parent);
        } else if (Ring->parentWidget() != parent) {
            Ring->hide();
            Ring->setParent(parent);
        }
        // The face and its surroundings as painted, without the ring.
        Ring->hide();
        // The inset shrinks the box where a control's visible face is smaller than its widget.
        const QRect box =
            target->geometry().marginsRemoved(target->property(kRingInset).value<QMargins>());
        // Two pixels more on each side take in the surroundings, cut off at the parent's edge.
        const QRect grabbed = box.adjusted(-2, -2, 2, 2).intersected(parent->rect());
        const QImage img = parent->grab(grabbed).toImage();
        const qreal dpr = img.devicePixelRatio() > 0 ? img.devicePixelRatio() : 1.0;
        auto scaled = [dpr](const QRect& r) {
            return QRect(QPoint(int(r.left() * dpr), int(r.top() * dpr)),
                         QSize(int(r.width() * dpr), int(r.height() * dpr)));
        };
        // From parent coordinates to image pixels: a box at (10, 10) of 80 by 24 is grabbed from
        // (8, 8), so it starts at (2, 2), and at a pixel ratio of 2 it becomes (4, 4) with 160 by
        // 48.
        const QRect inImg = scaled(box.translated(-grabbed.topLeft()));
        // The face is sampled inside this band, so the control's border does not count. In a small
        // box nothing may be left, and the whole box is sampled instead.
        const int band = int((TSkFocusRing::kWidth + 1) * dpr);
        QColor face = MostCommon(img, inImg.adjusted(band, band, -band, -band), QRect());
        QColor around = MostCommon(img, img.rect(), inImg);
        if (!face.isValid())
            face = MostCommon(img, inImg, QRect());
        // A target that fills its parent has no surroundings to sample.
        if (!around.isValid())
            around = face;
        QColor outer, inner;
        TSkFocusRing::PickColors(face, around, &outer, &inner);
        Ring->SetColors(outer, inner);
        Ring->setGeometry(box);
        Ring->raise();
        Ring->show();
    }

    bool Keyboard = false;
    QPointer<TSkFocusRing> Ring;
    QTimer Timer;
};

} // namespace

TSkFocusRing::TSkFocusRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TSkFocusRing::SetColors(const QColor& outer, const QColor& inner) {
    FOuter = outer;
    FInner = inner;
    update();
}

void TSkFocusRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    for (int i = 0; i < kWidth; ++i) {
        p.setPen(i < kOuter ? FOuter : FInner);
        p.setBrush(Qt::NoBrush);
        // An outline one pixel wide reaches one pixel past the rectangle's width and height, hence
        // the extra -1. Each round moves one pixel inwards, from the outer colour to the inner.
        p.drawRect(r.adjusted(i, i, -i - 1, -i - 1));
    }
}

bool TSkFocusRing::Install() {
    QPointer<TRingWatch>& self = TRingWatch::Instance();
    if (self || !qApp)
        return false;
    self = new TRingWatch(qApp);
    qApp->installEventFilter(self);
    return true;
}

void TSkFocusRing::Remove() {
    // Deleting null does nothing. A deleted watcher leaves the application's filter list and
    // clears the pointer, so Install can run again.
    delete TRingWatch::Instance().data();
}

void TSkFocusRing::Want(QWidget* w) {
    if (w)
        w->setProperty(kWantRing, true);
}

void TSkFocusRing::SetInset(QWidget* w, const QMargins& inset) {
    // Setting the same inset again costs no new grab.
    if (!w || w->property(kRingInset).value<QMargins>() == inset)
        return;
    w->setProperty(kRingInset, QVariant::fromValue(inset));
    if (TRingWatch* watch = TRingWatch::Instance().data(); watch && watch->Target == w)
        watch->Later();
}

QWidget* TSkFocusRing::Target() {
    TRingWatch* watch = TRingWatch::Instance().data();
    return watch ? watch->Target.data() : nullptr;
}

double TSkFocusRing::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Ranges from 1 for equal luminance to 21 for black on white, in either order of arguments.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TSkFocusRing::PickColors(const QColor& face, const QColor& around, QColor* outer,
                              QColor* inner) {
    // The accent first, then black and white: one of these two keeps 4.5:1 with any colour.
    const QColor candidates[] = {QColor(0x0b, 0x4f, 0xc8), QColor(Qt::black), QColor(Qt::white)};
    // One colour for the whole ring needs 3:1 against both sides. With a white face on black the
    // accent reaches about 7.1 against white but just under 3 against black, and black and white
    // each fail on one side. The ring is then split: white outside, black inside.
    for (const QColor& c : candidates)
        if (Contrast(c, face) >= 3.0 && Contrast(c, around) >= 3.0) {
            *outer = *inner = c;
            return;
        }
    auto best = [&](const QColor& against) {
        return Contrast(Qt::black, against) >= Contrast(Qt::white, against) ? QColor(Qt::black)
                                                                            : QColor(Qt::white);
    };
    *outer = best(around);
    *inner = best(face);
}
