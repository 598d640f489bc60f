// Printing for real: through the spooler of scripts/print-spooler.sh into PDF files that
// pdfinfo and pdftotext read back. Skipped when the run has no spooler.
#include "PrintFixture.h"
#include "controls/skButton.h"
#include "print/uPreviewForm.h"
#include "print/uPrintDialog.h"
#include "print/uPrintStatusForm.h"
#include "print/uPrintViewer.h"

#include <QApplication>
#include <QTimer>

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

RHelpAction Command(const char* text) {
    RHelpAction a;
    a.Command = QString::fromUtf8(text);
    return a;
}

// Answers the print dialog: all pages, or the range from..to; counts the dialogs shown.
class DialogAnswer {
public:
    DialogAnswer(int from = 0, int to = 0) {
        // From 1 up, from means the range from..to; 0 leaves the dialog at all pages. The runner
        // holds a pointer to this object, so it must not outlive it. The destructor puts the
        // earlier runner back, so two answers in one test stand in scopes of their own, one after
        // the other.
        previous = SetPrintDialogRunner(
            [=, this](QWidget*, RPrintDialogRequest& r, std::unique_ptr<QPrinter>&) {
                ++shown;
                // Copied before the answer is written into r, so asked keeps what the dialog
                // offered and not what was chosen.
                asked = r;
                r.RangeChosen = from > 0;
                // With all pages chosen, FromPage and ToPage stay as they were offered.
                if (from > 0) {
                    r.FromPage = from;
                    r.ToPage = to;
                }
                return true;
            });
    }
    ~DialogAnswer() { SetPrintDialogRunner(previous); }
    int shown = 0;
    RPrintDialogRequest asked;

private:
    TPrintDialogRunner previous;
};

} // namespace

class PrintingTest : public PrintTest {
protected:
    // With no spooler this stops early and leaves Title empty, which is why each test begins with
    // REQUIRE_SPOOLER.
    void SetUp() override {
        PrintTest::SetUp();
        if (JobsFolder().isEmpty())
            return;
        // Each test's jobs carry its name, so tests running side by side tell theirs apart.
        Title = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A fatal failure in SetUp keeps the test's body from running, so no test prints without a
        // default printer.
        ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull());
        // Jobs of an earlier run of this test are not this run's.
        for (const QString& old : Jobs(Title, 0))
            QFile::remove(old);
    }
    // The document must be loaded before the preview is made from it. The document name ties a
    // print job to its test: Jobs finds the PDF files by that title.
    std::unique_ptr<TfrmPreviewForm> PreviewOf(const QString& html) {
        Load(html);
        auto form = Preview();
        form->PagePrinter()->DocumentName = Title;
        return form;
    }
    QString Title;
};

TEST_F(PrintingTest, WholeDocumentAndARange) {
    REQUIRE_SPOOLER();
    auto form = PreviewOf(PagesDocument(3));
    {
        DialogAnswer all;
        form->PreviewAction(Command("print"));
        EXPECT_EQ(all.shown, 1);
        EXPECT_EQ(all.asked.MinPage, 1);
        // The preview offers a fixed upper limit here; the real page count shows in ToPage.
        EXPECT_EQ(all.asked.MaxPage, 9999);
        EXPECT_EQ(all.asked.FromPage, 1);
        EXPECT_EQ(all.asked.ToPage, 3);
    }
    QStringList jobs = Jobs(Title, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0]).Pages, 3);
    {
        DialogAnswer range(2, 3);
        form->PreviewAction(Command("print_select"));
    }
    // Jobs of one title add up over the test: the first print is still in the list at index 0, and
    // the new one is at index 1.
    jobs = Jobs(Title, 2);
    ASSERT_EQ(jobs.size(), 2);
    // Both ends of the range are printed: 2..3 gives 3 - 2 + 1 = 2 pages.
    EXPECT_EQ(PdfInfo(jobs[1]).Pages, 2);
}

// Of three pages only page 2 is even, which makes one job of one page. Pages 1 and 3 are odd and
// go out as two jobs, so the title has 1 + 2 = 3 jobs at the end.
TEST_F(PrintingTest, EvenPagesAreOneJobOddPagesOneJobEach) {
    REQUIRE_SPOOLER();
    auto form = PreviewOf(PagesDocument(3));
    form->PreviewAction(Command("num_page")); // the numbers say which page went out
    form->PreviewAction(Command("print_event"));
    QStringList jobs = Jobs(Title, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0]).Pages, 1);
    EXPECT_EQ(PdfText(jobs[0]).simplified(), QStringLiteral("2"));

    form->PreviewAction(Command("print_no_event"));
    jobs = Jobs(Title, 3);
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(PdfInfo(jobs[1]).Pages, 1);
    EXPECT_EQ(PdfInfo(jobs[2]).Pages, 1);
    EXPECT_EQ(PdfText(jobs[1]).simplified(), QStringLiteral("1"));
    EXPECT_EQ(PdfText(jobs[2]).simplified(), QStringLiteral("3"));
}

