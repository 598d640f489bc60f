// Find in the page: the bar Ctrl+F opens over a test page, its count and steps, match case,
// Escape; the page's form controls are left as they were. And the marks the course search
// puts around whole words.
#include "ViewerTest.h"
#include "html/uFindBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const char kTestPage[] =
    "<html><body><p>Волга впадает в Каспий. Самая длинная река Европы — волга.</p>"
    "<p>ВОЛГА у Волгограда.</p>"
    "<form><input type=radio name=q1 id=a1 checked> Волга <input type=radio name=q1 id=a2> Ока"
    "<input type=checkbox id=c1> <input type=text id=t1 value=\"волга в поле\">"
    "<textarea id=t2>волга в тексте</textarea></form></body></html>";

std::vector<std::tuple<QString, bool, QString>> controlsOf(THtmlViewer* v) {
    std::vector<std::tuple<QString, bool, QString>> out;
    bool done = false;
    v->ReadFormControls([&](const TFormControls& controls) {
        for (const TFormControl& c : controls)
            out.emplace_back(c.Id, c.Checked, c.Text);
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }, 10000));
    return out;
}

} // namespace

class FindBarTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(loaded([&] { viewer()->LoadFromString(QString::fromUtf8(kTestPage)); }));
        // The test's display is its own (tests/support/own-display.sh): no other window
        // takes the activation, and keys go where the focus is, as a user's would.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        viewer()->WebView()->setFocus();
        ASSERT_TRUE(WaitUntil(
            [&] {
                QWidget* f = QApplication::focusWidget();
                return f && (f == viewer()->WebView() || viewer()->WebView()->isAncestorOf(f));
            },
            5000));
    }
    // A key as the keyboard gives it: to the widget with the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no focus: the window is no longer active";
        QTest::keyClick(focus, k, mods);
    }
    // Typing: each character's key press and release with its text (any script).
    static void type(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier,
                              QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
    bool status(THtmlFindBar* bar, const QString& want) {
        return WaitUntil([&] { return bar->Status() == want; }, 10000);
    }
};

TEST_F(FindBarTest, CountsStepsMatchesCaseAndLeavesTheFormAlone) {
    const auto before = controlsOf(viewer());
    ASSERT_EQ(before.size(), 5u);

    key(Qt::Key_F, Qt::ControlModifier);
    THtmlFindBar* bar = THtmlFindBar::Of(viewer(), false);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsOpen());
    EXPECT_EQ(bar->Field()->window()->focusWidget(), bar->Field());
    EXPECT_FALSE(bar->MatchCase()->isChecked());

    // Every spelling of the word, whole or inside another, the fields' text too.
    type(bar->Field(), QStringLiteral("волга"));
    ASSERT_TRUE(WaitUntil([&] { return bar->Matches() >= 4; }, 10000))
        << bar->Status().toStdString();
    const int all = bar->Matches();
    EXPECT_EQ(bar->Status(), QStringLiteral("1 из %1").arg(all));
    // F3 and Enter step on, Shift+F3 back; the last wraps to the first.
    key(Qt::Key_F3);
    EXPECT_TRUE(status(bar, QStringLiteral("2 из %1").arg(all))) << bar->Status().toStdString();
    key(Qt::Key_Return);
    EXPECT_TRUE(status(bar, QStringLiteral("3 из %1").arg(all))) << bar->Status().toStdString();
    key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(status(bar, QStringLiteral("2 из %1").arg(all))) << bar->Status().toStdString();

    // Match case: fewer.
    bar->MatchCase()->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return bar->Matches() > 0 && bar->Matches() < all; }, 10000))
        << bar->Status().toStdString();
    bar->Field()->setText(QStringLiteral("Днепр"));
    EXPECT_TRUE(status(bar, QStringLiteral("Не найдено")));

    // Escape closes the bar; the focus goes back to the page.
    bar->Field()->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(controlsOf(viewer()), before);
}

TEST_F(FindBarTest, SearchMarksWholeWordsOutsideFormFields) {
    const auto before = controlsOf(viewer());
    int marks = -1;
    HighlightWords(viewer(), {QStringLiteral("волга")}, [&](int n) { marks = n; });
    ASSERT_TRUE(WaitUntil([&] { return marks >= 0; }, 10000));
    // "Волга", "волга", "ВОЛГА" in the text and beside the radio button; not "Волгограда",
    // not the text field's or the text area's text.
    EXPECT_EQ(marks, 4);
    EXPECT_EQ(controlsOf(viewer()), before);
    EXPECT_EQ(text().count(QStringLiteral("Волгограда")), 1);
    // Marking again replaces the marks.
    marks = -1;
    HighlightWords(viewer(), {QStringLiteral("Ока")}, [&](int n) { marks = n; });
    ASSERT_TRUE(WaitUntil([&] { return marks >= 0; }, 10000));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(script(QStringLiteral("document.querySelectorAll('mark').length")).toInt(), 1);
}
