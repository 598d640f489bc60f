#pragma once
// The print tests' set-up: a program folder holding the sample course's preview
// description, a viewer with a document of a known number of pages, and the print
// spooler of scripts/print-spooler.sh when the run has one (CUPS_SERVER and
// COURSE_PRINT_JOBS name it).

#include "html/HtmlFixture.h"
#include "html/uHtmlViewer.h"
#include "support/DialogRecorder.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <memory>

class TfrmPreviewForm;

// A document of `pages` pages, each starting with its title "Page N".
QString PagesDocument(int pages);
// A document of `lines` numbered paragraphs, laid out over as many pages as they need.
QString LinesDocument(int lines);

// pdfinfo's answers about a PDF file.
struct RPdfInfo {
    int Pages = -1;
    double Width = 0; // points, of the first page
    double Height = 0;
};
RPdfInfo PdfInfo(const QString& path);
QString PdfText(const QString& path);

class PrintTest : public ::testing::Test {
public:
    // The folder where the spooler's queue writes each job; "" when the run has none.
    static QString JobsFolder();

protected:
    void SetUp() override;
    void TearDown() override;
    // Loads `html` into the viewer and waits for it.
    void Load(const QString& html);
    // A preview of the viewer's document; `cancelled` as the window tells it.
    std::unique_ptr<TfrmPreviewForm> Preview(bool* cancelled = nullptr);
    // The job files whose title is `title`, after waiting for `count` of them.
    QStringList Jobs(const QString& title, int count);

    CourseFolder Course;
    DialogRecorder Dialogs;
    std::unique_ptr<THtmlViewer> Viewer;
};

// Skips the test when the run has no print spooler.
#define REQUIRE_SPOOLER()                                                                          \
    do {                                                                                           \
        if (PrintTest::JobsFolder().isEmpty())                                                     \
            GTEST_SKIP() << "no print spooler: run scripts/test.sh, or start "                     \
                            "scripts/print-spooler.sh and set CUPS_SERVER and "                    \
                            "COURSE_PRINT_JOBS";                                                   \
    } while (0)