TEST_F(PrintingTest, PageNumbersGoOnThePaper) {
    REQUIRE_SPOOLER();
    auto form = PreviewOf(PagesDocument(3));
    DialogAnswer all;
    form->PreviewAction(Command("print"));
    form->PreviewAction(Command("num_page"));
    form->PreviewAction(Command("print"));
    const QStringList jobs = Jobs(Title, 2);
    ASSERT_EQ(jobs.size(), 2);
    // Without numbering the printed pages yield no text at all, so whatever text the second job
    // yields is its page numbers.
    EXPECT_EQ(PdfText(jobs[0]).simplified(), QString());
    // pdftotext ends each page with a form feed, so three numbered pages read like "1\f2\f3\f".
    // Skipping empty parts drops the piece after the last one.
    const QStringList numbers = PdfText(jobs[1]).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(numbers.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(numbers[i].simplified(), QString::number(i + 1));
}

TEST_F(PrintingTest, LandscapePrintsLandscapePages) {
    REQUIRE_SPOOLER();
    auto form = PreviewOf(PagesDocument(2));
    DialogAnswer all;
    form->PreviewAction(Command("print"));
    form->PreviewAction(Command("orient_page"));
    ASSERT_EQ(form->PagePrinter()->Orientation(), 1);
    form->PreviewAction(Command("print"));
    const QStringList jobs = Jobs(Title, 2);
    ASSERT_EQ(jobs.size(), 2);
    const RPdfInfo portrait = PdfInfo(jobs[0]);
    const RPdfInfo landscape = PdfInfo(jobs[1]);
    EXPECT_LT(portrait.Width, portrait.Height);
    EXPECT_GT(landscape.Width, landscape.Height);
    // The turned sheet is as wide as the upright one is high; the tolerance of 1 takes up rounding
    // in the sizes read back.
    EXPECT_NEAR(landscape.Width, portrait.Height, 1);
    EXPECT_EQ(landscape.Pages, 2);
}

TEST_F(PrintingTest, LargerPrintScaleGivesMorePages) {
    REQUIRE_SPOOLER();
    auto form = PreviewOf(LinesDocument(60));
    DialogAnswer all;
    form->PreviewAction(Command("print"));
    // Read before the scale changes, since the count belongs to the layout of the first job.
    const int at100 = form->PagePrinter()->PageCount();
    form->PreviewAction(Command("print_zoom"));
    // In this mode each left click multiplies the scale by 1.25: 1.0, then 1.25, then 1.5625.
    form->PageMouseDown(Qt::LeftButton, {}, 10, 10); // 125 %
    form->PageMouseDown(Qt::LeftButton, {}, 10, 10); // 156 %
    form->PreviewAction(Command("print"));
    const QStringList jobs = Jobs(Title, 2);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(PdfInfo(jobs[0]).Pages, at100);
    EXPECT_GT(PdfInfo(jobs[1]).Pages, at100);
    SetViewerPrintScale(Viewer.get(), 1.0);
}

TEST_F(PrintingTest, PrintViewerPrintsThroughTheDialog) {
    REQUIRE_SPOOLER();
    // No document name is set on this path, so the job is found by the page's own title. The head
    // that PagesDocument writes is cut off by its length and one with the test's name put in its
    // place; the text measured here must therefore match that head exactly.
    Load(QStringLiteral("<html><head><title>%1</title></head>").arg(Title) +
         PagesDocument(3).mid(QStringLiteral("<html><head><title>Pages</title></head>").size()));
    {
        DialogAnswer range(2, 2);
        PrintViewer(Viewer.get());
        // Here the upper limit is the real page count, unlike the preview's print command, which
        // offers 9999.
        EXPECT_EQ(range.asked.MaxPage, 3);
        EXPECT_EQ(range.asked.ToPage, 3);
    }
    const QStringList jobs = Jobs(Title, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0]).Pages, 1);
}

