// Align, anchors, constraints, placement text, percentage sizes and centring.
#include "controls/skButton.h"
#include "controls/skControl.h"
#include "controls/skPanel.h"
#include "controls/skParentPanel.h"
#include "controls/skSplitter.h"
#include "controls/skWindowValues.h"
#include "util/uErrors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A parent of a given client size, laid out by the control layer.
struct Parent {
    // The parent is a top-level widget owned by the unique_ptr. Children made with plain new are
    // deleted with it, so the tests never free them.
    explicit Parent(int w, int h, bool shown = false) : P(std::make_unique<QWidget>()) {
        TSkControl::Of(P.get())->SetBounds(0, 0, w, h);
        if (shown)
            P->show();
    }
    void Resize(int w, int h) { TSkControl::Of(P.get())->SetBounds(0, 0, w, h); }
    QWidget* get() const { return P.get(); }
    std::unique_ptr<QWidget> P;
};

QWidget* Child(QWidget* parent, QRect r) {
    auto* w = new QWidget(parent);
    TSkControl::Of(w)->SetBounds(r);
    return w;
}

} // namespace

TEST(Layout, AnchorsFollowTheParent) {
    // Qt holds back resize events of hidden widgets until they are shown, so the layout has to
    // work without relying on them.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        Parent p(400, 300, shown);
        const QRect start(100, 50, 80, 40);
        // Two opposite anchors stretch the control by the full growth, the far anchor alone moves
        // it by the full growth, and no anchor on an axis moves it by half. With akTop alone x
        // goes from 100 to 100 + 100 / 2 = 150; with akLeft alone y goes from 50 to 50 + 60 / 2 =
        // 80.
        const struct {
            TAnchors anchors;
            QRect after; // parent grows by 100 x 60
        } cases[] = {
            {akLeft | akTop, QRect(100, 50, 80, 40)},
            {akLeft | akRight | akTop, QRect(100, 50, 180, 40)},
            {akRight | akTop, QRect(200, 50, 80, 40)},
            {akTop, QRect(150, 50, 80, 40)},
            {akLeft | akTop | akBottom, QRect(100, 50, 80, 100)},
            {akLeft | akBottom, QRect(100, 110, 80, 40)},
            {akLeft, QRect(100, 80, 80, 40)},
            {akRight | akBottom, QRect(200, 110, 80, 40)},
        };
        std::vector<QWidget*> kids;
        for (const auto& c : cases) {
            QWidget* w = Child(p.get(), start);
            TSkControl::Of(w)->SetAnchors(c.anchors);
            kids.push_back(w);
        }
        p.Resize(500, 360);
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(kids[i]->geometry(), cases[i].after);
        }
        // Back to the first size: every control is where it started.
        p.Resize(400, 300);
        // Shrinking must undo the growth exactly, the halved moves included, or controls would
        // drift as a window is resized back and forth.
        for (QWidget* w : kids)
            EXPECT_EQ(w->geometry(), start);
    }
}

TEST(Layout, NewControlsAreAnchoredLeftTop) {
    Parent p(200, 200);
    QWidget* w = Child(p.get(), QRect(10, 20, 30, 40));
    EXPECT_EQ(TSkControl::Of(w)->Anchors(), akLeft | akTop);
    p.Resize(300, 300);
    EXPECT_EQ(w->geometry(), QRect(10, 20, 30, 40));
}

