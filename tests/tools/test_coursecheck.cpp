// The course checker: the two courses of courses/ are clean as folders and as archives;
// a table of broken copies of the example course, one fault each, each named with its
// file and line, exit status 1.
#include "tools/uCoursePack.h"

#include "util/uCodePage.h"
#include "util/uSettings.h"
#include "util/uTextEncoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kExample = QStringLiteral(COURSE_SOURCE_DIR "/courses/example");
const QString kSample = QStringLiteral(COURSE_SOURCE_DIR "/courses/sample");

struct Result {
    int rc;
    QString out, err;
};

Result run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = RunCoursePack(args, o, e);
    o.flush();
    e.flush();
    return {rc, out, err};
}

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
// (descriptions are UTF-8 with a byte-order mark, pages, options and tests Windows-1251).
bool edit(const QString& root, const QString& name, const QString& what, const QString& with) {
    QFile f(root + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray a = utf8 ? what.toUtf8() : cp1251::encode(what);
    const QByteArray b = utf8 ? with.toUtf8() : cp1251::encode(with);
    if (!bytes.contains(a))
        return false;
    bytes.replace(a, b);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// The 1-based line of the first line of `name` that contains `text`.
int lineOf(const QString& root, const QString& name, const QString& text) {
    QFile f(root + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QStringList lines = coursetext::Decode(f.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i + 1;
    return -1;
}

class CourseCheck : public ::testing::Test {
protected:
    void SetUp() override {
        TSettings::SetStoreOverride(tmp.filePath(QStringLiteral("settings.ini")));
    }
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
        ASSERT_EQ(run({"create", course, archive, "--scramble", "*.txt,*.htm"}).rc, 0);
        const Result packed = run({QStringLiteral("check"), archive});
        EXPECT_EQ(packed.rc, 0) << packed.out.toStdString() << packed.err.toStdString();
    }
}

TEST_F(CourseCheck, EachFaultIsNamedWithItsFileAndLine) {
    struct Case {
        const char* what;
        QString file, from, to;
        QString mention;  // in the report line
        QString lineText; // the report names the line holding it ("" no line check)
    };
    const Case cases[] = {
        {"unknown kind", "struct_main.txt", "[html]\ntype=html", "[html]\ntype=htlm",
         "unknown type \"htlm\"", "type=htlm"},
        {"unknown key", "struct_main.txt", "[toolbar]\ntype=panel",
         "[toolbar]\ntype=panel\ncolour=1", "key \"colour\"", "colour=1"},
        {"master missing", "struct_main.txt", "[but_menu]\ntype=sp_button\nmaster=toolbar",
         "[but_menu]\ntype=sp_button\nmaster=tolbar", "can never be placed", "master=tolbar"},
        {"master not a container", "struct_main.txt",
         "[but_lesson1]\ntype=sp_button\nmaster=toolbar",
         "[but_lesson1]\ntype=sp_button\nmaster=but_menu", "not a panel", "master=but_menu"},
        {"master in a cycle", "struct_main.txt", "[panel_test]\ntype=panel",
         "[panel_test]\ntype=panel\nmaster=panel_test", "cycle", ""},
        {"missing menu", "struct_main.txt", "menu_show*menu_main", "menu_show*menu_mian",
         "\"menu_mian\"", "menu_show*menu_mian"},
        {"reference key to a missing control", "struct_main.txt", "[html]\ntype=html",
         "[html]\ntype=html\nlabel_title=label_head", "\"label_head\"", "label_title="},
        {"missing page", "struct_main.txt", "content\\lesson2.htm", "content\\lesson3.htm",
         "no file \"content\\lesson3.htm\"", "lesson3.htm"},
        {"missing picture in a page", "content/lesson1.htm", "<h1>",
         "<img src=\"img/none.png\"><h1>", "no file \"img/none.png\"", "none.png"},
        {"menu items without commands", "struct_main.txt",
         "action=click_spbut*but_lesson1;click_spbut*but_lesson2;show_test;go_diary;form_close",
         "action=click_spbut*but_lesson1;click_spbut*but_lesson2;show_test",
         "caption has 5 items, action 3 commands", "action=click_spbut*but_lesson1;"},
        {"malformed number", "struct_main.txt", "width=110", "width=11O", "not a whole number",
         "width=11O"},
        {"malformed colour", "struct_main.txt", "[html]\ntype=html",
         "[html]\ntype=html\ncolor=#GG0000", "not a colour", "color=#GG0000"},
        {"malformed anchor", "struct_main.txt", "anchor=* 6 12 *", "anchor=* 6 12 x", "four fields",
         "anchor=* 6 12 x"},
        {"no form section", "struct_main.txt", "[main]\ntype=form", "[main]\ntype=none",
         "no section of type form", ""},
        {"plan lists of different lengths", "options.txt", "need_title=1", "need_title=1;1",
         "need_title has 2 entries", "need_title"},
        {"missing test file", "options.txt", "test\\testA1.xml", "test\\testA9.xml",
         "no file \"test\\testA9.xml\"", "file_test"},
        {"question without its text", "test/testA1.xml",
         "<QUESTBLOCK1><TEXT>1/5 + 2/5 =</TEXT></QUESTBLOCK1>", "", "no QUESTBLOCK1", ""},
        {"XML not well-formed", "test/testA1.xml", "</variant2>", "</variant>", "not well-formed",
         ""},
        {"template without the right-answer marker", "test/questA1.htm", " need=\"<need1>\"", "",
         "lacks <need1>", ""},
        {"journal template without its marker", "content/Journal.htm", "<insert>", "", "<insert>",
         ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString root = tmp.filePath(QString::number(n++));
        copyTree(kExample, root);
        // Descriptions keep CR LF or LF as written: edit the LF form of both.
        QString from = c.from, to = c.to;
        bool changed = edit(root, c.file, from, to);
        if (!changed) {
            from.replace("\n", "\r\n");
            to.replace("\n", "\r\n");
            changed = edit(root, c.file, from, to);
        }
        ASSERT_TRUE(changed) << c.what << ": the fixture no longer holds its text";
        const Result r = run({QStringLiteral("check"), root});
        EXPECT_EQ(r.rc, 1) << c.what;
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QString hit;
        for (const QString& l : lines)
            if (l.contains(c.mention))
                hit = l;
        ASSERT_FALSE(hit.isEmpty()) << c.what << ": " << r.out.toStdString();
        // One fault, one report.
        EXPECT_EQ(lines.size(), 1) << c.what << ": " << r.out.toStdString();
        QString shown = c.file;
        shown.replace(u'/', u'\\');
        EXPECT_TRUE(hit.startsWith(shown, Qt::CaseInsensitive) ||
                    hit.startsWith(QStringLiteral("test\\")))
            << c.what << ": " << hit.toStdString();
        if (!c.lineText.isEmpty()) {
            const int line = lineOf(root, c.file, c.lineText);
            EXPECT_TRUE(hit.contains(QStringLiteral(":%1: ").arg(line)))
                << c.what << ": line " << line << " in " << hit.toStdString();
        }
    }
}

TEST_F(CourseCheck, WhatCannotBeReadIsAnError) {
    EXPECT_EQ(run({QStringLiteral("check"), tmp.filePath("nothing")}).rc, 1);
    QFile bad(tmp.filePath("bad.dat"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BMX and more bytes than a header");
    bad.close();
    const Result r = run({QStringLiteral("check"), bad.fileName()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("damaged archive")) << r.err.toStdString();
    // An empty folder: no main window, no options, no journal.
    QDir().mkpath(tmp.filePath("empty"));
    const Result e = run({QStringLiteral("check"), tmp.filePath("empty")});
    EXPECT_EQ(e.rc, 1);
    EXPECT_TRUE(e.out.contains("struct_main.txt")) << e.out.toStdString();
    EXPECT_EQ(run({QStringLiteral("check")}).rc, 2);
}

// What leaves the course or goes round without end, each named: commands and links to
// files outside it, links in its folder that lead out, buttons that click themselves and
// windows that open themselves while they are built.
TEST_F(CourseCheck, WhatLeavesTheCourseOrGoesRoundIsNamed) {
    struct Case {
        const char* what;
        QString file, from, to;
        QString mention; // in a report line
    };
    const QString lesson1 = "action=html_load*html*content\\lesson1.htm";
    const Case cases[] = {
        {"a command with an absolute path", "struct_main.txt", lesson1,
         "action=html_load*html*C:\\Windows\\win.ini",
         "html_load: \"C:\\Windows\\win.ini\" is not the course's: an absolute path"},
        {"a movie command climbing out", "struct_main.txt", lesson1, "action=swf*..\\..\\movie.swf",
         "swf: \"..\\..\\movie.swf\" is not the course's"},
        {"a link climbing out", "content/lesson1.htm", "<h1>", "<a href='../../s.htm'>s</a><h1>",
         "\"../../s.htm\" is not the course's: \"..\\\" climbs out"},
        {"a command link with an absolute path", "content/lesson1.htm", "<h1>",
         "<a href='$read*C:\\x\\c.htm'>s</a><h1>", "read: \"C:\\x\\c.htm\" is not the course's"},
        {"a file: link", "content/lesson1.htm", "<h1>", "<a href='file:///etc/passwd'>s</a><h1>",
         "a file: address"},
        {"a speed button that clicks itself", "struct_main.txt", lesson1,
         "action=click_spbut*but_lesson1", "[but_lesson1]: its click clicks it again"},
        {"two buttons that click each other", "struct_main.txt",
         "action=html_load*html*content\\lesson2.htm", "action=click_spbut*but_examen",
         "[but_lesson2]: its click clicks it again"},
        {"a window that opens itself", "struct_main.txt", "size=1",
         "size=1\naction=form_show*STRUCT_MAIN.TXT",
         "the window opens itself while it is built (struct_main.txt -> struct_main.txt)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = tmp.filePath("esc" + QString::number(n++));
        copyTree(kExample, root);
        QString from = c.from, to = c.to;
        if (!edit(root, c.file, from, to)) {
            from.replace("\n", "\r\n");
            to.replace("\n", "\r\n");
            ASSERT_TRUE(edit(root, c.file, from, to)) << "the fixture no longer holds its text";
        }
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
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), root + "/content/outlink"));
    ASSERT_TRUE(QFile::link(root + "/content", root + "/inlink")); // stays inside
    const Result r = run({QStringLiteral("check"), root});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.out.contains("struct_a.txt:3: the window opens itself while it is built "
                               "(struct_a.txt -> struct_b.txt -> struct_a.txt)"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("content\\outlink: a symbolic link that leads out of the course"))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("inlink")) << r.out.toStdString();
}
