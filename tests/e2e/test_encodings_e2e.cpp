// Course texts saved the ways authors save them, in the packed player: the example course
// with every text file written in Windows-1251, in UTF-8 and in UTF-8 with a byte-order
// mark, beside pages, style sheets and test files that declare their encoding (the test
// file that declares windows-1251 and is UTF-8 among them). Captions, tree, list, combo
// and table items are read as a screen reader reads them; pages and questions from the
// html view's text; style sheets by the markers their rules hide; the journal from its
// file.
#include "ProbeClient.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString kProgram = QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe");
const QString kPack = QStringLiteral(COURSE_BINARY_DIR "/bin/coursepack");
const QString kExample = QStringLiteral(COURSE_SOURCE_DIR "/courses/example");

std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

enum class TSaved { Cp1251, Utf8, Utf8Mark };

QByteArray Saved(const QString& text, TSaved as) {
    switch (as) {
    case TSaved::Cp1251:
        return cp1251::encode(text);
    case TSaved::Utf8:
        return text.toUtf8();
    case TSaved::Utf8Mark:
        return "\xEF\xBB\xBF" + text.toUtf8();
    }
    return {};
}

bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return coursetext::Decode(f.readAll(), coursetext::KindOfName(path));
}

// What the main window gains over the example: a side panel with a label, a tree, a list,
// a combo box and a grid, each loading its own file.
const char* const kSidePanel = R"(
[panel_side]
type=panel
align=left
width=220

[label_side]
type=label
master=panel_side
left=8
top=4
width=200
height=20
caption=Оглавление курса

[tree_toc]
type=tree
master=panel_side
left=4
top=28
width=210
height=120
load=toc.txt
action=html_load*html*insert

[list_items]
type=list_box
master=panel_side
left=4
top=152
width=210
height=60
load=items_list.txt

[combo_level]
type=combo_box
master=panel_side
left=4
top=216
width=210
height=26
read_only=1
load=items_combo.txt

[grid_table]
type=grid
master=panel_side
left=4
top=246
width=210
height=80
load=content\table.txt
)";

// A page: its text, and three markers that its style sheets hide when read right.
QString Page(const QString& meta) {
    return QStringLiteral("<html><head>") + meta +
           QStringLiteral("<link rel=\"stylesheet\" href=\"own.css\">"
                          "<link rel=\"stylesheet\" href=\"declared.css\">"
                          "<link rel=\"stylesheet\" href=\"utf8.css\"></head><body>"
                          "<p>Страница: щука, ёж и «ёлка»</p>"
                          "<p title=\"Щука\">МЕТКА-СВОЯ</p><p title=\"Ёж\">МЕТКА-ОБЪЯВЛЕННАЯ</p>"
                          "<p title=\"Ёлка\">МЕТКА-UTF8</p></body></html>");
}

QString TestFile(const QString& declaration, const QString& question) {
    return declaration +
           QStringLiteral("<LISTDATA title=\"titleA.htm\" template=\"questA1.htm\" "
                          "rep_title=\"rep_titleA.htm\" rep_body=\"rep_questA1.htm\">"
                          "<variant1><quest><QUESTBLOCK1><TEXT>") +
           question +
           QStringLiteral("</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>да</text><text>нет</text>"
                          "</QUESTBLOCK2></quest></variant1></LISTDATA>\r\n");
}

// The example course with every text in `as`, and the extra files.
bool MakeCourse(const QString& dir, TSaved as) {
    QDirIterator it(kExample, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = dir + from.mid(kExample.size());
        const QString ext = QFileInfo(from).suffix().toLower();
        if (ext != u"txt" && ext != u"htm" && ext != u"xml") {
            QDir().mkpath(QFileInfo(to).absolutePath());
            if (!QFile::copy(from, to))
                return false;
            continue;
        }
        QString text = ReadText(from);
        if (from.endsWith(u"/struct_main.txt"))
            text += QString::fromUtf8(kSidePanel);
        if (from.endsWith(u"/options.txt"))
            text.replace(QStringLiteral("file_test=test\\testA1.xml"),
                         QStringLiteral("file_test=test\\testA1.xml;test\\testB1.xml;"
                                        "test\\testC1.xml"))
                .replace(QStringLiteral("count_test=2"), QStringLiteral("count_test=2;1;1"))
                .replace(QStringLiteral("need_title=1"), QStringLiteral("need_title=1;0;0"))
                .replace(QStringLiteral("type_test=0"), QStringLiteral("type_test=0;0;0"))
                .replace(QStringLiteral("from_test=1"), QStringLiteral("from_test=1;1;1"))
                .replace(QStringLiteral("to_test=0"), QStringLiteral("to_test=0;0;0"));
        // A page says what it is saved in: the author changes its declaration with it.
        if (ext == u"htm" && as != TSaved::Cp1251)
            text.replace(QStringLiteral("charset=windows-1251"), QStringLiteral("charset=utf-8"));
        if (!Write(to, Saved(text, as)))
            return false;
    }
    const bool utf8 = as != TSaved::Cp1251;
    const QString declared = utf8 ? QStringLiteral("utf-8") : QStringLiteral("windows-1251");
    return Write(dir + "/toc.txt",
                 Saved(QStringLiteral("Дроби и доли;content\\lesson1.htm\r\n"
                                      "\tСложение дробей;content\\lesson2.htm\r\n"),
                       as)) &&
           Write(dir + "/items_list.txt",
                 Saved(QStringLiteral("Страница без объявления#;#html_load*html*content\\"
                                      "plain.htm\r\n"),
                       as)) &&
           Write(dir + "/items_combo.txt", Saved(QStringLiteral("Средний уровень;2\r\n"), as)) &&
           Write(
               dir + "/content/table.txt",
               Saved(QStringLiteral("2#2\r\nЧислитель\r\nЗнаменатель\r\nтри\r\nчетыре\r\n"), as)) &&
           // Pages: one without a declaration and one that declares what it is.
           Write(dir + "/content/plain.htm", Saved(Page({}), as)) &&
           Write(dir + "/content/declared.htm",
                 Saved(Page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                            declared + "\">"),
                       as)) &&
           // Sheets: one in the course's encoding without @charset (it takes the page's
           // when it is not UTF-8), one that declares windows-1251, one UTF-8 without
           // @charset (linked from Windows-1251 pages too).
           Write(dir + "/content/own.css", Saved("p[title=\"Щука\"]{display:none}", as)) &&
           Write(dir + "/content/declared.css",
                 cp1251::encode(u"@charset \"windows-1251\";\np[title=\"Ёж\"]{display:none}")) &&
           Write(dir + "/content/utf8.css", QString("p[title=\"Ёлка\"]{display:none}").toUtf8()) &&
           // Test files: the example's declares windows-1251 (and is UTF-8 in the UTF-8
           // courses); one declares nothing; one declares UTF-8 and is.
           Write(dir + "/test/testB1.xml", Saved(TestFile({}, "Щука — это рыба?"), as)) &&
           Write(dir + "/test/testC1.xml",
                 TestFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "Ёж — это зверь?")
                     .toUtf8());
}

