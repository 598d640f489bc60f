// With no printer known to the system: the preview is refused with the course's message,
// and the page can still be saved as a PDF file.
#include "PrintFixture.h"
#include "controls/uCourseMessage.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "print/uPreviewForm.h"
#include "print/uPrintDialog.h"
#include "print/uPrintViewer.h"

#include <QApplication>
#include <QPrinterInfo>

namespace {
// Before any print code asks: the scheduler's socket leads nowhere, so no printer is known.
const bool kNoPrinter = [] {
    // Runs during static initialisation, ahead of the test bodies. The two variables unset here
    // can name a default printer, so they must not leak in from the user's environment.
    qputenv("CUPS_SERVER", "/nonexistent/course-print-tests.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return true;
}();
} // namespace

class NoPrinterTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        ASSERT_TRUE(kNoPrinter);
        // Messages are collected instead of shown. The shower captures this fixture, so TearDown
        // has to put the previous one back before the fixture is gone.
        Previous =
            SetCourseMessageShower([this](const QString& text, const QFont*) { Messages << text; });
    }
    void TearDown() override {
        SetCourseMessageShower(Previous);
        PrintTest::TearDown();
    }
    QStringList Messages;
    TCourseMessageShower Previous;
};

TEST_F(NoPrinterTest, PrinterMissingShowsItsMessageOnlyWhenThereIsOne) {
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    // The answer is true with or without a text; an empty text just keeps the message from being
    // shown.
    EXPECT_TRUE(PrinterMissing(QString()));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(PrinterMissing(QStringLiteral("none")));
    EXPECT_EQ(Messages, QStringList{"none"});
}

TEST_F(NoPrinterTest, PreviewIsRefusedAndSavingStillWorks) {
    const QString html = QStringLiteral(
        "[w]\r\ntype=form\r\nwidth=400\r\nheight=300\r\n[html]\r\ntype=html\r\nalign=client\r\n");
    // The section name [html] is the name the control is looked up by, and the one both commands
    // give after the star.
    const QString path =
        Course.disk(QStringLiteral("struct_w.txt"), "\xEF\xBB\xBF" + html.toUtf8());
    TSkForm window;
    window.resize(400, 300);
    window.show();
    TSkStract engine(&window, path);
    engine.Build();
    TSkHtml* view = qobject_cast<TSkHtml*>(engine.Registry().FindControl(QStringLiteral("html")));
    ASSERT_TRUE(view);
    bool loaded = false;
    view->Viewer()->LoadFromString(PagesDocument(3));
    // The commands below work on the loaded document, so the test waits for the load to finish
    // before it sends them.
    view->Viewer()->WhenLoaded([&] { loaded = true; });
    ASSERT_TRUE(WaitUntil([&] { return loaded; }, 20000));

    bool previewSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Any preview form counts, even a hidden one, since visibility is not asked for here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmPreviewForm*>(w))
                previewSeen = true;
    });
    watch.start(1);
    engine.RunCommand(QStringLiteral("html_preview*html"));
    EXPECT_EQ(Messages, QStringList{QString::fromUtf8("Принтер не найден")});
    EXPECT_FALSE(previewSeen);

    const QString pdf = Course.win() + QStringLiteral("out\\test.pdf");
    // The folder is made beforehand under the same course folder that the queued path points to;
    // that path is the answer the save dialog will give.
    QDir().mkpath(Course.dir.filePath(QStringLiteral("out")));
    Dialogs.files.push_back(pdf);
    engine.RunCommand(QStringLiteral("html_save_pdf*html"));
    EXPECT_EQ(Dialogs.filters, QStringList{"PDF (*.pdf)"});
    const RPdfInfo info = PdfInfo(hostfs::toNative(pdf));
    EXPECT_EQ(info.Pages, 3);
    // A4 portrait without a printer.
    EXPECT_NEAR(info.Width, 595.3, 1);
    // PDF sizes are in points: 210 mm / 25.4 × 72 = 595.28 and 297 mm / 25.4 × 72 = 841.89, so a
    // tolerance of 1 covers rounding.
    EXPECT_NEAR(info.Height, 841.9, 1);
    EXPECT_TRUE(PdfText(hostfs::toNative(pdf)).contains(QStringLiteral("Page 3")));
    // Still the one message from the refused preview: saving added none.
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(NoPrinterTest, DirectPrintingWithoutAPrinterSaysSo) {
    Load(PagesDocument(2));
    int dialogs = 0;
    // The runner stands in for the print dialog and accepts without supplying a printer. It
    // captures a local counter, so the previous runner is put back before the test ends.
    const TPrintDialogRunner previous =
        SetPrintDialogRunner([&](QWidget*, RPrintDialogRequest& r, std::unique_ptr<QPrinter>&) {
            ++dialogs;
            // The page range offered already matches the two pages of the document when the dialog
            // is asked for.
            EXPECT_EQ(r.MaxPage, 2);
            return true; // all pages, on the default printer there is not
        });
    PrintViewer(Viewer.get());
    SetPrintDialogRunner(previous);
    EXPECT_EQ(dialogs, 1);
    // The wording differs from the refused preview's: here the dialog was accepted first, and the
    // lack of a printer came to light afterwards.
    EXPECT_EQ(Messages, QStringList{QString::fromUtf8("Принтер не доступен")});
}
