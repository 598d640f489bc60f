// The course's full-text index: page text extraction, building from the archive and the
// disk through the virtual file access, Russian and Latin word forms, phrases, ranking,
// and an index that no longer matches its course being built anew.
#include "archive/ArchiveFixture.h"
#include "archive/gPackArchive.h"
#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "html/uCourseFolders.h"
#include "html/uCourseUrl.h"
#include "support/TestCourseFolders.h"
#include "tutor/uCourseIndex.h"
#include "util/uCodePage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

using namespace courseindex;

namespace {

QString page(const QString& title, const QString& body, const QString& head = {}) {
    return QStringLiteral("<html><head>") + head + QStringLiteral("<title>") + title +
           QStringLiteral("</title></head><body>") + body + QStringLiteral("</body></html>");
}

QByteArray cp1251Page(const QString& title, const QString& body) {
    return cp1251::encode(page(title, body));
}

// UTF-8 declared in the page, no byte-order mark: the view reads it by the declaration.
QByteArray utf8Page(const QString& title, const QString& body) {
    return page(title, body, QStringLiteral("<meta charset=\"utf-8\">")).toUtf8();
}

std::vector<QString> pagesOf(const std::vector<RHit>& hits) {
    std::vector<QString> out;
    for (const RHit& h : hits) {
        QString p = h.Page;
        out.push_back(p.mid(p.lastIndexOf(u'\\') + 1).toLower());
    }
    return out;
}

class CourseIndexTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        ASSERT_TRUE(cache.isValid());
        folder = cache.filePath(QStringLiteral("index"));
    }

    // The archive of the course: page name (lower case) -> bytes; scrambled like the
    // sample's pages.
    void writeArchive(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
        CloseArchive();
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        packfmt::TPackWriter w(buf, scramble::kDefaultScrambleKey);
        for (const auto& [name, data] : entries)
            EXPECT_TRUE(w.AddEntry(name, data, packfmt::kFlagScrambled));
        EXPECT_TRUE(w.Finish());
        ASSERT_TRUE(MountArchive(put(buf.data())));
    }

    void writeLoose(const QString& rel, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir.filePath(rel)).absolutePath());
        put(bytes, rel);
    }

    RBuildInput input(const QStringList& seeds = {}) const {
        RBuildInput in;
        in.Excluded = {winFolder() + QStringLiteral("TEST\\")};
        in.ArchivePages = ArchivePages();
        for (const QString& s : seeds)
            in.Seeds.append(winFolder() + s);
        in.Stamp = ArchiveStamp();
        in.Decode = courseurl::DecodePage;
        return in;
    }

    static std::vector<RFetched> fetchHere(const QStringList& names) {
        std::vector<RFetched> out;
        for (const QString& n : names)
            out.push_back(FetchPage(n, coursefolders::Inside));
        return out;
    }

    RBuildResult build(const QStringList& seeds = {}) {
        RBuildResult r = BuildIndex(folder, input(seeds), fetchHere);
        EXPECT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_TRUE(index.Open(folder));
        return r;
    }

    std::vector<QString> find(const QString& query) {
        QString error;
        auto hits = index.Search(query, 20, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return pagesOf(hits);
    }

    // The sample of the tests: two encodings, archive and loose pages, a link out of the
    // course.
    void writeCourse() {
        writeArchive({
            {"content\\uplands.htm",
             cp1251Page(QStringLiteral("Возвышенности России"),
                        QStringLiteral("<p>Среднерусская возвышенность лежит в центре.</p>"
                                       "<a href=\"Volga.HTM#mouth\">Волга</a>"))},
            {"content\\volga.htm",
             utf8Page(QStringLiteral("Волга"),
                      QStringLiteral("<p>Волга течёт мимо возвышенности и впадает в "
                                     "Каспийское море. The river is long.</p>"
                                     "<script>var secret = 'скрытое';</script>"
                                     "<style>p { color: red }</style><!-- заметка -->"
                                     "<a href='../Loose/Angara.htm'>Ангара</a>"
                                     "<a href='../../") +
                          outsideName() + QStringLiteral("/x.htm'>вне курса</a>"))},
            {"content\\orphan.htm",
             cp1251Page(QStringLiteral("Озёра"), QStringLiteral("Байкал &mdash; глубокое озеро."))},
            {"content\\pic.jpg", QByteArray("not a page")},
            {"content\\empty.htm", QByteArray()},
            // The tutor's templates: excluded by the caller.
            {"test\\quest.htm",
             cp1251Page(QStringLiteral("Шаблон"), QStringLiteral("Каспийское <question>"))},
        });
        // Only on disk, reached through a link, in another letter case than the link's.
        writeLoose(
            QStringLiteral("loose/ANGARA.htm"),
            cp1251Page(QStringLiteral("Ангара"), QStringLiteral("Ангара вытекает из Байкала.")));
        // Only on disk, named by the content tree.
        writeLoose(
            QStringLiteral("tree/Lena.htm"),
            utf8Page(QStringLiteral("Лена"), QStringLiteral("Лена впадает в море Лаптевых.")));
        // Outside the course folders, linked from a page.
        QFile out(outside.filePath(QStringLiteral("x.htm")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(cp1251Page(QStringLiteral("Чужая"), QStringLiteral("чужая страница")));
    }
    QString outsideName() const { return QFileInfo(outside.path()).fileName(); }

    const TCourseFoldersOnly only; // the temporary folder is no course folder here
    QTemporaryDir cache;
    QTemporaryDir outside;
    QString folder;
    TCourseIndex index;
};

} // namespace

TEST(CourseIndexText, PageTextTitleAndLinks) {
    struct Case {
        const char* html;
        const char* title;
        const char* text;
        QStringList links;
    };
    const Case cases[] = {
        {"<html><head><title>Реки</title><style>b{}</style></head>"
         "<body><h1>Заголовок</h1><p>Один&nbsp;&laquo;два&raquo;</p><p>три</p></body></html>",
         "Реки",
         "Заголовок\nОдин «два»\nтри",
         {}},
        // No title: the first heading, markup inside it joined.
        {"<body><h2>Воз<b>вы</b>шенность</h2>текст<h2>второй</h2></body>",
         "Возвышенность",
         "Возвышенность\nтекст\nвторой",
         {}},
        // Scripts, styles, comments and declarations give no text; entities are decoded.
        {"<!DOCTYPE html><p>a<script>if (a<b) x='</p>';</script>b<!-- c -->&#1076;&#x434;</p>"
         "<style>p{}</style>",
         "",
         "abдд",
         {}},
        // Links of anchors, areas and frames as written; a "<" that opens no tag is text.
        {"<a href=\"x.htm#a\">x</a> 1 < 2 <area href='y.html'><iframe src=z.htm></iframe>"
         "<img src=p.jpg alt=\"картинка\">",
         "",
         "x 1 < 2 картинка",
         {"x.htm#a", "y.html", "z.htm"}},
    };
    for (const Case& c : cases) {
        const RPageText p = ExtractPage(QString::fromUtf8(c.html));
        EXPECT_EQ(p.Title, QString::fromUtf8(c.title)) << c.html;
        EXPECT_EQ(p.Text, QString::fromUtf8(c.text)) << c.html;
        EXPECT_EQ(p.Links, c.links) << c.html;
    }
}

TEST(CourseIndexText, RussianAndLatinStems) {
    EXPECT_EQ(StemWord(QStringLiteral("возвышенностью")),
              StemWord(QStringLiteral("возвышенности")));
    EXPECT_EQ(StemWord(QStringLiteral("Озёрами")), StemWord(QStringLiteral("озера")));
    EXPECT_EQ(StemWord(QStringLiteral("rivers")), StemWord(QStringLiteral("river")));
    EXPECT_NE(StemWord(QStringLiteral("река")), StemWord(QStringLiteral("рука")));
}

TEST_F(CourseIndexTest, FindsWordFormsPhrasesAndRanksTitlesFirst) {
    writeCourse();
    const RBuildResult r = build({QStringLiteral("TREE\\lena.htm")});
    // The archive's four pages (an empty one too), the loose page a link reaches and the one
    // the tree names; not the picture, not the page outside the course.
    EXPECT_EQ(r.Pages, 6);
    EXPECT_TRUE(IndexIsCurrent(folder, ArchiveStamp()));

    // A word in another form finds both pages; the one with it in its title comes first.
    EXPECT_EQ(find(QStringLiteral("возвышенностью")),
              (std::vector<QString>{"uplands.htm", "volga.htm"}));
    EXPECT_EQ(find(QStringLiteral("ОЗЕРА")), (std::vector<QString>{"orphan.htm"}));
    EXPECT_EQ(find(QStringLiteral("rivers")), (std::vector<QString>{"volga.htm"}));
    // All words are required; a phrase keeps its order.
    EXPECT_EQ(find(QStringLiteral("Волга Каспийское")), (std::vector<QString>{"volga.htm"}));
    EXPECT_EQ(find(QStringLiteral("\"Каспийское море\"")), (std::vector<QString>{"volga.htm"}));
    EXPECT_TRUE(find(QStringLiteral("\"море Каспийское\"")).empty());
    // Scripts, styles and comments are not text; nor is a word no page holds.
    EXPECT_TRUE(find(QStringLiteral("скрытое")).empty());
    EXPECT_TRUE(find(QStringLiteral("заметка")).empty());
    EXPECT_TRUE(find(QStringLiteral("абракадабра")).empty());
    EXPECT_TRUE(find(QStringLiteral("\"")).empty());
    // Pages only on disk (in another letter case) and only in the archive.
    EXPECT_EQ(find(QStringLiteral("вытекает")), (std::vector<QString>{"angara.htm"}));
    EXPECT_EQ(find(QStringLiteral("Лаптевых")), (std::vector<QString>{"lena.htm"}));
    EXPECT_EQ(find(QStringLiteral("глубоких")), (std::vector<QString>{"orphan.htm"}));
    // Pages under an excluded folder (in another letter case) are not read.
    EXPECT_EQ(find(QStringLiteral("Каспийское")), (std::vector<QString>{"volga.htm"}));
    // The page a link names outside the course folders is not read.
    EXPECT_TRUE(find(QStringLiteral("чужая")).empty());
}

TEST_F(CourseIndexTest, HitsCarryTitlesSnippetsAndThePagesOwnSpellings) {
    writeCourse();
    build();
    const auto hits = index.Search(QStringLiteral("возвышенностью море"), 10);
    ASSERT_EQ(hits.size(), 1u);
    const RHit& h = hits[0];
    EXPECT_EQ(h.Page, winFolder() + QStringLiteral("content\\volga.htm"));
    EXPECT_EQ(h.Title, QStringLiteral("Волга"));
    EXPECT_TRUE(h.Snippet.contains(QStringLiteral("<b>возвышенности</b>")))
        << h.Snippet.toStdString();
    EXPECT_TRUE(h.Snippet.contains(QStringLiteral("<b>море</b>"))) << h.Snippet.toStdString();
    EXPECT_EQ(h.Words, (QStringList{QStringLiteral("возвышенности"), QStringLiteral("море")}));
}

TEST_F(CourseIndexTest, AnIndexThatNoLongerMatchesItsCourseIsNotCurrent) {
    writeCourse();
    build();
    EXPECT_TRUE(IndexIsCurrent(folder, ArchiveStamp()));
    // Another course's stamp, or other content files.
    EXPECT_FALSE(IndexIsCurrent(folder, ArchiveStamp() + QStringLiteral("\tother")));

    // A loose page read for the index changes.
    writeLoose(QStringLiteral("loose/ANGARA.htm"),
               cp1251Page(QStringLiteral("Ангара"), QStringLiteral("Ангара замерзает зимой.")));
    EXPECT_FALSE(IndexIsCurrent(folder, ArchiveStamp()));
    build();
    EXPECT_EQ(find(QStringLiteral("замерзает")), (std::vector<QString>{"angara.htm"}));

    // The archive is written anew: its stamp changes, and the rebuilt index has the new page.
    const QString before = ArchiveStamp();
    writeArchive({{"content\\new.htm",
                   cp1251Page(QStringLiteral("Новая"), QStringLiteral("Енисей длиннее Волги."))}});
    EXPECT_NE(ArchiveStamp(), before);
    EXPECT_FALSE(IndexIsCurrent(folder, ArchiveStamp()));
    build();
    EXPECT_EQ(find(QStringLiteral("Енисей")), (std::vector<QString>{"new.htm"}));
    EXPECT_TRUE(find(QStringLiteral("Каспийское")).empty());
}

TEST_F(CourseIndexTest, ADamagedIndexIsBuiltAnewInTheBackground) {
    writeCourse();
    build();
    index.Close();
    // Garbage over every table of the database.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    int damaged = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.fileName().endsWith(QLatin1String(".glass")))
            continue;
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        f.write(QByteArray(int(std::min<qint64>(size, 8192)), '\x5A'));
        ++damaged;
    }
    ASSERT_GT(damaged, 0);
    EXPECT_FALSE(IndexIsCurrent(folder, ArchiveStamp()));

    // The job finds it not current, builds it on its own thread and reads through this one.
    TIndexJob job(folder, input(),
                  [](const QString& n) { return FetchPage(n, coursefolders::Inside); });
    QEventLoop loop;
    bool finished = false;
    int progressed = 0;
    QObject::connect(&job, &TIndexJob::Progress, [&](int done, int known) {
        EXPECT_LE(done, known);
        ++progressed;
    });
    QObject::connect(&job, &TIndexJob::Finished, [&](bool ok) {
        EXPECT_TRUE(ok) << job.Result().Error.toStdString();
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    job.Start();
    loop.exec();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(job.Rebuilt());
    EXPECT_GT(progressed, 0);
    EXPECT_TRUE(IndexIsCurrent(folder, ArchiveStamp()));
    ASSERT_TRUE(index.Open(folder));
    auto baikal = find(QStringLiteral("Байкал"));
    std::sort(baikal.begin(), baikal.end());
    EXPECT_EQ(baikal, (std::vector<QString>{"angara.htm", "orphan.htm"}));
}

TEST_F(CourseIndexTest, WhatAGonePlayerLeftHalfBuiltIsRemoved) {
    writeCourse();
    // A process id no process has (beyond the kernel's limit), and this process's own.
    const QString gone = folder + QStringLiteral(".new-99999999-1");
    const QString mine =
        folder + QStringLiteral(".new-%1-1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(gone) && QDir().mkpath(mine));
    build();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(mine)); // another build of this process may be running
}

TEST_F(CourseIndexTest, AJobStoppedMidwayLeavesTheOldIndex) {
    writeCourse();
    build();
    index.Close();
    // A stamp that forces a build; the job is destroyed before its thread is served.
    RBuildInput in = input();
    in.Stamp += QStringLiteral("\tchanged");
    {
        TIndexJob job(folder, in,
                      [](const QString& n) { return FetchPage(n, coursefolders::Inside); });
        job.Start();
    }
    EXPECT_TRUE(IndexIsCurrent(folder, ArchiveStamp()));
}
