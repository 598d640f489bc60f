// The sample course's pages in its main window, as a user meets them; and the generator of
// the screenshots under docs/ (run by hand: --gtest_also_run_disabled_tests).
#include "HtmlFixture.h"

#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "shell/uMain.h"
#include "shell/uViewPic.h"
#include "support/DialogRecorder.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace {

// Drives the real main window on the sample course. The tests press controls through the engine or
// click links in the page, then wait for the title or the screen to change, because pages load
// asynchronously.
class SamplePages : public ::testing::Test {
protected:
    // The course folder and the picture opener are set before the window is built, so it starts
    // with both in place. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        OldPicture = InstallPictureWindow(); // as the program does
        Main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        Html = FindHtml(*Main->Engine(), QStringLiteral("html"));
        ASSERT_NE(Html, nullptr);
        ASSERT_TRUE(idle());
    }
    // The window goes first, so that it never runs with the opener or the folder already put back.
    void TearDown() override {
        Main.reset();
        SetPictureWindowOpener(OldPicture);
        SetAppDirOverride(QString());
    }
    // Says only that no load is running now. After a link click the load may not have begun yet,
    // so the tests wait for the new title first and for this second.
    bool idle() {
        return WaitUntil([&] { return !Html->Viewer()->IsLoading(); }, 20000);
    }
    QString title() {
        return qobject_cast<TSkLabel*>(
                   Main->Engine()->Registry().FindControl(QStringLiteral("label_title")))
            ->FullCaptionText();
    }
    // Double click on an item of the sections list.
    void openSection(int item) {
        // The item is set before the click is reported, since the engine is handed only the list
        // and not which item was meant.
        auto* list = qobject_cast<TSkListBox*>(
            Main->Engine()->Registry().FindControl(QStringLiteral("list_sections")));
        list->SetItemIndex(item);
        Main->Engine()->OnControlClick(list);
    }
    void click(const char* button) {
        Main->Engine()->OnControlClick(
            Main->Engine()->Registry().Find<TSkSpeedButton>(QLatin1String(button)));
    }
    // Reaching the screen is not enough: the window must also have finished its work, or the next
    // click could come in the middle of a change.
    bool screen(TfrmMain::TScreen s) {
        return WaitUntil([&] { return Main->Screen() == s && !Main->Busy(); }, 20000);
    }
    // Asks for the button's own hidden flag, which does not depend on whether its parents are
    // visible. The name must exist in the registry, as the result is used unchecked.
    bool shown(const char* button) {
        return !Main->Engine()->Registry().Find<TSkSpeedButton>(QLatin1String(button))->isHidden();
    }
    // Clicks the link whose target is written `href`, where it is on the screen.
    void clickLink(const QString& href) {
        // Passing the target as JSON gets quotes and backslashes escaped for the script:
        // rivers\lakes.htm becomes ["rivers\\lakes.htm"], and the script takes element 0. The
        // array is there because a JSON document holds an array or an object at its top.
        const QByteArray literal = QJsonDocument(QJsonArray{href}).toJson(QJsonDocument::Compact);
        // The attribute is compared as written in the page; the link's href property would give
        // the resolved address instead and would not match.
        ClickInPage(Html->Viewer(),
                    QStringLiteral("Array.prototype.find.call(document.links,function(l){"
                                   "return l.getAttribute('href')===%1[0];})")
                        .arg(QString::fromUtf8(literal)));
    }

    // Created with the fixture, so it is in place before SetUp builds the window.
    DialogRecorder Dialogs;
    std::unique_ptr<TfrmMain> Main;
    TSkHtml* Html = nullptr;
    TPictureWindowOpener OldPicture;
};

} // namespace

TEST_F(SamplePages, PagesLinksPicturesAndHistoryFromTheArchiveFolder) {
    EXPECT_EQ(Main->Screen(), TfrmMain::TScreen::Instruction); // the first screen
    openSection(0);
    // Checked without waiting: the viewer must name the new file as soon as the section is opened,
    // while the title may follow later.
    EXPECT_EQ(Html->Viewer()->CurrentFile(),
              hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/") +
                  QStringLiteral("content\\p1.htm"));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));
    ASSERT_TRUE(idle());

    clickLink(QStringLiteral("rivers\\lakes.htm"));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Озёра России"); }));
    ASSERT_TRUE(idle());
    // Pictures and the style sheet of a page in a sub-folder come from the folder above.
    bool done = false;
    QString probe;
    // The script's result arrives in a callback, so the test has to keep events running until the
    // flag is set.
    Html->Viewer()->RunHelperScript(
        QStringLiteral("document.images[0].naturalWidth + ' ' + "
                       "getComputedStyle(document.querySelector('h1')).color"),
        [&](const QVariant& v) {
            probe = v.toString();
            done = true;
        });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    // An image that failed to load has a natural width of 0, so 240 proves that the picture was
    // found, and the heading's colour proves that the style sheet was applied.
    EXPECT_EQ(probe, QStringLiteral("240 rgb(29, 79, 145)"));

    Main->Engine()->OnControlClick(
        Main->Engine()->Registry().Find<TSkSpeedButton>(QStringLiteral("but_back")));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));
    Main->Engine()->OnControlClick(
        Main->Engine()->Registry().Find<TSkSpeedButton>(QStringLiteral("but_forward")));
    EXPECT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Озёра России"); }));
    // Back once more, because the glossary word and the picture link used below are on the first
    // page.
    Main->Engine()->OnControlClick(
        Main->Engine()->Registry().Find<TSkSpeedButton>(QStringLiteral("but_back")));
    ASSERT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));
    // The links are clicked at their place on the screen, so the page has to finish loading first.
    ASSERT_TRUE(idle());

    // A word of the glossary explains itself in the status line: a command link.
    const QString meaning = QStringLiteral("Исток — место, где река берёт начало.");
    // The command names the label to fill and then the text, parted by asterisks. The whole
    // target, Russian text included, must match the page's attribute exactly.
    clickLink(QStringLiteral("$label*label_status*") + meaning);
    auto* status = qobject_cast<TSkLabel*>(
        Main->Engine()->Registry().FindControl(QStringLiteral("label_status")));
    EXPECT_TRUE(WaitUntil([&] { return status->FullCaptionText() == meaning; }));

    // The picture link opens the enlarged-picture window (closed at once by the seam).
    Dialogs.windowResults.push_back(dialogs::mrOk);
    clickLink(QStringLiteral("img\\volga_big.jpg"));
    EXPECT_TRUE(WaitUntil([&] { return !Dialogs.windows.isEmpty(); }));
    // Exactly one window, so the click did not open the picture twice.
    EXPECT_EQ(Dialogs.windows, QStringList{QStringLiteral("viewpic")});
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join(u'|').toStdString();
}

