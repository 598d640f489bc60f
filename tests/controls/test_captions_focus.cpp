// What a user of the default skin sees on buttons and focusable controls: captions that
// fitted the original's buttons fit, a caption that still does not fit ends in "…" rather
// than being cut at both ends, and the control that has the keyboard focus looks it.
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skFocusRing.h"
#include "controls/skForm.h"
#include "controls/skListBox.h"
#include "controls/skRadioButton.h"
#include "controls/skSpeedButton.h"
#include "controls/skTrackBar.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Window {
    Window() {
        f.resize(600, 400);
        f.CreatePages();
    }
    template <class T> T* Add(int x, int y, int w, int h) {
        auto* c = new T(f.Pages->Page(0));
        TSkControl::Of(c)->SetBounds(x, y, w, h);
        c->show();
        return c;
    }
    void Show() {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    TSkForm f;
};

} // namespace

TEST(Captions, FitTheButtonOrEndInAnEllipsis) {
    Window w;
    struct Case {
        const char* caption;
        int width;
    };
    // Captions and widths of course windows made for the original.
    const Case fit[] = {{"Отменить тест", 104}, {"Пройти заново", 104}, {"Страница 1", 84}};
    std::vector<std::pair<TSkSpeedButton*, TSkButton*>> made;
    int y = 10;
    for (const Case& c : fit) {
        auto* sb = w.Add<TSkSpeedButton>(10, y, c.width, 28);
        sb->setText(QString::fromUtf8(c.caption));
        auto* b = w.Add<TSkButton>(200, y, c.width, 28);
        b->setText(QString::fromUtf8(c.caption));
        made.emplace_back(sb, b);
        y += 36;
    }
    auto* longSb = w.Add<TSkSpeedButton>(10, y, 104, 28);
    longSb->setText(QStringLiteral("Начать тестирование заново"));
    auto* longB = w.Add<TSkButton>(200, y, 104, 28);
    longB->setText(QStringLiteral("Начать тестирование заново"));
    w.Show();
    for (auto [sb, b] : made) {
        EXPECT_EQ(sb->ShownCaption(), sb->text()) << sb->text().toStdString();
        EXPECT_EQ(b->ShownCaption(), b->text()) << b->text().toStdString();
    }
    for (QWidget* l : {static_cast<QWidget*>(longSb), static_cast<QWidget*>(longB)}) {
        const QString shown = l == longSb ? longSb->ShownCaption() : longB->ShownCaption();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Начать"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LT(l->fontMetrics().horizontalAdvance(shown), l->width() - 4);
    }
}

TEST(Focus, TheFocusedControlLooksIt) {
    Window w;
    auto* check = w.Add<TSkCheckBox>(10, 10, 160, 24);
    check->setText(QStringLiteral("Дополнительно"));
    auto* radio = w.Add<TSkRadioButton>(10, 40, 160, 24);
    radio->setText(QStringLiteral("Лёгкий"));
    auto* list = w.Add<TSkListBox>(10, 70, 160, 90);
    list->addItems({"Волга", "Лена"});
    auto* button = w.Add<TSkButton>(10, 170, 120, 30);
    button->setText(QStringLiteral("Закрыть"));
    auto* edit = w.Add<TSkEditBox>(200, 10, 160, 26);
    auto* combo = w.Add<TSkComboBox>(200, 50, 160, 26);
    combo->addItems({"один", "два"});
    auto* track = w.Add<TSkTrackBar>(200, 90, 160, 26);
    auto* away = w.Add<TSkEditBox>(200, 200, 160, 26); // takes the focus from the others
    w.Show();
    QApplication::setActiveWindow(&w.f);
    const QList<QWidget*> focusable = {check, radio, list, button, edit, combo, track};
    for (QWidget* c : focusable) {
        away->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return away->hasFocus(); }, 2000));
        const QImage before = c->grab().toImage();
        c->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->hasFocus(); }, 2000))
            << c->metaObject()->className();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->grab().toImage() != before; }, 2000))
            << c->metaObject()->className() << " looks the same with the focus";
    }
}

// Speed buttons are reached by Tab (a click leaves the focus where it was) and run on Space
// and Return like buttons; a list box runs its action on Return and Space as on a double click.
TEST(Keys, ButtonsAndListsRunOnSpaceAndReturn) {
    Window w;
    auto* speed = w.Add<TSkSpeedButton>(10, 10, 100, 28);
    auto* button = w.Add<TSkButton>(10, 50, 100, 28);
    auto* list = w.Add<TSkListBox>(10, 90, 160, 90);
    list->addItems({"Волга", "Лена"});
    w.Show();
    QApplication::setActiveWindow(&w.f);
    EXPECT_TRUE(speed->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(speed->focusPolicy() & Qt::ClickFocus);
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(speed), static_cast<QAbstractButton*>(button)}) {
        int clicks = 0;
        QObject::connect(b, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        b->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 2000));
        int expected = 0;
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(b, k);
            ++expected;
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == expected; }, 2000))
                << b->metaObject()->className() << " key " << k;
        }
    }
    int runs = 0;
    QObject::connect(list, &TSkListBox::DoubleClicked, [&runs] { ++runs; });
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Up); // moves, runs nothing
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list->currentRow(), 0);
}

// The ring's colours keep 3:1 against the face (inner line) and the surroundings (outer
// line) for light, dark, mid-grey and accent faces on any background.
TEST(Focus, RingColoursKeepTheirContrast) {
    const QColor colours[] = {Qt::white,
                              Qt::black,
                              QColor(0x80, 0x80, 0x80),
                              QColor(0x13, 0x7c, 0x8b),
                              QColor(0x2f, 0x6f, 0xde),
                              QColor(0xe9, 0xed, 0xf3),
                              QColor(0x0b, 0x4f, 0xc8),
                              QColor(0xff, 0xd7, 0x00)};
    for (const QColor& face : colours)
        for (const QColor& around : colours) {
            QColor outer, inner;
            TSkFocusRing::PickColors(face, around, &outer, &inner);
            EXPECT_GE(TSkFocusRing::Contrast(outer, around), 3.0)
                << face.name().toStdString() << " in " << around.name().toStdString();
            EXPECT_GE(TSkFocusRing::Contrast(inner, face), 3.0)
                << face.name().toStdString() << " in " << around.name().toStdString();
        }
    EXPECT_NEAR(TSkFocusRing::Contrast(Qt::black, Qt::white), 21.0, 0.01);
}

// A button with the focus answers Return and Enter as it answers Space: the course's
// message window and "О курсе" close with the key a desktop user presses first.
TEST(Focus, ReturnPressesTheFocusedButton) {
    Window w;
    auto* ok = w.Add<TSkButton>(10, 10, 100, 30);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    w.f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.f));
    w.f.activateWindow();
    ok->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(ok, key);
    EXPECT_EQ(clicks, 3);
}