TEST(Layout, AlignFillsInOrderTopBottomLeftRightClient) {
    Parent p(400, 300, true);
    // Created in an order that differs from the fill order.
    QWidget* client = Child(p.get(), QRect(0, 0, 10, 10));
    QWidget* right = Child(p.get(), QRect(0, 0, 50, 10));
    QWidget* left = Child(p.get(), QRect(0, 0, 60, 10));
    QWidget* bottom = Child(p.get(), QRect(0, 0, 10, 30));
    QWidget* top = Child(p.get(), QRect(0, 0, 10, 40));
    // Each SetAlign lays the parent out at once, so the controls pass through several placements
    // here; the checks look at the state after the last call.
    TSkControl::Of(client)->SetAlign(TAlign::alClient);
    TSkControl::Of(right)->SetAlign(TAlign::alRight);
    TSkControl::Of(left)->SetAlign(TAlign::alLeft);
    TSkControl::Of(bottom)->SetAlign(TAlign::alBottom);
    TSkControl::Of(top)->SetAlign(TAlign::alTop);
    // Top and bottom take the full width first. Left and right then share the 300 - 40 - 30 = 230
    // rows between them, and the client gets the remaining 400 - 60 - 50 = 290 columns.
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 40));
    EXPECT_EQ(bottom->geometry(), QRect(0, 270, 400, 30));
    EXPECT_EQ(left->geometry(), QRect(0, 40, 60, 230));
    EXPECT_EQ(right->geometry(), QRect(350, 40, 50, 230));
    EXPECT_EQ(client->geometry(), QRect(60, 40, 290, 230));

    p.Resize(500, 400);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 500, 40));
    EXPECT_EQ(bottom->geometry(), QRect(0, 370, 500, 30));
    EXPECT_EQ(client->geometry(), QRect(60, 40, 390, 330));

    // Hidden controls take no space; showing them again gives it back.
    TSkControl::Of(top)->SetVisible(false);
    // With the top control hidden, the left one starts at 0 and is 400 - 30 = 370 high.
    EXPECT_EQ(left->geometry(), QRect(0, 0, 60, 370));
    TSkControl::Of(top)->SetVisible(true);
    EXPECT_EQ(left->geometry(), QRect(0, 40, 60, 330));
}

TEST(Layout, SameKindGoesByPositionThenCreation) {
    Parent p(300, 300);
    QWidget* a = Child(p.get(), QRect(0, 100, 10, 20));
    QWidget* b = Child(p.get(), QRect(0, 0, 10, 30));
    QWidget* c = Child(p.get(), QRect(0, 0, 10, 10)); // same top as b, made later
    // One pass over the three (each SetAlign alone would lay out at once and move them).
    TSkControl::SuspendLayout(p.get());
    // The controls are aligned in creation order, which is not the expected stacking order: a lies
    // at top 100 and so has to come last.
    for (QWidget* w : {a, b, c})
        TSkControl::Of(w)->SetAlign(TAlign::alTop);
    TSkControl::ResumeLayout(p.get());
    // The heights add up downwards: b takes 0 to 30, c starts at 30, and a starts at 30 + 10 = 40.
    EXPECT_EQ(b->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(c->geometry(), QRect(0, 30, 300, 10));
    EXPECT_EQ(a->geometry(), QRect(0, 40, 300, 20));

    // Bottom: the largest bottom edge first.
    QWidget* d = Child(p.get(), QRect(0, 280, 10, 20));
    QWidget* e = Child(p.get(), QRect(0, 200, 10, 15));
    TSkControl::SuspendLayout(p.get());
    // Here e is aligned first although d must end up lowest. The bottom edges decide: 280 + 20 =
    // 300 for d against 200 + 15 = 215 for e, so e sits at 300 - 20 - 15 = 265.
    TSkControl::Of(e)->SetAlign(TAlign::alBottom);
    TSkControl::Of(d)->SetAlign(TAlign::alBottom);
    TSkControl::ResumeLayout(p.get());
    EXPECT_EQ(d->geometry(), QRect(0, 280, 300, 20));
    EXPECT_EQ(e->geometry(), QRect(0, 265, 300, 15));
}

TEST(Layout, CustomAndNoneAreLeftAlone) {
    Parent p(300, 300);
    QWidget* top = Child(p.get(), QRect(0, 0, 10, 50));
    TSkControl::Of(top)->SetAlign(TAlign::alTop);
    // This control overlaps the top-aligned one on purpose: alCustom neither moves it nor makes
    // room for it.
    QWidget* custom = Child(p.get(), QRect(5, 5, 20, 20));
    TSkControl::Of(custom)->SetAlign(TAlign::alCustom);
    p.Resize(400, 400);
    EXPECT_EQ(custom->geometry(), QRect(5, 5, 20, 20));
    // Leaving the align keeps the last aligned placement.
    TSkControl::Of(top)->SetAlign(TAlign::alNone);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 50));
}