// The sample's own buttons lead from the instruction screen through a test to the journal.
TEST_F(SamplePages, TheTutorButtonsLeadFromTheInstructionToTheJournal) {
    // A fresh folder keeps the run out of the user's own journal and guarantees that there is none
    // at the start, which the disabled journal button below depends on.
    QTemporaryDir appData;
    Main->Tutor().Journal.SetAppDataOverride(hostfs::fromNative(appData.path()));
    ASSERT_TRUE(screen(TfrmMain::TScreen::Instruction));
    EXPECT_TRUE(shown("but_test_go"));
    EXPECT_FALSE(Main->Engine()->Registry().Find<TSkSpeedButton>("but_instruction")->isEnabled());
    EXPECT_FALSE(Main->Engine()
                     ->Registry()
                     .Find<TSkSpeedButton>("but_diary")
                     ->isEnabled()); // no journal yet

    click("but_test_go");
    ASSERT_TRUE(screen(TfrmMain::TScreen::Test));
    EXPECT_TRUE(shown("but_test_examen"));
    EXPECT_TRUE(shown("but_no_test"));
    EXPECT_FALSE(Main->Engine()->Registry().Find<TSkLabel>("label_timer")->isHidden());
    click("but_no_test"); // abandoned: no mark
    ASSERT_TRUE(screen(TfrmMain::TScreen::Instruction));
    // False means that there is still nothing to show: the abandoned attempt left no record.
    EXPECT_FALSE(Main->Tutor().Journal.UpdateJournalButton());

    click("but_test_go");
    ASSERT_TRUE(screen(TfrmMain::TScreen::Test));
    Main->ActionSetAnversExecute(); // Ctrl+O: the right answers, read back from the page
    click("but_test_examen");
    ASSERT_TRUE(screen(TfrmMain::TScreen::Answer));
    // Every answer was filled in correctly, so the count must equal the test's 12 questions; the
    // journal row below repeats it as 12/12.
    EXPECT_EQ(Main->Tutor().RightCount, 12);
    EXPECT_TRUE(shown("but_rep_test"));
    EXPECT_FALSE(shown("but_test_examen"));

    click("but_rep_test");
    ASSERT_TRUE(screen(TfrmMain::TScreen::Test));
    click("but_examen"); // the test section's start: its instruction
    ASSERT_TRUE(screen(TfrmMain::TScreen::Instruction));

    ASSERT_TRUE(Main->Engine()->Registry().Find<TSkSpeedButton>("but_diary")->isEnabled());
    click("but_diary");
    ASSERT_TRUE(screen(TfrmMain::TScreen::Journal));
    // The page's context menu belongs to the journal screen: it is set here and must be gone again
    // after the return to the instruction.
    EXPECT_EQ(Html->Viewer()->PopupMenu(),
              static_cast<QMenu*>(Main->Engine()->Registry().Find<TSkPopMenu>("menu_html")));
    // One row with 12 of 12 and mark 5. The repeat that was started and then left must not add a
    // second.
    EXPECT_EQ(Main->Tutor().Journal.ShowJournal().count("<td>12/12</td> <td>5</td>"), 1);
    click("but_instruction");
    ASSERT_TRUE(screen(TfrmMain::TScreen::Instruction));
    EXPECT_EQ(Html->Viewer()->PopupMenu(), nullptr);
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join(u'|').toStdString();
}

// Writes docs/screenshots/course_page.png and docs/screenshots/picture_window.png.
TEST_F(SamplePages, DISABLED_Screenshots) {
    const QString out = QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots/");
    QDir().mkpath(out);
    // The grab below takes a rectangle of the screen from its top left corner, so the window has
    // to stand there.
    Main->move(0, 0);
    Main->resize(1000, 700);
    openSection(0);
    ASSERT_TRUE(WaitUntil([&] { return title() == QStringLiteral("Реки и озёра России"); }));
    // The condition is never true, so this is a plain pause of 1.5 seconds that still lets events
    // through; its result is ignored on purpose.
    WaitUntil([] { return false; }, 1500); // pictures painted, animation running
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0, 0, 0, Main->width(), Main->height()).save(out + "course_page.png");

    TfrmViewPic pic;
    pic.move(40, 40);
    pic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pic));
    // The spy is created before the picture is requested, so the signal cannot be missed even if
    // it comes at once.
    QSignalSpy shown(&pic, &TfrmViewPic::PictureShown);
    pic.ShowPicture(Html->Viewer()->CurrentFile(), QStringLiteral("img\\volga_big.jpg"));
    ASSERT_TRUE(shown.wait(15000));
    WaitUntil([] { return false; }, 1500);
    screen->grabWindow(0, pic.x(), pic.y(), pic.width(), pic.height())
        .save(out + "picture_window.png");
}
