// grid_print through the page printer: the grid's page in the preview, printed through the
// spooler of scripts/print-spooler.sh into PDF files (skipped when the run has none).
#include "print/PrintFixture.h"

#include "controls/skForm.h"
#include "controls/skGrid.h"
#include "engine/skUseStract.h"
#include "print/uPagePrinter.h"
#include "print/uPreviewForm.h"
#include "print/uPrintDialog.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace {

// Answers the preview when it comes up: notes its page count and prints every page, as
// the learner's click on its print button and the dialog's OK would, then closes it.
class PreviewPrinter final : public dialogs::IDialogs {
public:
    explicit PreviewPrinter(QString title) : Title(std::move(title)) {
        previous = dialogs::install(this);
        previousRunner =
            SetPrintDialogRunner([](QWidget*, RPrintDialogRequest& r, std::unique_ptr<QPrinter>&) {
                r.RangeChosen = false;
                return true;
            });
    }
    ~PreviewPrinter() override {
        SetPrintDialogRunner(previousRunner);
        dialogs::install(previous);
    }
    void message(dialogs::MsgKind, const QString& text, const QString&) override { texts << text; }
    int question(const QString&, const QString&) override { return dialogs::mrNo; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    // The status windows inside run as they would; only the preview itself is answered.
    int modalWindow(const QString& name) override {
        TfrmPreviewForm* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TfrmPreviewForm*>(w);
                form && form->objectName() == name && form->PagePrinter())
                preview = form;
        if (!preview || printing)
            return dialogs::mrNone;
        printing = true;
        ++previews;
        pages = preview->PagePrinter()->PageCount();
        preview->PagePrinter()->DocumentName = Title;
        RHelpAction a;
        a.Command = QStringLiteral("print");
        preview->PreviewAction(a);
        printing = false;
        return dialogs::mrOk;
    }
    QStringList texts;
    int previews = 0;
    int pages = -1;

private:
    bool printing = false;
    QString Title;
    dialogs::IDialogs* previous = nullptr;
    TPrintDialogRunner previousRunner;
};

class GridPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        Title = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (JobsFolder().isEmpty())
            return;
        ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull());
        for (const QString& old : Jobs(Title, 0))
            QFile::remove(old);
    }
    void TearDown() override {
        engine.reset();
        form.reset();
        PrintTest::TearDown();
    }
    // A window with the grid "g" of `rows` x `cols` cells and `perTable` columns a table.
    void build(int rows, int cols, int perTable) {
        QByteArray table = QByteArray::number(rows) + "#" + QByteArray::number(cols) + "\r\n";
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                table += "r" + QByteArray::number(r) + "c" + QByteArray::number(c) + "\r\n";
        Course.disk(QStringLiteral("table.txt"), table);
        Course.disk(QStringLiteral("struct_test.txt"),
                    "[main]\r\ntype=form\r\n[g]\r\ntype=grid\r\nmaster=main\r\nload=table.txt\r\n"
                    "color_fix=#C0C0C0\r\ncolor_noteven=#EEEEEE\r\nprint_column=" +
                        QByteArray::number(perTable) + "\r\n");
        form = std::make_unique<TSkForm>();
        engine = std::make_unique<TSkStract>(form.get(), QStringLiteral("struct_test.txt"));
        engine->Build();
        ASSERT_NE(qobject_cast<TSkGrid*>(engine->Registry().FindControl(QStringLiteral("g"))),
                  nullptr);
    }

    QString Title;
    std::unique_ptr<TSkForm> form; // outlives its engine
    std::unique_ptr<TSkStract> engine;
};

} // namespace

TEST_F(GridPrintTest, SmallGridInThreeTablesIsOnePage) {
    REQUIRE_SPOOLER();
    build(3, 7, 2);
    PreviewPrinter seam(Title);
    engine->RunCommand(QStringLiteral("grid_print*g"));
    EXPECT_EQ(seam.previews, 1);
    EXPECT_EQ(seam.pages, 1);
    const QStringList jobs = Jobs(Title, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0]).Pages, 1);
    EXPECT_TRUE(seam.texts.isEmpty()) << seam.texts.join(u'|').toStdString();
}

TEST_F(GridPrintTest, LongGridRunsOverPages) {
    REQUIRE_SPOOLER();
    build(400, 3, 0);
    PreviewPrinter seam(Title);
    engine->RunCommand(QStringLiteral("grid_print*g"));
    ASSERT_EQ(seam.previews, 1);
    // 400 rows of one line each: several A4 pages, far fewer than rows.
    EXPECT_GE(seam.pages, 5);
    EXPECT_LE(seam.pages, 40);
    const QStringList jobs = Jobs(Title, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfInfo(jobs[0]).Pages, seam.pages);
}