TEST(Layout, ConstraintsClampEverySize) {
    Parent p(300, 300);
    QWidget* w = Child(p.get(), QRect(0, 0, 100, 100));
    TSkControl* c = TSkControl::Of(w);
    TSizeConstraints k;
    // MinHeight keeps its default, so the height is limited from above by 120.
    k.MinWidth = 50;
    k.MaxWidth = 150;
    k.MaxHeight = 120;
    c->SetConstraints(k);
    c->SetWidth(10);
    EXPECT_EQ(w->width(), 50);
    c->SetWidth(1000);
    EXPECT_EQ(w->width(), 150);
    c->SetAlign(TAlign::alClient);
    // Filling the parent would give 300 x 300; the limits also hold for sizes that come from the
    // layout.
    EXPECT_EQ(w->geometry(), QRect(0, 0, 150, 120));
    c->SetAlign(TAlign::alNone);
    // Start again from a size inside the limits, so that the anchors record distances of a 100 x
    // 100 control.
    c->SetBounds(0, 0, 100, 100);
    c->SetAnchors(akLeft | akRight | akTop | akBottom);
    p.Resize(600, 600);
    // Anchored on four sides, the control would stretch by 300 to 400 x 400, and the limits cut
    // that back.
    EXPECT_EQ(w->size(), QSize(150, 120));
}