TEST_F(PrintingTest, PreviewCancelledAtItsFirstLayoutIsNeverShown) {
    REQUIRE_SPOOLER();
    Load(PagesDocument(3));
    bool previewSeen = false;
    QTimer watch;
    // PreviewViewer returns only when it is over, so the watching is done by a timer that fires in
    // the event loops it runs. Each tick notes a visible preview and presses Cancel on a visible
    // status window.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TfrmPreviewForm*>(w) && w->isVisible())
                previewSeen = true;
            if (auto* s = qobject_cast<TPrnStatusForm*>(w); s && s->isVisible())
                s->CancelButton()->click();
        }
    });
    watch.start(5);
    PreviewViewer(nullptr, Viewer.get());
    EXPECT_FALSE(previewSeen);
    // Cancelling is the user's own choice and brings up no message.
    EXPECT_TRUE(Dialogs.texts().isEmpty());
}

TEST_F(PrintingTest, PrinterGoneBeforePrintingIsReported) {
    REQUIRE_SPOOLER();
    Load(PagesDocument(2));
    TPagePrinter pages;
    pages.DocumentName = Title;
    ASSERT_EQ(pages.Layout(Viewer.get(), nullptr), TPrintResult::Done);
    // A queue of its own, chosen and then taken away before the job starts.
    const QString queue = QStringLiteral("coursegone");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("lpadmin"),
                          {"-p", queue, "-E", "-v", "coursepdf:" + JobsFolder(), "-m", "raw"}),
        0);
    // lpadmin may return before Qt lists the new queue, so the test waits here, and again after
    // the removal.
    ASSERT_TRUE(WaitUntil([&] { return !QPrinterInfo::printerInfo(queue).isNull(); }, 10000));
    // The printer object must be made while the queue still exists; it then goes on naming a queue
    // that is gone.
    QPrinter chosen(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    ASSERT_EQ(QProcess::execute(QStringLiteral("lpadmin"), {"-x", queue}), 0);
    ASSERT_TRUE(WaitUntil([&] { return QPrinterInfo::printerInfo(queue).isNull(); }, 10000));
    QString error;
    EXPECT_EQ(pages.Print(1, 2, nullptr, &chosen, &error), TPrintResult::Failed);
    EXPECT_EQ(error, QString::fromUtf8("Принтер не доступен"));
    // A failed print leaves no job behind, not even on the default printer.
    EXPECT_TRUE(Jobs(Title, 0).isEmpty());
}

TEST_F(PrintingTest, CancelStopsTheJobAndEveryLaterPage) {
    REQUIRE_SPOOLER();
    Load(PagesDocument(3));
    TPagePrinter pages;
    pages.DocumentName = Title;
    ASSERT_EQ(pages.Layout(Viewer.get(), nullptr), TPrintResult::Done);
    // A stop at page 2 ends the job there: where the printer cannot take a job back (the
    // spooler here), page 1 goes out alone.
    EXPECT_EQ(pages.Print(1, 3, [](int p, bool& stop) { stop = p == 2; }), TPrintResult::Cancelled);
    // A status dialog cancelled once stops every later page at its first report.
    TPrnStatusForm status;
    // The cancel comes before any printing and stays in force, so both runs below report a
    // cancelled job.
    status.CancelButtonClick();
    EXPECT_TRUE(status.RunPrinting(&pages, 1, 1));
    EXPECT_TRUE(status.RunPrinting(&pages, 3, 3));
    // Then one job that does go out, so the spooler has surely taken the others by now.
    pages.DocumentName = Title + QStringLiteral("_after");
    EXPECT_EQ(pages.Print(2, 2, nullptr), TPrintResult::Done);
    EXPECT_EQ(Jobs(Title + QStringLiteral("_after"), 1).size(), 1);
    const QStringList stopped = Jobs(Title, 0);
    // Either no file, where the job could be taken back, or the one holding page 1.
    ASSERT_LE(stopped.size(), 1);
    if (!stopped.isEmpty()) {
        EXPECT_EQ(PdfInfo(stopped[0]).Pages, 1);
    }
    // SetUp clears only the jobs named Title, so those with the added ending are removed here.
    for (const QString& f : Jobs(Title + QStringLiteral("_after"), 0))
        QFile::remove(f);
}

TEST_F(PrintingTest, ATestsAnswerForTheModalPreviewReachesThePreview) {
    REQUIRE_SPOOLER();
    Load(PagesDocument(2));
    // The status dialog asks nothing and takes no answer: the one given goes to the preview.
    Dialogs.windowResults = {dialogs::mrOk};
    PreviewViewer(nullptr, Viewer.get());
    // Only the preview asks for a modal result by name; the status window shown during layout
    // leaves no entry.
    EXPECT_EQ(Dialogs.windows, QStringList{"preview"});
    EXPECT_TRUE(Dialogs.windowResults.empty());
    EXPECT_TRUE(Dialogs.texts().isEmpty());
}