struct TRow {
    const char* name;
    TSaved as;
};

} // namespace

TEST(EncodingsE2E, EveryCourseTextReadsRightHoweverItWasSaved) {
    const TRow rows[] = {
        {"Windows-1251", TSaved::Cp1251},
        {"UTF-8 without a mark", TSaved::Utf8},
        {"UTF-8 with a mark", TSaved::Utf8Mark},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString course = dir.filePath("course");
        ASSERT_TRUE(MakeCourse(course, row.as));
        const QString archive = dir.filePath("course.dat");
        QProcess pack;
        pack.setProcessChannelMode(QProcess::MergedChannels);
        pack.start(kPack, {"create", course, archive, "--scramble", "*.txt,*.htm"});
        ASSERT_TRUE(pack.waitForFinished(60000));
        ASSERT_EQ(pack.exitCode(), 0) << pack.readAll().toStdString();

        TProbeClient player(kProgram);
        TProbeClient::TOptions options;
        options.Args = {"--course", archive};
        ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
        QJsonObject s = player.WaitScreen("Instruction");
        ASSERT_TRUE(s["ok"].toBool()) << S(s) << player.Log().toStdString();

        // Description file and item files, as a screen reader reads them.
        const QJsonObject window = player.Request({{"cmd", "accessible"}});
        ASSERT_TRUE(window["ok"].toBool()) << S(window) << player.Log().toStdString();
        EXPECT_EQ(window["name"].toString().toStdString(), "Пример курса") << S(window);
        const QJsonArray texts = window["texts"].toArray();
        for (const char* want :
             {"Урок 1", "Начать тест", "Оглавление курса", "Дроби и доли",
              "Страница без объявления", "Средний уровень", "Числитель", "четыре"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << "\n" << S(window);

        // Questions of all three test files, on the test page of variant 1.
        EXPECT_TRUE(player.Key("Ctrl+1")["ok"].toBool());
        s = player.WaitScreen("Test");
        ASSERT_TRUE(s["ok"].toBool()) << S(s);
        const QString test = player.Text();
        for (const char* q :
             {"Сколько частей взято в дроби 3/4?", "Щука — это рыба?", "Ёж — это зверь?"})
            EXPECT_TRUE(test.contains(QString::fromUtf8(q))) << q << "\n" << test.toStdString();
        // Checked: the row of four questions goes to the journal, written in the encoding
        // its template declares.
        EXPECT_TRUE(player.Click("but_test_examen")["ok"].toBool());
        s = player.WaitScreen("Answer");
        ASSERT_TRUE(s["ok"].toBool()) << S(s);
        const QJsonObject journal = player.Journal();
        const QString rows = journal["text"].toString();
        EXPECT_TRUE(rows.contains(QStringLiteral("Журнал тестирования")) &&
                    rows.contains(QStringLiteral("/4</td>")))
            << rows.toStdString();
        QFile written(journal["path"].toString());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString title = QStringLiteral("Журнал тестирования");
        EXPECT_TRUE(written.readAll().contains(row.as == TSaved::Cp1251 ? cp1251::encode(title)
                                                                        : title.toUtf8()));

        // Pages and their style sheets.
        for (const char* page : {"plain.htm", "declared.htm"}) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(
                player.Action(QStringLiteral("html_load*html*content\\") + page)["ok"].toBool());
            QString text;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    text = player.Text();
                    return text.contains(QStringLiteral("Страница: щука, ёж и «ёлка»"));
                },
                30000))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("МЕТКА"))) << text.toStdString();
        }
        // The tree's page from its item: the item chosen, Enter on it.
        EXPECT_TRUE(player.Action("tree_go*tree_toc*content\\lesson2.htm")["ok"].toBool());
        EXPECT_TRUE(player.Key("Return")["ok"].toBool());
        QString lesson;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                lesson = player.Text();
                return lesson.contains(QStringLiteral("Сложение дробей"));
            },
            30000))
            << lesson.toStdString();

        const QJsonObject state = player.State();
        EXPECT_TRUE(state["messages"].toArray().isEmpty()) << S(state);
        if (::testing::Test::HasFailure())
            std::cerr << "--- player output ---\n" << player.Log().toStdString() << "\n";
        player.Stop();
    }
}
