/*
 * Makes HTML documents of a chosen length, reads finished PDF files back through the pdfinfo and
 * pdftotext programs, and sets up what a print test works with. A test loads a document into the
 * viewer, opens a preview on it and, when a spooler is there, collects the printed files by title.
 * The preview uses the fixture's viewer, so a document has to be loaded first.
 */
#include "PrintFixture.h"

#include "engine/skPrintDescription.h"
#include "print/uPreviewForm.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

// The break stands before every page but the first: 3 pages need 2 breaks. The count holds as long
// as a heading and one line fit on the paper.
QString PagesDocument(int pages) {
    QString html = QStringLiteral("<html><head><title>Pages</title></head><body>");
    for (int i = 1; i <= pages; ++i)
        html += QStringLiteral("<h1 style=\"%1\">Page %2</h1><p>Text of page %2.</p>")
                    .arg(i > 1 ? QStringLiteral("break-before:page") : QString())
                    .arg(i);
    return html + QStringLiteral("</body></html>");
}

QString LinesDocument(int lines) {
    QString html = QStringLiteral("<html><body style=\"font-size:16px\">");
    for (int i = 1; i <= lines; ++i)
        html += QStringLiteral("<p>Line %1 of the document.</p>").arg(i);
    return html + QStringLiteral("</body></html>");
}

// Fields keep their defaults when the program fails or its output does not match, so Pages = -1
// means no answer. From "Page size: 595 x 842 pts" come Width 595 and Height 842.
RPdfInfo PdfInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(20000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    RPdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch())
        info.Pages = pages.captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
    if (size.hasMatch()) {
        info.Width = size.captured(1).toDouble();
        info.Height = size.captured(2).toDouble();
    }
    return info;
}

QString PdfText(const QString& path) {
    QProcess p;
    // The lone "-" sends the text to standard output instead of a file, and -layout keeps words
    // about where they stand on the page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void PrintTest::SetUp() {
    QFile sample(QStringLiteral(COURSE_SOURCE_DIR "/courses/sample/struct_print.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray text = sample.readAll();
    // The skin's pictures are not here; the window looks the same to the tests without it.
    text.replace("skin=skins\\ocean.skn*", "");
    Course.disk(QStringLiteral("struct_print.txt"), text);
    InstallPrintDescription();
    Viewer = std::make_unique<THtmlViewer>();
    Viewer->resize(640, 480);
}

void PrintTest::TearDown() {
    Viewer.reset();
}

void PrintTest::Load(const QString& html) {
    bool loaded = false;
    Viewer->LoadFromString(html);
    Viewer->WhenLoaded([&] { loaded = true; });
    ASSERT_TRUE(WaitUntil([&] { return loaded; }, 20000));
}

std::unique_ptr<TfrmPreviewForm> PrintTest::Preview(bool* cancelled) {
    bool c = false;
    auto form = std::make_unique<TfrmPreviewForm>(nullptr, Viewer.get(), c);
    if (cancelled)
        *cancelled = c;
    return form;
}

// Both variables must be set and the folder must exist; otherwise the answer is empty, and
// REQUIRE_SPOOLER skips the test.
QString PrintTest::JobsFolder() {
    const QString folder = qEnvironmentVariable("COURSE_PRINT_JOBS");
    if (folder.isEmpty() || qEnvironmentVariable("CUPS_SERVER").isEmpty() || !QDir(folder).exists())
        return {};
    return folder;
}

// The title becomes part of a wildcard pattern, so "Pages" finds job-12-Pages.pdf but also
// job-12-My-Pages.pdf. After 30 seconds the files found so far are returned, even if fewer than
// `count`, so the caller has to check the number.
QStringList PrintTest::Jobs(const QString& title, int count) {
    const QString folder = JobsFolder();
    QStringList found;
    auto look = [&] {
        // The look is repeated until enough files are there, and without clearing, each round
        // would add the same names again.
        found.clear();
        QDir dir(folder);
        for (const QString& name :
             dir.entryList({QStringLiteral("job-*-") + title + ".pdf"}, QDir::Files, QDir::Name))
            found << dir.filePath(name);
        return int(found.size()) >= count;
    };
    WaitUntil(look, 30000);
    // Jobs are numbered in order; a name sort would put job 10 before job 9.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        const auto id = [](const QString& s) {
            return QRegularExpression(QStringLiteral("job-(\\d+)-")).match(s).captured(1).toInt();
        };
        return id(a) < id(b);
    });
    return found;
}
