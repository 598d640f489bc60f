// The course checker: the two courses of courses/ are clean as folders and as archives;
// a table of broken copies of the example course, one fault each, each named with its
// file and line, exit status 1.
#include "tools/uCoursePack.h"

#include "tools/uPageRefs.h"
#include "util/uCodePage.h"
#include "util/uSettings.h"
#include "util/uTextEncoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// COURSE_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time.
// Tests that need a fault edit a copy in the temporary folder, not these folders.
const QString kExample = QStringLiteral(COURSE_SOURCE_DIR "/courses/example");
const QString kSample = QStringLiteral(COURSE_SOURCE_DIR "/courses/sample");

// The tests expect rc 0 for a clean course, 1 for one with problems or one that cannot be read,
// and 2 when no course is given. Problems of a readable course are looked for in out, and the
// damaged archive's message in err.
struct Result {
    int rc;
    QString out, err;
};

// Calls the tool in this process, so no binary has to be built or found. Both streams are flushed
// before the strings are copied into the result, so nothing written can be left behind in a
// buffer.
Result run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = RunCoursePack(args, o, e);
    o.flush();
    e.flush();
    return {rc, out, err};
}

// Walks files only, so an empty folder is not carried over; the folders of the files are made as
// they are met. For example, content/lesson1.htm below `from` lands at content/lesson1.htm below
// `to`. QFile::copy does not overwrite, so a file that already stands at the target stays as it
// is.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + u'/' + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).path());
        QFile::copy(src, dst);
    }
}