TEST(ApplyAnchorText, Cases) {
    // The four fields are distances to the left, top, right and bottom edge of a 500 x 400 parent,
    // and a star leaves that edge free. Two distances on one axis set the size: 500 - 10 - 10 =
    // 480 wide, or 400 - 7 - 3 = 390 high. One far distance moves the control: 500 - 100 - 0 =
    // 400. The resulting anchors are the edges that had a number.
    const struct {
        const char* text;
        QRect before;
        QRect after;
        TAnchors anchors;
    } cases[] = {
        // Left and right: stretch; the vertical position stays.
        {"10 * 10 *", QRect(0, 33, 100, 20), QRect(10, 33, 480, 20), akLeft | akRight},
        {"* * 0 0", QRect(0, 0, 100, 20), QRect(400, 380, 100, 20), akRight | akBottom},
        {"5 6 * *", QRect(0, 0, 100, 20), QRect(5, 6, 100, 20), akLeft | akTop},
        {"* 7 * 3", QRect(40, 0, 100, 20), QRect(40, 7, 100, 390), akTop | akBottom},
        {"-5 * * *", QRect(0, 9, 100, 20), QRect(-5, 9, 100, 20), akLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Parent p(500, 400);
        auto* b = new TSkButton(p.get());
        TSkControl* ctl = TSkControl::Of(b);
        ctl->SetBounds(c.before);
        ctl->SetAnchors(0); // as the property pass clears them
        ApplyAnchorText(b, QString::fromLatin1(c.text));
        EXPECT_EQ(b->geometry(), c.after);
        EXPECT_EQ(ctl->Anchors(), c.anchors);
    }
}

TEST(ApplyAnchorText, BadFieldsRaise) {
    Parent p(500, 400);
    auto* b = new TSkButton(p.get());
    // A word, a doubled space, a fraction and an empty text all raise: the fields must be whole
    // numbers or stars with single spaces between them.
    for (const char* text : {"x * * *", "10  * * *", "1.5 * * *", ""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ApplyAnchorText(b, QString::fromLatin1(text)), EConvertError);
    }
}

TEST(ApplyAnchorText, PanelsWithoutDistancesCentre) {
    Parent p(500, 400);
    auto* panel = new TSkPanel(p.get());
    TSkControl::Of(panel)->SetBounds(0, 0, 101, 50);
    ApplyAnchorText(panel, QStringLiteral("* 10 * *"));
    // Neither left nor right has a distance, so the panel is centred across; the top distance of
    // 10 rules out centring down.
    EXPECT_TRUE(panel->CenterHorz);
    EXPECT_FALSE(panel->CenterVert);
    // The left edge is (500 - 101) / 2 = 199.5, cut to 199.
    EXPECT_EQ(panel->geometry(), QRect(199, 10, 101, 50));
    // A button is not centred: it keeps its left.
    auto* b = new TSkButton(p.get());
    TSkControl::Of(b)->SetBounds(3, 0, 100, 20);
    ApplyAnchorText(b, QStringLiteral("* * * *"));
    EXPECT_EQ(b->geometry(), QRect(3, 0, 100, 20));
}

TEST(PanelSizing, Percentages) {
    // The parent's width is divided by 100 in whole numbers before it is multiplied: 333 div 100
    // is 3, and 3 * 50 = 150, not 166. A number without a percent sign is taken as pixels.
    const struct {
        int parentWidth;
        const char* text;
        int width;
    } cases[] = {{333, "50%", 150}, {99, "50%", 0}, {800, "30%", 240}, {1000, "120", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Parent p(c.parentWidth, 200);
        auto* panel = new TSkPanel(p.get());
        // The starting width of 77 matches none of the expected widths, so a text that had no
        // effect would show.
        TSkControl::Of(panel)->SetBounds(0, 0, 77, 20);
        panel->SetWidthText(QString::fromLatin1(c.text));
        // 99 div 100 is 0: the width becomes 0 pixels.
        EXPECT_EQ(panel->width(), c.width);
    }
    Parent p(400, 200);
    auto* panel = new TSkPanel(p.get());
    EXPECT_THROW(panel->SetWidthText(QStringLiteral("abc%")), EConvertError);
    EXPECT_THROW(panel->SetHeightText(QStringLiteral("12px")), EConvertError);
    panel->SetHeightText(QStringLiteral("25%"));
    EXPECT_EQ(panel->HeightPercent, 25);
    // The height is taken from the parent's height: 200 div 100 is 2, and 2 * 25 = 50.
    EXPECT_EQ(panel->height(), 50);
}

TEST(PanelSizing, ParentPanelDerivesItsPercentage) {
    Parent page(800, 600);
    auto* pp = new TParentPanel(page.get());
    EXPECT_EQ(pp->size(), QSize(100, 50));
    // The panel becomes 800 div 100 * 30 = 240 wide, from which the percentage is then derived
    // back.
    pp->SetWidthText(QStringLiteral("30%"));
    pp->DerivePercentSize();
    EXPECT_EQ(pp->WidthPercent, 30); // 240 div 8
    pp->ApplyPercentSize();
    EXPECT_EQ(pp->width(), 240);
    // After the user widened it, the percentage follows; a small parent leaves it.
    TSkControl::Of(pp)->SetWidth(400);
    pp->DerivePercentSize();
    // The new percentage is 400 div (800 div 100) = 50.
    EXPECT_EQ(pp->WidthPercent, 50);
    // Now 99 div 100 is 0, which cannot be a divisor, so deriving must leave the old percentage of
    // 50 in place.
    page.Resize(99, 600);
    pp->DerivePercentSize();
    EXPECT_EQ(pp->WidthPercent, 50);
    // A parent without width keeps the panel's width.
    page.Resize(0, 600);
    // Applying 50 percent of a zero width would make the panel vanish, and the page could not
    // restore its former width.
    pp->ApplyPercentSize();
    EXPECT_EQ(pp->width(), 400);
}

TEST(PanelSizing, Recenter) {
    Parent p(501, 300);
    auto* panel = new TSkPanel(p.get());
    TSkControl::Of(panel)->SetBounds(7, 9, 100, 51);
    panel->SetCenterHorz(true);
    // Centring takes effect as soon as the flag is set: (501 - 100) / 2 = 200.5 is cut to 200, and
    // y stays at 9.
    EXPECT_EQ(panel->pos(), QPoint(200, 9));
    panel->SetCenterVert(true);
    // Down the page, (300 - 51) / 2 = 124.5 is cut to 124.
    EXPECT_EQ(panel->pos(), QPoint(200, 124));
    // Wider than its parent: a negative left edge (division toward zero).
    TSkControl::Of(panel)->SetWidth(600);
    panel->Recenter();
    // The value is (501 - 600) / 2 = -49.5. Rounding down instead of toward zero would give -50.
    EXPECT_EQ(panel->x(), -49);
}

TEST(PanelSizing, ToggleVisibleKeepsThePosition) {
    Parent p(500, 300);
    auto* panel = new TSkPanel(p.get());
    TSkControl::Of(panel)->SetBounds(40, 30, 100, 50);
    // Hiding records the position 40, 30, and the toggle that shows the panel again puts it back.
    panel->ToggleVisible();
    EXPECT_FALSE(TSkControl::Of(panel)->Visible());
    // The engine's centring moves it while hidden.
    panel->SetCenterHorz(true);
    panel->ToggleVisible();
    EXPECT_TRUE(TSkControl::Of(panel)->Visible());
    EXPECT_EQ(panel->pos(), QPoint(40, 30));

    auto* splitter = new TSkSplitter(p.get());
    // A new splitter comes aligned, and the layout would then override the bounds set here.
    TSkControl::Of(splitter)->SetAlign(TAlign::alNone);
    TSkControl::Of(splitter)->SetBounds(60, 0, 5, 100);
    splitter->ToggleVisible();
    TSkControl::Of(splitter)->SetLeft(0);
    splitter->ToggleVisible();
    EXPECT_EQ(splitter->x(), 60);

    // A button does not remember where it was.
    auto* b = new TSkButton(p.get());
    TSkControl::Of(b)->SetBounds(10, 10, 50, 20);
    b->ToggleVisible();
    // The button is moved while hidden, as the two controls above were, but the new place must
    // survive the second toggle.
    TSkControl::Of(b)->SetLeft(99);
    b->ToggleVisible();
    EXPECT_TRUE(TSkControl::Of(b)->Visible());
    EXPECT_EQ(b->x(), 99);
}

TEST(Splitter, DraggingResizesTheControlItFollows) {
    Parent p(400, 300, true);
    auto* left = new QWidget(p.get());
    TSkControl::Of(left)->SetBounds(0, 0, 100, 10);
    TSkControl::Of(left)->SetAlign(TAlign::alLeft);
    auto* split = new TSkSplitter(p.get());
    auto* rest = new QWidget(p.get());
    TSkControl::Of(rest)->SetAlign(TAlign::alClient);
    // The splitter was given no align or bounds; it lands to the right of the control that was
    // aligned before it, over the full height.
    EXPECT_EQ(split->geometry(), QRect(100, 0, 5, 300));
    QTest::mousePress(split, Qt::LeftButton, {}, QPoint(2, 10));
    QTest::mouseMove(split, QPoint(52, 10));
    // The splitter moves during the drag, so the release point is worked out from the global
    // pointer position. The local point 52, 10 used again at x 150 would mean 202 in the parent
    // instead of 152.
    QTest::mouseRelease(split, Qt::LeftButton, {}, split->mapFromGlobal(QCursor::pos()));
    EXPECT_EQ(left->width(), 150);
    EXPECT_EQ(split->x(), 150);
    // The pointer went from 2 to 52, so the left control grew by 50. The client control keeps what
    // lies beyond the splitter: 400 - 150 - 5 = 245.
    EXPECT_EQ(rest->geometry(), QRect(155, 0, 245, 300));
}

TEST(Splitter, CursorFollowsTheAlignment) {
    Parent p(400, 300, true);
    auto* split = new TSkSplitter(p.get());
    // The cursor is checked after an enter event, so each call sees the alignment in force at that
    // moment.
    auto enter = [split] {
        QEnterEvent ev(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(split, &ev);
        return split->cursor().shape();
    };
    EXPECT_EQ(enter(), Qt::SplitHCursor);
    TSkControl::Of(split)->SetAlign(TAlign::alTop);
    EXPECT_EQ(enter(), Qt::SplitVCursor);
    SetControlCursor(split, -21); // a cursor key wins
    EXPECT_EQ(enter(), Qt::PointingHandCursor);
}
