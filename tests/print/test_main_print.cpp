// The main window's print command on the sample course: the preview of the page on a
// printable screen, nothing elsewhere; and the preview's screenshots.
#include "PrintFixture.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "engine/skUseStract.h"
#include "print/uGoPage.h"
#include "print/uPreviewForm.h"
#include "print/uPrintStatusForm.h"
#include "shell/uMain.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>

namespace {

// Gives a test its own main window on the sample course, with a private data folder. The
// environment variable and the course folder are set before the window is constructed, so its
// start-up already runs with them.
class MainPrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Data.isValid());
        OldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Data.path().toLocal8Bit());
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        Main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        Main->show();
        ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Instruction));
    }
    void TearDown() override {
        // The window goes while the two overrides still stand; putting them back first would leave
        // a live window over another course and data folder.
        Main.reset();
        SetAppDirOverride(QString());
        qputenv("XDG_DATA_HOME", OldData);
    }
    bool WaitScreen(TfrmMain::TScreen s) {
        // The right screen alone is not enough: the window must also have finished its work before
        // a test sends it a command.
        return WaitUntil([&] { return Main->Screen() == s && !Main->Busy(); }, 20000);
    }
    void Run(const QString& text) {
        RHelpAction a;
        a.Command = text;
        Main->Engine()->RunAction(a);
    }
    bool PrintEnabled() {
        TSkSpeedButton* b =
            Main->Engine()->Registry().Find<TSkSpeedButton>(QStringLiteral("but_print"));
        // A missing button also gives false, so EXPECT_FALSE alone could not tell it from a
        // disabled one; the print test first sees it enabled.
        return b && TSkControl::Of(b)->Enabled();
    }
    // Runs `text` and hands the preview it opens, once shown, to `look`, then closes it.
    int PreviewsOf(const QString& text, std::function<void(TfrmPreviewForm*)> look = {}) {
        // Run does not come back while the modal preview is open, so the preview has to be closed
        // from a timer that fires inside its event loop. The count is read as soon as Run returns.
        int shown = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TfrmPreviewForm*>(w);
                    p && p->isVisible() && p->ModalResult == 0) {
                    // The test for ModalResult 0 keeps one preview from being counted twice: once
                    // mrOk is set below, a later tick passes it over.
                    ++shown;
                    if (look)
                        look(p);
                    p->SetModalResult(dialogs::mrOk);
                }
        });
        watch.start(20);
        Run(text);
        return shown;
    }

    // Declared before the window, so it is destroyed after it and the folder outlives its user.
    QTemporaryDir Data;
    QByteArray OldData;
    DialogRecorder Dialogs;
    std::unique_ptr<TfrmMain> Main;
};

} // namespace

TEST_F(MainPrint, PrintsThePageOfAPrintableScreenOnly) {
    REQUIRE_SPOOLER();
    EXPECT_EQ(Main->PrintMode(), 2);
    EXPECT_TRUE(PrintEnabled());
    int pages = 0;
    // The page count is copied while the preview is open, as the form is not kept for the test
    // afterwards.
    EXPECT_EQ(PreviewsOf(QStringLiteral("print"),
                         [&](TfrmPreviewForm* p) { pages = p->PagePrinter()->PageCount(); }),
              1);
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(Dialogs.texts().isEmpty()) << Dialogs.texts().join("|").toStdString();

    // Mode 0 must switch off both ways in: the button is disabled, and the command itself opens no
    // preview and shows no message.
    Main->SetPrintMode(0);
    EXPECT_FALSE(PrintEnabled());
    EXPECT_EQ(PreviewsOf(QStringLiteral("print")), 0);
    EXPECT_TRUE(Dialogs.texts().isEmpty());
}

// scripts/screenshots.sh does not run this one; run it with the spooler and
// --gtest_also_run_disabled_tests to renew docs/screenshots/preview_*.png.
TEST_F(MainPrint, DISABLED_Screenshots) {
    REQUIRE_SPOOLER();
    const QString folder = qEnvironmentVariable(
        "COURSE_SCREENSHOTS_DIR", QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots"));
    QDir().mkpath(folder);
    Run(QStringLiteral("go_examen"));
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Test));
    ASSERT_EQ(Main->PrintMode(), 2);
    PreviewsOf(QStringLiteral("print"), [&](TfrmPreviewForm* p) {
        p->resize(1000, 700);
        RHelpAction two;
        two.Command = QStringLiteral("two_page");
        p->PreviewAction(two);
        // Setting the index does not zoom by itself; the "zoom" command below applies it. Index 0
        // is the whole-page fit, and a fit goes back to one page, so "two_page" is run again after
        // it.
        p->ZoomBox()->setCurrentIndex(0);
        RHelpAction fit;
        fit.Command = QStringLiteral("zoom");
        p->PreviewAction(fit);
        p->PreviewAction(two);
        // The condition is never true, so this simply turns the event loop for 300 ms and lets the
        // window repaint before it is grabbed.
        WaitUntil([] { return false; }, 300);
        EXPECT_TRUE(p->grab().save(folder + "/preview_two_pages.png"));
        RHelpAction one;
        one.Command = QStringLiteral("fit_width_page");
        p->PreviewAction(one);
        // Each left click enlarges the page panel, so its size is read anew for each click to keep
        // the point at a third across and a sixth down.
        for (int i = 0; i < 3; ++i)
            p->PageMouseDown(Qt::LeftButton, {}, p->PagePanel1()->width() / 3,
                             p->PagePanel1()->height() / 6);
        WaitUntil([] { return false; }, 300);
        EXPECT_TRUE(p->grab().save(folder + "/preview_magnifier.png"));
        // The two dialogs, as they show over the preview.
        TGoPageForm go(p);
        // The dialogs are opened with show(), not modally, so this code goes on and can grab them.
        // The preview's font is handed over here by hand.
        go.lbIMessage->setFont(p->MessageFont);
        go.PageNum->SetMaximum(2);
        go.show();
        WaitUntil([] { return false; }, 200);
        EXPECT_TRUE(go.grab().save(folder + "/preview_goto_page.png"));
        TPrnStatusForm status(p);
        status.StatusLabel()->setFont(p->MessageFont);
        bool stop = false;
        status.OnPageProgress(2, stop);
        status.show();
        WaitUntil([] { return false; }, 200);
        EXPECT_TRUE(status.grab().save(folder + "/preview_status.png"));
    });
}