// Replaces `what` by `with` in the course file `name`; the file's own encoding is kept
// (UTF-8 with or without a byte-order mark, or Windows-1251).
bool edit(const QString& root, const QString& name, const QString& what, const QString& with) {
    QFile f(root + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    // The search text has to be in the bytes the file uses, or Cyrillic would not be found. For
    // plain ASCII text the choice does not matter, as both encodings give the same bytes.
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF") || coursetext::IsMultiByteUtf8(bytes);
    const QByteArray a = utf8 ? what.toUtf8() : cp1251::encode(what);
    const QByteArray b = utf8 ? with.toUtf8() : cp1251::encode(with);
    // Absent text gives false with the file untouched, so a caller can try again with the other
    // line ending.
    if (!bytes.contains(a))
        return false;
    // Replaces every occurrence, not just the first. A text in a table below should therefore be
    // long enough to hit only the place that is meant.
    bytes.replace(a, b);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// The 1-based line of the first line of `name` that contains `text`.
int lineOf(const QString& root, const QString& name, const QString& text) {
    // Read again from disk, so that after an edit the number is that of the edited file.
    QFile f(root + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Splitting at LF leaves a CR at the end of the lines of a CR LF file, which does no harm to a
    // contains() test. The text looked for must lie within one line, as one with a line break in
    // it can match nothing here.
    const QStringList lines = coursetext::Decode(f.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i + 1;
    // A caller that puts -1 into the expected ":line: " finds no such report, so a wrong text
    // shows up as a failed check.
    return -1;
}

// Each test gets a fixture object of its own and with it an empty folder, so folder names need to
// be unique only within one test.
class CourseCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps whatever the checked code stores as settings in this test's folder and out of the
        // user's own.
        TSettings::SetStoreOverride(tmp.filePath(QStringLiteral("settings.ini")));
    }
    // Runs before the fixture's members are destroyed, so the override is withdrawn while the
    // folder it points into still exists.
    void TearDown() override { TSettings::SetStoreOverride(QString()); }
    QTemporaryDir tmp;
};

} // namespace

TEST_F(CourseCheck, TheCoursesOfTheSourceTreeAreClean) {
    for (const QString& course : {kExample, kSample}) {
        const Result folder = run({QStringLiteral("check"), course});
        EXPECT_EQ(folder.rc, 0) << folder.out.toStdString() << folder.err.toStdString();
        // Packed as the build packs them, scrambled text included.
        const QString archive = tmp.filePath(QFileInfo(course).fileName() + ".dat");
        // The source folder is checked first, so a failure of the packed check alone points to
        // packing or to reading the archive. The masks select the text and page files, which the
        // checker must then read in their scrambled form.
        ASSERT_EQ(run({"create", course, archive, "--scramble", "*.txt,*.htm"}).rc, 0);
        const Result packed = run({QStringLiteral("check"), archive});
        EXPECT_EQ(packed.rc, 0) << packed.out.toStdString() << packed.err.toStdString();
    }
}

namespace {

// Writes `bytes` as the course file `name` (cp1251 text unless it says otherwise).
void put(const QString& root, const QString& name, const QByteArray& bytes) {
    const QString path = root + u'/' + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A fatal assertion leaves only the function it stands in. If the file cannot be opened, the
    // test is marked as failed but goes on in the caller.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The literals of this source are UTF-8, while the course files built from them are to be
// Windows-1251.
QByteArray cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

} // namespace

TEST_F(CourseCheck, EachFaultIsNamedWithItsFileAndLine) {
    // One row is one fault: in a fresh copy of the example, `from` in `file` becomes `to`, and the
    // report must then contain `mention`. Multi-line texts are written with LF, whatever the file
    // itself uses.
    struct Case {
        const char* what;
        QString file, from, to;
        QString mention;  // in the report line ("" none: the course stays clean)
        // Searched for in `file` after the edit, so it has to be part of the new text or of what
        // was left alone. Leave it empty when the report is about another file, as with three.htm,
        // whose line is part of the mention instead.
        QString lineText; // the report names the line holding it ("" no line check)
        // The default lets rows without extra files leave this out. A row may have its fault only
        // here: the message window row has equal `from` and `to`, so struct_main.txt keeps its
        // content and just the added description is wrong.
        std::vector<std::pair<QString, QByteArray>> add = {}; // files put beside
    };
    const QString main = QStringLiteral("struct_main.txt");
    // An anchor for adding sections: rows replace it by itself plus new text, so the sections
    // before it keep their lines and their meaning.
    const QString end = QStringLiteral("caption=Журнал\naction=go_diary\n");
    // To add a row, pick an edit that causes a single report, as the loop counts them. In the
    // malformed number row, for instance, width=110 becomes width=11O with a letter O at the end;
    // the mention is «не целое число» and the line is found by searching for width=11O. In the
    // menu row two of the five commands are cut while the captions stay, hence 5 against 3 in the
    // message. The row with an empty mention works the other way round: its names stand in escaped
    // text, comments, scripts, styles and a textarea, and none may be reported.
    const Case cases[] = {
        {"unknown kind, in the player's words", main, "[html]\ntype=html", "[html]\ntype=htlm",
         "MakeObject. Объект html имеет неизвестный тип htlm", "type=htlm"},
        {"unknown key", main, "[toolbar]\ntype=panel", "[toolbar]\ntype=panel\ncolour=1",
         "ключ «colour»", "colour=1"},
        {"master missing", main, "[but_menu]\ntype=sp_button\nmaster=toolbar",
         "[but_menu]\ntype=sp_button\nmaster=tolbar", "не размещён: не найден контейнер tolbar",
         "master=tolbar"},
        {"master not a container", main, "[but_lesson1]\ntype=sp_button\nmaster=toolbar",
         "[but_lesson1]\ntype=sp_button\nmaster=but_menu", "не panel", "master=but_menu"},
        {"master in a cycle", main, "[panel_test]\ntype=panel",
         "[panel_test]\ntype=panel\nmaster=panel_test", "по кругу", "master=panel_test"},
        {"missing menu", main, "menu_show*menu_main", "menu_show*menu_mian",
         "нет контрола «menu_mian»", "menu_show*menu_mian"},
        {"reference key to a missing control", main, "[html]\ntype=html",
         "[html]\ntype=html\nlabel_title=label_head", "«label_head»", "label_title="},
        {"missing page", main, "content\\lesson2.htm", "content\\lesson3.htm",
         "нет файла «content\\lesson3.htm»", "lesson3.htm"},
        {"missing picture in a page", "content/lesson1.htm", "<h1>",
         "<img src=\"img/none.png\"><h1>", "нет файла «img/none.png»", "none.png"},
        {"misspelt command, with the nearest name", main, "action=html_load*html*content\\lesson2",
         "action=html_laod*html*content\\lesson2",
         "неизвестная команда «html_laod» — может быть, html_load?", "html_laod"},
        {"command naming a control of another kind", main, "action=html_load*html*content\\lesson2",
         "action=html_load*but_menu*content\\lesson2", "[but_menu] — sp_button, а нужен html",
         "html_load*but_menu"},
        {"command missing its control", main, "action=go_diary", "action=panel_show_or_hide",
         "не хватает аргумента 1 (panel)", "action=panel_show_or_hide"},
        {"the main window's command in a window of form_show",
         main,
         "action=go_diary",
         "action=form_show*struct_about.txt",
         "выполняет только окно struct_main.txt",
         "",
         {{"struct_about.txt",
           "[about]\r\ntype=form\r\n[b]\r\ntype=button\r\naction=go_diary\r\n"}}},
        {"commands after one the main window takes", main, "action=go_diary",
         "action=go_diary//label*label_timer*x", "команды после «go_diary» не выполнятся",
         "action=go_diary//label"},
        {"a window form_show opens is missing", main, "action=go_diary",
         "action=form_show*struct_help.txt", "нет файла «struct_help.txt»",
         "form_show*struct_help.txt"},
        {"two sliders named before their sections", main, end,
         end + "[movie]\ntype=flash\ntrack_bar=vbar\n[sound]\ntype=media\ntrack_bar=hbar\n"
               "[vbar]\ntype=track_bar\n[hbar]\ntype=track_bar\n",
         "[vbar] создаётся позже [movie]", "track_bar=vbar"},
        {"a print button without the preview's description", main, "action=go_diary",
         "action=html_preview*html", "описания struct_print.txt", "html_preview*html"},
        {"a page reached only through a tree",
         main,
         end,
         end + "[toc]\ntype=tree\nload=toc.txt\naction=html_load*html\n",
         "three.htm:1: <img src>: в курсе нет файла «pic.png»",
         "",
         {{"toc.txt", cp("Уроки\n\tТри;content\\three.htm\n")},
          {"content/three.htm", cp("<html><body><img src=\"pic.png\"></body></html>")}}},
        {"a list item whose command is wrong",
         main,
         end,
         end + "[lst]\ntype=list_box\nload=items.txt\naction=insert\n",
         "неизвестная команда «go_dairy» — может быть, go_diary?",
         "action=insert",
         {{"items.txt", cp("Журнал#;#go_dairy\n")}}},
        {"a page link's command", "content/lesson1.htm", "<h1>",
         "<a href=\"$label*label_nowhere*x\">x</a><h1>", "нет контрола «label_nowhere»",
         "label_nowhere"},
        {"a picture link without the picture window",
         "content/lesson1.htm",
         "<h1>",
         "<a href=\"big.png\">x</a><h1>",
         "struct_viewpic.txt",
         "big.png",
         {{"content/big.png", "png"}}},
        {"markup that is text names nothing", "content/lesson1.htm", "<h1>",
         "<pre>&lt;img src=\"none1.png\"&gt; src=images[name</pre>"
         "<!-- <img src=\"none2.png\"> --><script>document.images[name].src = \"none3.png\";"
         "var a = '<img src=\"none4.png\">';</script><style>a { background: url(none5.png) "
         "}</style><textarea><img src=\"none6.png\"></textarea><h1>",
         "", ""},
        {"a message window without a way out",
         main,
         "action=go_diary",
         "action=go_diary",
         "нечем закрыть",
         "",
         {{"struct_message.txt", "[msg]\r\ntype=form\r\n[label_messge]\r\ntype=label\r\n"}}},
        {"menu items without commands", main,
         "action=click_spbut*but_lesson1;click_spbut*but_lesson2;show_test;go_diary;form_close",
         "action=click_spbut*but_lesson1;click_spbut*but_lesson2;show_test",
         "в caption 5 пунктов, в action 3 команд", "action=click_spbut*but_lesson1;"},
        {"malformed number", main, "width=110", "width=11O", "не целое число", "width=11O"},
        {"malformed colour", main, "[html]\ntype=html", "[html]\ntype=html\ncolor=#GG0000",
         "не цвет", "color=#GG0000"},
        {"malformed anchor", main, "anchor=* 6 12 *", "anchor=* 6 12 x", "не четыре поля",
         "anchor=* 6 12 x"},
        {"no form section", main, "[main]\ntype=form", "[main]\ntype=none", "нет секции типа form",
         ""},
        {"plan lists of different lengths", "options.txt", "need_title=1", "need_title=1;1",
         "в need_title 2 значений", "need_title"},
        {"missing test file", "options.txt", "test\\testA1.xml", "test\\testA9.xml",
         "нет файла «test\\testA9.xml»", "file_test"},
        {"question without its text", "test/testA1.xml",
         "<QUESTBLOCK1><TEXT>1/5 + 2/5 =</TEXT></QUESTBLOCK1>", "", "нет QUESTBLOCK1", ""},
        {"XML not well-formed", "test/testA1.xml", "</variant2>", "</variant>", "XML с ошибкой",
         ""},
        {"template without the right-answer marker", "test/questA1.htm", " need=\"<need1>\"", "",
         "нет <need1>", ""},
        {"journal template without its marker", "content/Journal.htm", "<insert>", "", "<insert>",
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The folders are named 0, 1, 2 and so on, one for each row, so the fault of one row
        // cannot show up in the report of the next.
        const QString root = tmp.filePath(QString::number(n++));
        copyTree(kExample, root);
        for (const auto& [name, bytes] : c.add)
            put(root, name, bytes);
        // Descriptions keep CR LF or LF as written: edit the LF form of both.
        QString from = c.from, to = c.to;
        // The LF form is tried first. It fails on a multi-line text in a CR LF file, and the
        // second try then uses CR LF in both texts, so the file doesn't end up with mixed line
        // ends. For a single-line text both tries are the same.
        bool changed = edit(root, c.file, from, to);
        if (!changed) {
            from.replace("\n", "\r\n");
            to.replace("\n", "\r\n");
            changed = edit(root, c.file, from, to);
        }
        // Fails when the example course was changed and no longer holds the row's `from`. Without
        // this check the unedited course would be reported as clean, which would look like a fault
        // of the checker.
        ASSERT_TRUE(changed) << c.what << ": the fixture no longer holds its text";
        const Result r = run({QStringLiteral("check"), root});
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // A row without a mention ends here: it asks for exit status 0, and its line text is not
        // looked at.
        if (c.mention.isEmpty()) {
            EXPECT_EQ(r.rc, 0) << c.what << ": " << r.out.toStdString();
            continue;
        }
        EXPECT_EQ(r.rc, 1) << c.what;
        QString hit;
        for (const QString& l : lines)
            if (l.contains(c.mention))
                hit = l;
        // Fatal, because the line check below reads `hit`. If several lines contain the mention,
        // the last one was kept.
        ASSERT_FALSE(hit.isEmpty()) << c.what << ": " << r.out.toStdString();
        // One fault, one report (the two sliders are two).
        EXPECT_EQ(lines.size(), c.to.contains("hbar") ? 2 : 1)
            << c.what << ": " << r.out.toStdString();
        if (!c.lineText.isEmpty()) {
            const int line = lineOf(root, c.file, c.lineText);
            // The colons on both sides keep a number from matching part of a longer one: ":2: " is
            // not found in ":12: ".
            EXPECT_TRUE(hit.contains(QStringLiteral(":%1: ").arg(line)))
                << c.what << ": line " << line << " in " << hit.toStdString();
        }
    }
}

// For tools: one JSON document with every problem, its file and line.
TEST_F(CourseCheck, JsonGivesTheSameProblems) {
    // Uses an edit that gives exactly one report, so the text output is a single line to compare
    // with.
    const QString root = tmp.filePath("json");
    copyTree(kExample, root);
    ASSERT_TRUE(edit(root, "struct_main.txt", "width=110", "width=11O"));
    const Result text = run({QStringLiteral("check"), root});
    const Result json = run({QStringLiteral("check"), QStringLiteral("--format=json"), root});
    EXPECT_EQ(json.rc, 1);
    const QJsonObject doc = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // A missing key gives false as well, so this alone would also pass on output that is not JSON.
    // The array size checked below rules that out.
    EXPECT_FALSE(doc["ok"].toBool());
    const QJsonArray problems = doc["problems"].toArray();
    ASSERT_EQ(problems.size(), 1) << json.out.toStdString();
    const QJsonObject p = problems[0].toObject();
    // Puts file, line and message together in the form of the text report, "file:line: message",
    // so the two formats cannot drift apart without a failure here. The text output is trimmed of
    // its final line break.
    EXPECT_EQ(QStringLiteral("%1:%2: %3")
                  .arg(p["file"].toString())
                  .arg(p["line"].toInt())
                  .arg(p["message"].toString()),
              text.out.trimmed());
    const Result clean = run({QStringLiteral("check"), QStringLiteral("--format=json"), kExample});
    EXPECT_EQ(clean.rc, 0);
    // On a clean course `ok` must be there and be true, which a missing key could not give.
    EXPECT_TRUE(QJsonDocument::fromJson(clean.out.toUtf8()).object()["ok"].toBool());
}

// What a page names, as a browser reads the markup.
TEST(PageRefs, OnlyTagsAndTheirAttributesNameFiles) {
    const QString page = QStringLiteral(
        "<html><body background='bg.gif'>\n"
        "<p>src=\"text.png\" &lt;img src=\"escaped.png\"&gt;</p>\n"
        "<!-- <img src=\"comment.png\"> -->\n"
        "<script>if (a<b) document.images[name].src = \"script.png\";</script>\n"
        "<pre><a href=\"in pre.htm\">a real link</a> <img src=x></pre>\n"
        "<IMG SRC = \"a&amp;b.png\" alt=\">\"><a name=top>x</a>\n"
        "<textarea><img src=\"area.png\"></textarea><title><a href=t.htm></title>\n"
        "<a href=\"p.htm#x\" onclick=\"location.href='js.htm'\">y</a><link rel=stylesheet "
        "href=s.css>\n");
    QStringList got;
    // The three-argument arg() fills %1 to %3 in one pass and leaves %4 for the line number. The
    // list is compared as a whole, so the order in the page counts too, and a name too many fails
    // like one too few.
    for (const TPageRef& r : PageRefs(page))
        got << QStringLiteral("%1.%2=%3@%4").arg(r.Tag, r.Attr, r.Value).arg(r.Line);
    EXPECT_EQ(got, QStringList({"body.background=bg.gif@1", "a.href=in pre.htm@5", "img.src=x@5",
                                "img.src=a&b.png@6", "a.href=p.htm#x@8", "link.href=s.css@8"}));
}

TEST_F(CourseCheck, WhatCannotBeReadIsAnError) {
    EXPECT_EQ(run({QStringLiteral("check"), tmp.filePath("nothing")}).rc, 1);
    QFile bad(tmp.filePath("bad.dat"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BMX and more bytes than a header");
    // Closed before the check, so that the bytes are on disk when the checker opens the file.
    bad.close();
    const Result r = run({QStringLiteral("check"), bad.fileName()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("damaged archive")) << r.err.toStdString();
    // An empty folder: no main window, no options, no journal.
    QDir().mkpath(tmp.filePath("empty"));
    // A folder that exists can be read, so its lack of a main window is a problem of the course
    // and is expected in out, unlike the damaged archive, which is expected in err.
    const Result e = run({QStringLiteral("check"), tmp.filePath("empty")});
    EXPECT_EQ(e.rc, 1);
    EXPECT_TRUE(e.out.contains("struct_main.txt")) << e.out.toStdString();
    // Without a course argument the call itself is wrong, which has a status of its own, 2 instead
    // of 1.
    EXPECT_EQ(run({QStringLiteral("check")}).rc, 2);
}

// What leaves the course or goes round without end, each named: commands and links to
// files outside it, links in its folder that lead out, buttons that click themselves and
// windows that open themselves while they are built.
TEST_F(CourseCheck, WhatLeavesTheCourseOrGoesRoundIsNamed) {
    // Unlike the table above, a row here needs only its mention somewhere in the output: reports
    // are not counted, and a line matters only if the mention includes it.
    struct Case {
        const char* what;
        QString file, from, to;
        QString mention; // in a report line
    };
    const QString lesson1 = "action=html_load*html*content\\lesson1.htm";
    // The last row names the window's own file in capitals, and the expected chain has it in lower
    // case, so the loop must be found whatever the case of the name. In the button rows the report
    // belongs to the button whose action was replaced.
    const Case cases[] = {
        {"a command with an absolute path", "struct_main.txt", lesson1,
         "action=html_load*html*C:\\Windows\\win.ini",
         "html_load: «C:\\Windows\\win.ini» — не файл курса: полный путь"},
        {"a movie command climbing out", "struct_main.txt", lesson1, "action=swf*..\\..\\movie.swf",
         "swf: «..\\..\\movie.swf» — не файл курса"},
        {"a link climbing out", "content/lesson1.htm", "<h1>", "<a href='../../s.htm'>s</a><h1>",
         "«../../s.htm» — не файл курса: «..\\» выводит из папки курса"},
        {"a command link with an absolute path", "content/lesson1.htm", "<h1>",
         "<a href='$read*C:\\x\\c.htm'>s</a><h1>", "read: «C:\\x\\c.htm» — не файл курса"},
        {"a file: link", "content/lesson1.htm", "<h1>", "<a href='file:///etc/passwd'>s</a><h1>",
         "адрес file:"},
        {"a speed button that clicks itself", "struct_main.txt", lesson1,
         "action=click_spbut*but_lesson1", "[but_lesson1]: нажатие нажимает её же снова"},
        {"two buttons that click each other", "struct_main.txt",
         "action=html_load*html*content\\lesson2.htm", "action=click_spbut*but_examen",
         "[but_lesson2]: нажатие нажимает её же снова"},
        {"a window that opens itself", "struct_main.txt", "size=1",
         "size=1\naction=form_show*STRUCT_MAIN.TXT",
         "окно открывает само себя, пока строится (struct_main.txt -> struct_main.txt)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Adds the row's description to failures in this pass, so the checks below need not repeat
        // it.
        SCOPED_TRACE(c.what);
        const QString root = tmp.filePath("esc" + QString::number(n++));
        copyTree(kExample, root);
        QString from = c.from, to = c.to;
        if (!edit(root, c.file, from, to)) {
            from.replace("\n", "\r\n");
            to.replace("\n", "\r\n");
            ASSERT_TRUE(edit(root, c.file, from, to)) << "the fixture no longer holds its text";
        }
        // A loop of two needs two edits. The row itself makes but_lesson2 click but_examen; this
        // one turns the show_test action into a click on but_lesson2, which closes the ring.
        if (QString(c.what) == "two buttons that click each other")
            ASSERT_TRUE(edit(root, "struct_main.txt", "action=show_test",
                             "action=click_spbut*but_lesson2"));
        const Result r = run({QStringLiteral("check"), root});
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(r.out.contains(c.mention)) << r.out.toStdString();
    }

    // Windows that open each other while they are built, and links that lead out.
    const QString root = tmp.filePath("windows");
    copyTree(kExample, root);
    for (const auto& [name, other] : {std::pair{"a", "b"}, std::pair{"b", "a"}}) {
        QFile f(root + "/struct_" + name + ".txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[%1]\ntype=form\naction=form_show*struct_%2.txt\n")
                    .arg(name, other)
                    .toUtf8());
    }
    // A second temporary folder beside the course, so a link to it really leaves the course.
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), root + "/content/outlink"));
    ASSERT_TRUE(QFile::link(root + "/content", root + "/inlink")); // stays inside
    const Result r = run({QStringLiteral("check"), root});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.out.contains("struct_a.txt:3: окно открывает само себя, пока строится "
                               "(struct_a.txt -> struct_b.txt -> struct_a.txt)"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("content\\outlink: символическая ссылка ведёт из курса"))
        << r.out.toStdString();
    // The folder content is also reachable through inlink, so this asks for two things: the inner
    // link is not reported itself, and outlink is not named a second time by a path through it.
    EXPECT_FALSE(r.out.contains("inlink")) << r.out.toStdString();
}

// Two Russian help collections of Debian (scripts/install-deps.sh installs them), every page
// in a content tree: each report must be true, a file a page names that the package does not
// hold. Their pages have <pre> blocks, escaped markup, comments and scripts.
TEST_F(CourseCheck, ARealHelpCollectionGetsNoFalseReport) {
    // The first of each pair is the installed folder, the second its place in the course, written
    // with backslashes as course files write paths.
    const std::pair<QString, QString> collections[] = {
        {QStringLiteral("/usr/share/doc/aptitude/html/ru"), QStringLiteral("help\\aptitude")},
        {QStringLiteral("/usr/share/doublecmd/doc/ru"), QStringLiteral("help\\dc")},
    };
    // Checked for both before anything is copied; if either is missing, the whole test is skipped
    // and not run on half of the pages.
    for (const auto& [from, to] : collections)
        if (!QFileInfo::exists(from))
            GTEST_SKIP() << from.toStdString() << " is missing: run scripts/install-deps.sh";
    const QString root = tmp.filePath("help");
    QString toc;
    int pages = 0;
    for (const auto& [from, to] : collections) {
        // The replacement works on a copy of `to`, which keeps its backslashes for the contents
        // list below.
        copyTree(from, root + u'/' + QString(to).replace(u'\\', u'/'));
        QDirIterator it(from, {"*.html"}, QDir::Files);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            // One line of the contents list: a caption, a semicolon and the path in the course.
            // For doublecmd, a page x.html gives "x.html;help\dc\x.html". The iterator does not
            // enter subfolders, so just the pages at the top of each collection are listed.
            toc += name + u';' + to + u'\\' + name + u'\n';
            ++pages;
        }
    }
    // Makes sure that the collections are large enough for the test to mean something, for example
    // after a package changed its layout.
    ASSERT_GT(pages, 100);
    // What fooled a search for src= and href= in the text is there.
    int tricky = 0;
    QDirIterator all(root, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        QFile f(all.next());
        f.open(QIODevice::ReadOnly);
        const QByteArray text = f.readAll();
        // Adds 1 for a page with at least one of the three, however many it holds, so this counts
        // pages and not places.
        tricky += text.contains("<pre") || text.contains("<script") || text.contains("&lt;");
    }
    ASSERT_GT(tricky, 10);
    put(root, "toc.txt", cp1251::encode(toc));
    // The tree loads toc.txt and its action shows an item's page in the html control, which is how
    // the checker gets from the main window to the help pages.
    put(root, "struct_main.txt",
        "[main]\r\ntype=form\r\n[html]\r\ntype=html\r\nalign=client\r\n"
        "[toc]\r\ntype=tree\r\nalign=left\r\nload=toc.txt\r\naction=html_load*html\r\n"
        "link_html=html\r\n");
    // The other files of a complete course come from the example. Reports about their absence
    // would not have the form asked for below and would fail the test.
    for (const char* f : {"struct_progress.txt", "struct_sound.txt", "options.txt"})
        QFile::copy(kExample + u'/' + QLatin1String(f), root + u'/' + QLatin1String(f));
    copyTree(kExample + "/test", root + "/test");
    copyTree(kExample + "/content", root + "/content");

    const Result r = run({QStringLiteral("check"), QStringLiteral("--format=json"), root});
    const QJsonArray problems =
        QJsonDocument::fromJson(r.out.toUtf8()).object()["problems"].toArray();
    // Captures the name as the report gives it, to look it up again below. Anchored at both ends,
    // so a message of another kind or with more text does not pass.
    static const QRegularExpression missing(
        QStringLiteral("^<img src>: в курсе нет файла «(.+)»$"));
    int checked = 0;
    for (const QJsonValue v : problems) {
        const QJsonObject p = v.toObject();
        const QString file = p["file"].toString(), message = p["message"].toString();
        const QRegularExpressionMatch m = missing.match(message);
        // The one kind of report allowed is a missing picture; anything else on these pages counts
        // as false.
        ASSERT_TRUE(m.hasMatch()) << file.toStdString() << ": " << message.toStdString();
        // The same name against the page's folder as the package installs it.
        QString native;
        // Maps the reported page back to its installed folder: for help\dc\x.html the prefix
        // help\dc has 7 characters, so mid(8) leaves x.html. The added backslash keeps a folder
        // whose name merely starts the same from matching.
        for (const auto& [from, to] : collections)
            if (file.startsWith(to + u'\\'))
                native = QFileInfo(from + u'/' + file.mid(to.size() + 1)).path();
        // Stays empty if the report is about a file outside the two collections, such as one
        // copied from the example, and such a report is not expected.
        ASSERT_FALSE(native.isEmpty()) << file.toStdString();
        // Looks in the installed package and not in the copy, so a file lost in copying would show
        // up here as a false report.
        EXPECT_FALSE(QFileInfo::exists(native + u'/' + m.captured(1)))
            << file.toStdString() << ": " << message.toStdString();
        ++checked;
    }
    // The pictures the packages leave out (doublecmd's toolbar icons live in another
    // package, one of aptitude's diagrams is not shipped) are all it finds.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(r.rc, 1);
}

// The authoring guide's command and key tables are the format table's: `coursepack
// commands` and `coursepack keys` make them.
TEST(AuthoringGuide, HoldsTheCommandAndKeyTablesOfTheFormat) {
    QFile guide(QStringLiteral(COURSE_SOURCE_DIR "/docs/authoring.md"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    for (const char* table : {"commands", "keys"}) {
        const QString name = QLatin1String(table);
        const QString begin = QStringLiteral("<!-- %1: begin -->\n").arg(name);
        const qsizetype from = text.indexOf(begin);
        const qsizetype to = text.indexOf(QStringLiteral("<!-- %1: end -->").arg(name));
        // indexOf gives -1 for a missing marker. A missing end marker or one before the beginning
        // fails the second half of the condition, so the length taken below cannot be negative.
        ASSERT_TRUE(from >= 0 && to > from) << table << ": the guide lost the table's markers";
        // Starts after the whole begin marker with its line break and stops just before the end
        // marker, so neither marker is part of the comparison.
        const QString written = text.mid(from + begin.size(), to - from - begin.size());
        QString made, err;
        QTextStream o(&made), e(&err);
        ASSERT_EQ(RunCoursePack({name}, o, e), 0);
        o.flush();
        // Both sides are trimmed, so blank lines next to the markers do not matter, while a
        // difference inside the table does.
        EXPECT_EQ(written.trimmed(), made.trimmed())
            << "docs/authoring.md differs from the format table: put the output of "
               "`coursepack "
            << table << "` between its markers";
    }
}
