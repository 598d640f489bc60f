// The view's own behaviour around the page: form controls, drag-to-scroll, the editing
// shortcut, linked trees, centred content, the clipboard.
#include "ViewerTest.h"

#include "html/uTestForms.h"
#include "support/DialogRecorder.h"
#include "util/uSettings.h"
#include "util/uShell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// A tree that follows the view's pages, remembering what it was asked.
class FakeTree : public ILinkedTree {
public:
    QString SelectedPageName() const override { return selected; }
    // The name is looked up without regard to case but kept in the spelling asked for. A name that
    // isn't in pages clears the selection, and every call is recorded either way.
    void SelectPageName(const QString& name) override {
        asked << name;
        selected = pages.contains(name, Qt::CaseInsensitive) ? name : QString();
    }
    QStringList pages;
    QString selected;
    QStringList asked;
};

} // namespace

TEST_F(ViewerTest, FormControlsAreReadAndFilledInPageOrder) {
    // Positions 0 and 1 are the radio buttons, 2 the checkbox, 3 the list, 4 the text field and 5
    // the text area. The form itself takes no position. need, testtype and separ are the course's
    // own attributes, not HTML's.
    course.disk(QStringLiteral("test.htm"),
                cp("<form><input type=radio name=q1 id=a value=1 need=1 testtype=radio>"
                   "<input type=radio name=q1 id=b value=2>"
                   "<input type=checkbox name=q2 checked separ=';'>"
                   "<select name=q3><option>один<option selected>два<option>три</select>"
                   "<input type=text name=q4 value='Москва'><textarea name=q5>Волга</textarea>"
                   "</form>"));
    ASSERT_TRUE(loadPage(QStringLiteral("test.htm")));
    TFormControls read;
    bool done = false;
    // The answer comes through a callback, so the values may be looked at only after done is set;
    // it has to be reset before each further request.
    viewer()->ReadFormControls([&](const TFormControls& c) {
        read = c;
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[0].Type, QStringLiteral("radio"));
    EXPECT_EQ(read[0].Id, QStringLiteral("a"));
    EXPECT_EQ(read[0].Need, QStringLiteral("1"));
    EXPECT_EQ(read[0].TestType, QStringLiteral("radio"));
    EXPECT_FALSE(read[0].Checked);
    EXPECT_EQ(read[1].Value, QStringLiteral("2"));
    EXPECT_TRUE(read[2].Checked);
    EXPECT_EQ(read[2].Separ, QStringLiteral(";"));
    EXPECT_EQ(read[3].Type, QStringLiteral("select"));
    EXPECT_EQ(read[3].Options, (QStringList{"один", "два", "три"}));
    // Selected holds positions counted from 0: the second option is 1.
    EXPECT_EQ(read[3].Selected, QList<int>{1});
    EXPECT_EQ(read[4].Text, QStringLiteral("Москва"));
    EXPECT_EQ(read[5].Type, QStringLiteral("textarea"));
    EXPECT_EQ(read[5].kind, TFormControl::Kind::Text); // a text field to the tutor
    EXPECT_EQ(read[5].Text, QStringLiteral("Волга"));
    EXPECT_EQ(read[5].Value, QStringLiteral("Волга"));

    // Filling goes by position, so the list starts as a copy of what was read and only the tested
    // entries change.
    TFormControls fill = read;
    fill[1].Checked = true;
    fill[2].Checked = false;
    // Position 2 is the third option, which replaces the second one rather than joining it.
    fill[3].Selected = {2};
    fill[4].Text = QStringLiteral("Казань");
    done = false;
    viewer()->FillFormControls(fill, [&] { done = true; });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    done = false;
    // Read again from the page, so the checks below see what the page holds and not the list that
    // was passed in.
    viewer()->ReadFormControls([&](const TFormControls& c) {
        read = c;
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_TRUE(read[1].Checked);
    // Both buttons share the name q1, so checking b leaves a unchecked.
    EXPECT_FALSE(read[0].Checked);
    EXPECT_FALSE(read[2].Checked);
    EXPECT_EQ(read[3].Selected, QList<int>{2});
    EXPECT_EQ(read[4].Text, QStringLiteral("Казань"));
}

// Selection off holds in every new document, over a page's own rule, until it is turned
// back on, which lifts it from the shown page at once.
TEST_F(ViewerTest, SelectionOffHoldsInEveryNewDocumentUntilTurnedBackOn) {
    course.disk(QStringLiteral("a.htm"), "<body><p id='p'>a</p></body>");
    // The inline style is the strongest rule a page would normally have, and selection off has to
    // win over it too.
    course.disk(QStringLiteral("b.htm"), "<body><p id='p' style='user-select:text'>b</p></body>");
    // Asks for the computed style, which shows the rule that won and not just what the page wrote.
    auto userSelect = [&] {
        return script(QStringLiteral("getComputedStyle(document.getElementById('p')).userSelect"))
            .toString();
    };
    viewer()->SetNoSelect(true);
    for (const char* page : {"a.htm", "b.htm"}) {
        ASSERT_TRUE(loadPage(QString::fromLatin1(page)));
        EXPECT_EQ(userSelect(), QStringLiteral("none")) << page;
    }
    viewer()->SetNoSelect(false);
    // The page on show is still b.htm, so its own "text" comes back without a reload.
    EXPECT_TRUE(WaitUntil([&] { return userSelect() == QStringLiteral("text"); }));
    ASSERT_TRUE(loadPage(QStringLiteral("a.htm")));
    // A new document without a rule of its own reports the browser's default, "auto", so nothing
    // of the ban is carried over.
    EXPECT_EQ(userSelect(), QStringLiteral("auto"));
    // Turning selection off also reaches the page already shown, not only those loaded later.
    viewer()->SetNoSelect(true);
    EXPECT_TRUE(WaitUntil([&] { return userSelect() == QStringLiteral("none"); }));
}

// The page's own after-load step goes where the load was asked to go; an anchor asked for
// while the load runs wins over it.
TEST_F(ViewerTest, TheAfterLoadStepGoesToTheAnchorAskedForLast) {
    // The anchor x lies 2000 pixels down with more than 4000 below it, so the page can scroll far
    // enough to bring it exactly to the top.
    course.disk(QStringLiteral("long.htm"),
                "<body style='margin:0'><div style='height:2000px'></div><a name='x'></a>"
                "<div style='height:2000px'></div><a name='y'></a>"
                "<div style='height:2000px'></div></body>");
    ASSERT_TRUE(loadPage(QStringLiteral("long.htm#x")));
    EXPECT_EQ(viewer()->VScrollPos(), 2000);
    EXPECT_EQ(script(QStringLiteral("window.scrollY")).toInt(), 2000);
    // ScrollToAnchor is called right after the load is started, before the page is there, so the
    // request has to be kept until the after-load step.
    ASSERT_TRUE(loaded([&] {
        viewer()->LoadFromString(QStringLiteral("<body style='margin:0'><div style='height:"
                                                "6000px'></div><a name='y'></a></body>"));
        viewer()->ScrollToAnchor(QStringLiteral("y"));
    }));
    EXPECT_EQ(viewer()->VScrollPos(), script(QStringLiteral("window.scrollY")).toInt());
    // The anchor y lies at 6000, at the very end of the page, so it can't reach the top: the
    // scroll stops a window's height short. The exact figure depends on the window, hence the
    // loose bound.
    EXPECT_GT(viewer()->VScrollPos(), 4000);
}

TEST_F(ViewerTest, DragScrollMovesByATenthOfTheDistanceAtEveryMove) {
    course.disk(QStringLiteral("big.htm"),
                "<body style='margin:0'><div style='width:3000px;height:3000px'></div></body>");
    ASSERT_TRUE(loadPage(QStringLiteral("big.htm")));
    view->SetDragScroll(true);
    // Dragging would otherwise select text, so drag-to-scroll switches selection off as well.
    EXPECT_TRUE(viewer()->NoSelect());
    // Qt WebEngine takes mouse and key input in an inner widget, the view's focus proxy, so events
    // are sent there and not to the view.
    QWidget* target = viewer()->WebView()->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(300, 300));
    for (int i = 0; i < 3; ++i) { // held 95 px left and 47 px above the start
        // The event is built by hand so that it carries the left button as held. Its point is 300
        // - 205 = 95 and 300 - 253 = 47 pixels from the press.
        QMouseEvent move(QEvent::MouseMove, QPointF(205, 253),
                         target->mapToGlobal(QPointF(205, 253)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }
    // The distance is taken from the press and not from the last move, so a pointer that stays at
    // one point scrolls again at every event. Each step is divided as whole numbers: 95 / 10 is 9
    // and 47 / 10 is 4.
    EXPECT_EQ(viewer()->HScrollPos(), 27); // 3 x (95 / 10)
    EXPECT_EQ(viewer()->VScrollPos(), 12); // 3 x (47 / 10)
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(205, 253));
    // With the button up, a further move must leave the position alone.
    QMouseEvent after(QEvent::MouseMove, QPointF(100, 100), target->mapToGlobal(QPointF(100, 100)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &after);
    EXPECT_EQ(viewer()->HScrollPos(), 27);
    // The view's own position changes at once, while the page follows later, so the page is
    // polled.
    EXPECT_TRUE(WaitUntil([&] {
        return script(QStringLiteral("window.scrollX + ',' + window.scrollY")) == "27,12";
    }));
    // The skinned bar follows at the window's next repaint.
    EXPECT_TRUE(WaitUntil([&] { return view->HBar()->value() == 27; }, 5000))
        << view->HBar()->value();
}

// Scrolls asked for one after another end where the last one asked, and the position never
// steps back to an earlier one on the way (a drag would lose its steps).
TEST_F(ViewerTest, ScrollsAskedInARowNeverStepBack) {
    course.disk(QStringLiteral("wide.htm"),
                "<body style='margin:0'><div style='width:3000px;height:3000px'></div></body>");
    ASSERT_TRUE(loadPage(QStringLiteral("wide.htm")));
    QList<int> seen;
    // Records the position at each change reported, to show the order in which they come.
    QObject::connect(viewer(), &THtmlViewer::ScrollChanged,
                     [&] { seen << viewer()->HScrollPos(); });
    viewer()->SetHScrollPos(100);
    viewer()->SetHScrollPos(200);
    viewer()->SetHScrollPos(300);
    // Drops what the three calls reported themselves. From here on only the page's late answers
    // are recorded, and none may bring back 100 or 200.
    seen.clear();
    EXPECT_TRUE(WaitUntil([&] { return script(QStringLiteral("window.scrollX")).toInt() == 300; }));
    script(QStringLiteral("0")); // answers come in order: every earlier one is in
    // Without at least one report the loop below would check nothing and still pass.
    EXPECT_FALSE(seen.isEmpty());
    for (int x : seen)
        EXPECT_EQ(x, 300);
    EXPECT_TRUE(WaitUntil([&] { return view->HBar()->value() == 300; }, 5000))
        << view->HBar()->value();
}

TEST_F(ViewerTest, AltEOpensThePageInTheEditorOnce) {
    // Settings go to a file in the test's own folder, so the user's are neither read nor changed.
    TSettings::SetStoreOverride(course.dir.filePath(QStringLiteral("settings.ini")));
    QStringList shell;
    // Each call is recorded as verb|file|parameters, and nothing is really opened.
    const auto old = SetShellOpenHook([&](const QString& f, const QString& p, const QString& v) {
        shell << (v + u'|' + f + u'|' + p);
    });
    const QString page = course.disk(QStringLiteral("p.htm"), "<p>p</p>");
    ASSERT_TRUE(loadPage(QStringLiteral("p.htm")));
    QWidget* target = viewer()->WebView()->focusProxy();
    // With no editor set, the page itself is opened with the verb "edit".
    QTest::keyClick(target, Qt::Key_E, Qt::AltModifier);
    {
        // With an editor set, the verb becomes "open", the editor is the file and the page is its
        // parameter.
        TSettings reg;
        reg.WriteString(QStringLiteral("\\Software\\Brastov\\Orlenta"), QStringLiteral("EditHtml"),
                        QStringLiteral("C:\\tools\\editor"));
    }
    QTest::keyClick(target, Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(target, Qt::Key_E, Qt::ControlModifier); // not the shortcut
    // Three key presses but two entries: Ctrl+E added none.
    EXPECT_EQ(shell, (QStringList{QStringLiteral("edit|") + page + u'|',
                                  QStringLiteral("open|C:\\tools\\editor|") + page}));
    // The hook refers to the local list, so it must be taken out before the test ends. The
    // settings store is put back for the tests that follow.
    SetShellOpenHook(old);
    TSettings::SetStoreOverride(QString());
}

TEST_F(ViewerTest, LinkedTreesFollowThePageByItsNameUnderTheProgramFolder) {
    course.disk(QStringLiteral("content\\p1.htm"), "<p>1</p>");
    course.disk(QStringLiteral("content\\p2.htm"), "<p>2</p>");
    ASSERT_TRUE(loadPage(QStringLiteral("content\\p1.htm")));
    FakeTree tree;
    // Trees know pages by their name relative to the program folder, with backslashes.
    tree.pages = QStringList{QStringLiteral("content\\p2.htm")};
    view->LinkedTree = &tree;
    // A relative name is taken against the page shown, as loading takes it.
    view->SyncLinkedTree(QStringLiteral("p2.htm"));
    // p2.htm is taken against content\p1.htm, the page shown, which gives content\p2.htm.
    EXPECT_EQ(tree.selected, QStringLiteral("content\\p2.htm"));
    // The comparison with the selected name ignores case, so the tree isn't asked a second time.
    view->SyncLinkedTree(QStringLiteral("P2.HTM")); // already selected: nothing asked
    EXPECT_EQ(tree.asked.size(), 1);

    FakeTree ex;
    ex.pages = tree.pages;
    ex.selected = QStringLiteral("content\\p2.htm");
    view->LinkedTreeEx = &ex; // the extended tree wins
    // A full path works as well: the program folder is cut off its front before the tree is asked.
    view->SyncLinkedTree(course.win() + QStringLiteral("content\\none.htm"));
    EXPECT_EQ(ex.asked, QStringList{QStringLiteral("content\\none.htm")});
    EXPECT_EQ(ex.selected, QString()); // no such item: selection cleared
    EXPECT_EQ(tree.asked.size(), 1);
}

TEST_F(ViewerTest, CentredContentCopyAndSelectAll) {
    // An empty alignment means "center". The content is put in a table as high as the window,
    // which is what the height of 100% below checks.
    ASSERT_TRUE(loaded([&] { view->LoadCentered(QStringLiteral("<b id=c>Центр</b>"), {}); }));
    EXPECT_EQ(
        script(QStringLiteral("document.querySelector('div').getAttribute('align')")).toString(),
        QStringLiteral("center"));
    EXPECT_EQ(
        script(QStringLiteral("document.querySelector('table').getAttribute('height')")).toString(),
        QStringLiteral("100%"));
    ASSERT_TRUE(loaded([&] { view->LoadCentered(QStringLiteral("<b>Слева</b>"), "left"); }));
    EXPECT_EQ(
        script(QStringLiteral("document.querySelector('div').getAttribute('align')")).toString(),
        QStringLiteral("left"));
    // Emptied first, so the text found at the end can only come from this copy.
    QGuiApplication::clipboard()->clear();
    viewer()->SelectAll();
    // Selecting happens in the page some time after the call. Copying before the selection is
    // there could copy nothing.
    EXPECT_TRUE(WaitUntil([&] {
        return script(QStringLiteral("String(window.getSelection())")).toString().contains("Слева");
    }));
    viewer()->CopyToClipboard();
    EXPECT_TRUE(WaitUntil(
        [&] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Слева")); }));
}

TEST_F(ViewerTest, TheTutorReadsAndFillsTestControlsByPosition) {
    course.disk(QStringLiteral("t.htm"),
                cp("<input type=radio name=q1 id=r1 need=0><input type=radio name=q1 id=r2 need=1>"
                   "<select id=s1 need='Волга'><option value=a>Обь<option value=b selected>Волга"
                   "</select><input id=t1 type=text value='Урал'><input type=submit id=go>"));
    ASSERT_TRUE(loadPage(QStringLiteral("t.htm")));
    std::vector<TFormControl> read;
    bool done = false;
    // The same kind of asynchronous read as ReadFormControls, called here as a free function on
    // the viewer.
    ReadTestControls(*viewer(), [&](const std::vector<TFormControl>& c) {
        read = c;
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].kind, TFormControl::Kind::Radio);
    EXPECT_EQ(read[1].Need, QStringLiteral("1"));
    EXPECT_EQ(read[2].kind, TFormControl::Kind::Select);
    // For a list, Text is the wording of the chosen option and Value its value attribute: "Волга"
    // and "b".
    EXPECT_EQ(read[2].Text, QStringLiteral("Волга"));
    EXPECT_EQ(read[2].Value, QStringLiteral("b"));
    EXPECT_EQ(read[3].kind, TFormControl::Kind::Text);
    EXPECT_EQ(read[3].Text, QStringLiteral("Урал"));
    // A button is nothing to fill, but it still takes its position, so the positions match all the
    // controls of the page.
    EXPECT_EQ(read[4].kind, TFormControl::Kind::Other);

    // A fill names its control by both position and id. The last one has a valid position, 0, but
    // an id that isn't there, and must be skipped. Were it applied, it would check r1 and so clear
    // r2, which the first fill had checked.
    std::vector<TControlFill> fills(4);
    fills[0] = {1, QStringLiteral("r2"), TFormControl::Kind::Radio, true, {}};
    // A list is filled by the wording of the option and not by its value, "a".
    fills[1] = {2, QStringLiteral("s1"), TFormControl::Kind::Select, false, QStringLiteral("Обь")};
    fills[2] = {3, QStringLiteral("t1"), TFormControl::Kind::Text, false, QStringLiteral("Кавказ")};
    fills[3] = {0, QStringLiteral("other"), TFormControl::Kind::Radio, true, {}}; // id differs
    done = false;
    FillTestControls(*viewer(), fills, [&] { done = true; });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    done = false;
    ReadTestControls(*viewer(), [&](const std::vector<TFormControl>& c) {
        read = c;
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    EXPECT_FALSE(read[0].Checked);
    EXPECT_TRUE(read[1].Checked);
    EXPECT_EQ(read[2].Text, QStringLiteral("Обь"));
    EXPECT_EQ(read[3].Text, QStringLiteral("Кавказ"));
}

TEST_F(ViewerTest, DefaultFontAndBackgroundApplyToPagesThatSetNone) {
    viewer()->SetDefFontName(QStringLiteral("DejaVu Serif"));
    // At 96 pixels and 72 points to the inch, 15 x 96 / 72 = 20.
    viewer()->SetDefFontSize(15); // points: 20 pixels
    viewer()->SetDefBackground(QColor(250, 240, 200));
    ASSERT_TRUE(loaded([&] { view->LoadHtmlText(QStringLiteral("<p id=p>текст</p>")); }));
    EXPECT_EQ(script(QStringLiteral("getComputedStyle(document.getElementById('p')).fontSize"))
                  .toString(),
              QStringLiteral("20px"));
    QWidget* target = viewer()->WebView()->focusProxy();
    ASSERT_NE(target, nullptr);
    // Painting comes after the load is reported, so the picture is taken again until the colour
    // shows. The pixel lies near the bottom right corner, away from the text.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage shot = target->grab().toImage();
            return !shot.isNull() &&
                   shot.pixelColor(shot.width() - 5, shot.height() - 5) == QColor(250, 240, 200);
        },
        5000));
}
