// Course URLs, charsets, link kinds and the history, without a display.
#include "archive/gPackArchive.h"
#include "html/uCourseFolders.h"
#include "html/uCourseUrl.h"
#include "html/uHtmlHistory.h"
#include "html/uLinkRules.h"
#include "support/TestCourseFolders.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"

#include <gtest/gtest.h>

using namespace linkrules;

// Each row is checked in both directions, so FromPath and ToPath must be exact inverses for full
// paths: separators, Cyrillic letters and spaces all have to survive the trip.
TEST(CourseUrl, PathsMapToUrlsAndBack) {
    struct {
        const char* path;
        const char* url;
    } rows[] = {
        {"C:\\course\\html\\a.htm", "course://c/course/html/a.htm"},
        {"D:\\Курс\\стр 1.htm", "course://d/%D0%9A%D1%83%D1%80%D1%81/%D1%81%D1%82%D1%80%201.htm"},
        {"C:\\", "course://c/"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        const QString path = QString::fromUtf8(r.path);
        // The drive letter becomes a lower-case host and returns in upper case. Letters outside
        // ASCII are percent-encoded as UTF-8, so the space in the second row comes out as %20.
        const QUrl url = courseurl::FromPath(path);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(r.url));
        EXPECT_EQ(courseurl::ToPath(url), path);
    }
    // ToPath answers with an empty string when it has no path to give, here for a foreign scheme
    // and for a host that is not a single drive letter.
    EXPECT_EQ(courseurl::ToPath(QUrl(QStringLiteral("http://c/x"))), QString());
    EXPECT_EQ(courseurl::ToPath(QUrl(QStringLiteral("course://pack/x"))), QString());
    // A relative virtual path lies under the program folder while nothing is mounted.
    SetAppDirOverride(QStringLiteral("C:\\app\\"));
    EXPECT_EQ(courseurl::ToPath(courseurl::FromPath(QStringLiteral("content\\p1.htm"))),
              QStringLiteral("C:\\app\\content\\p1.htm"));
    // The override belongs to the process and not to this test, so it has to be cleared or later
    // tests would resolve relative names under C:\app.
    SetAppDirOverride(QString());
}

TEST(CourseUrl, CharsetFromMarkThenDeclarationThenTheBytes) {
    struct {
        // These are built from C strings, so the UTF-16 row ends at its first zero byte and holds
        // just the mark and "<". The mark alone must decide there.
        QByteArray bytes;
        bool html, css;
        const char* charset;
    } rows[] = {
        {"\xEF\xBB\xBF<p>x</p>", true, false, "utf-8"},
        {"\xFF\xFE<\0p\0", true, false, "utf-16le"},
        {"<meta charset=\"UTF-8\"><p>", true, false, "utf-8"},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\">", true, false,
         "koi8-r"},
        {"<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>", true, false, "windows-1251"},
        {"<p>\xd0\x81\xd0\xb6</p>", true, false, "utf-8"},
        {"@charset \"utf-8\"; body{}", false, true, "utf-8"},
        {"a{content:\"\xe2\x8c\x84\"}", false, true, "utf-8"},
        // A sheet that neither declares nor is UTF-8 takes its page's charset.
        {"body{}", false, true, ""},
        {"a{content:\"\xa8\"}", false, true, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bytes.toStdString());
        // The fallback differs by kind. Undeclared bytes that are not valid UTF-8 give
        // windows-1251 for a page, but an empty answer for a sheet, which leaves the choice to the
        // caller.
        EXPECT_EQ(courseurl::DetectCharset(r.bytes, r.html, r.css), QByteArray(r.charset));
    }
    // Plain ASCII counts as no evidence of UTF-8: the page falls to windows-1251, while the sheet
    // below gets a type with no charset parameter. Extensions match in any case.
    EXPECT_EQ(courseurl::MimeFor(QStringLiteral("a.HTM"), "<p>"),
              QByteArray("text/html; charset=windows-1251"));
    EXPECT_EQ(courseurl::MimeFor(QStringLiteral("x\\p.Jpg"), {}), QByteArray("image/jpeg"));
    EXPECT_EQ(courseurl::MimeFor(QStringLiteral("s.css"), "body{}"), QByteArray("text/css"));
}

TEST(CourseUrl, AbsoluteSourcesBecomeCourseUrlsAndLinksStay) {
    // The page is in Windows-1251, so the folder name must be decoded with the charset passed in
    // before it is percent-encoded as UTF-8: "к" is one byte here and becomes %D0%BA.
    const QByteArray page = cp1251::encode(
        QString::fromUtf8("<img src=\"C:\\курс\\p.jpg\"><a href=\"C:\\x\\a.htm\">a</a>"
                          "<link rel=stylesheet href='D:\\s.css'><td background=file:///E:/b.gif>"
                          "<img src=\"pic.jpg\"><img src=\"http://x/y.png\">"));
    const QString out = cp1251::decode(courseurl::RewriteAbsoluteSources(page, "windows-1251"));
    EXPECT_TRUE(out.contains(QStringLiteral("src=\"course://c/%D0%BA%D1%83%D1%80%D1%81/p.jpg\"")))
        << out.toStdString();
    // The element decides, not the attribute name: href stays as written on an anchor and is
    // rewritten on a link element. Quoting, or its absence, is kept in each case.
    EXPECT_TRUE(out.contains(QStringLiteral("href=\"C:\\x\\a.htm\"")));
    EXPECT_TRUE(out.contains(QStringLiteral("href='course://d/s.css'")));
    EXPECT_TRUE(out.contains(QStringLiteral("background=course://e/b.gif")));
    EXPECT_TRUE(out.contains(QStringLiteral("src=\"pic.jpg\"")));
    EXPECT_TRUE(out.contains(QStringLiteral("src=\"http://x/y.png\"")));
}

TEST(LinkRules, KindsByTargetAsWritten) {
    struct {
        const char* target;
        TLinkKind kind;
        const char* file;
        TFollowKind follow;
    } rows[] = {
        {"$next", TLinkKind::Command, "$next", TFollowKind::None},
        {"$html_load*html*p2.htm", TLinkKind::Command, "$html_load*html*p2.htm", TFollowKind::None},
        {"film.swf", TLinkKind::Flash, "film.swf", TFollowKind::None},
        {"pic.jpg#x", TLinkKind::Picture, "pic.jpg", TFollowKind::Picture},
        {"img\\P.PNG", TLinkKind::Picture, "img\\P.PNG", TFollowKind::Picture},
        {"photo.jpeg", TLinkKind::Shell, "photo.jpeg", TFollowKind::Picture},
        {"sub\\p2.htm#top", TLinkKind::Page, "sub\\p2.htm", TFollowKind::Page},
        {"P3.HTML", TLinkKind::Page, "P3.HTML", TFollowKind::Page},
        {"#part2", TLinkKind::Shell, "", TFollowKind::Anchor},
        {"doc.pdf", TLinkKind::Shell, "doc.pdf", TFollowKind::None},
        {"mailto:teacher@school.ru", TLinkKind::Shell, "mailto:teacher@school.ru",
         TFollowKind::None},
        {"http://site.ru/", TLinkKind::Shell, "http://site.ru/", TFollowKind::None},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.target);
        // Kind and follow kind are separate answers. "photo.jpeg" is Shell by kind yet is followed
        // as a picture, and "#part2" is Shell with an empty file yet is followed as an anchor. A
        // fragment is cut from File.
        const RLinkTarget t = ClassifyLink(QString::fromUtf8(r.target));
        EXPECT_EQ(t.Kind, r.kind);
        EXPECT_EQ(t.File, QString::fromUtf8(r.file));
        EXPECT_EQ(FollowKind(QString::fromUtf8(r.target)), r.follow);
    }
    EXPECT_EQ(PrefixedAction(QStringLiteral("page"), QStringLiteral("next")),
              QStringLiteral("page*next"));
    EXPECT_EQ(PrefixedAction({}, QStringLiteral("next")), QStringLiteral("next"));
    EXPECT_EQ(ExtractFilePath(QStringLiteral("C:\\course\\html\\a.htm")),
              QStringLiteral("C:\\course\\html\\"));
    // Only a dot after the last backslash starts an extension. The dot in the folder "a.b" is left
    // alone, so "pic" gains ".cap" where "pic.jpg" has its ending replaced.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("C:\\a.b\\pic.jpg"), QStringLiteral(".cap")),
              QStringLiteral("C:\\a.b\\pic.cap"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("C:\\a.b\\pic"), QStringLiteral(".cap")),
              QStringLiteral("C:\\a.b\\pic.cap"));
}

TEST(HtmlHistory, NewestFirstDropsForwardEntriesAndTrims) {
    THtmlHistory h;
    h.SetMaxCount(3);
    auto visit = [&](const char* n) {
        RHistoryEntry e;
        e.Name = QString::fromLatin1(n);
        h.Visit(e);
    };
    visit("a");
    visit("b");
    visit("c");
    ASSERT_EQ(h.Count(), 3);
    EXPECT_EQ(h.Item(0).Name, QStringLiteral("c"));
    ASSERT_TRUE(h.SetIndex(2)); // back twice, to "a"
    visit("d");                 // "b" and "c" were ahead of "a": gone
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Item(0).Name, QStringLiteral("d"));
    EXPECT_EQ(h.Item(1).Name, QStringLiteral("a"));
    EXPECT_EQ(h.Index(), 0);
    // The list holds d and a. Adding e makes three and f makes four, so the limit of 3 drops a and
    // leaves f, e, d.
    visit("e");
    visit("f");
    EXPECT_EQ(h.Count(), 3); // trimmed at the old end
    EXPECT_EQ(h.Item(2).Name, QStringLiteral("d"));
    // Index 0 is the newest entry and Count() - 1 the oldest, so with three entries 3 is refused.
    EXPECT_FALSE(h.SetIndex(3));
}

// The one rule for what the view serves, follows and lets a course start: the program
// folder, the archive folder and their sub-folders, never a "." or ".." step.
TEST(CourseFolders, InsideTheProgramAndArchiveFoldersOnly) {
    const TCourseFoldersOnly only;
    SetAppDirOverride(QStringLiteral("C:\\course\\"));
    CloseArchive();
    MountArchive(QStringLiteral("D:\\pack\\none.dat")); // finds nothing, keeps its folder
    const struct {
        const char* path;
        bool inside;
    } rows[] = {
        {"C:\\course\\a.htm", true},
        {"c:\\COURSE\\html\\sub\\b.png", true},
        {"C:\\course/html/c.css", true},
        {"html\\a.htm", true}, // relative: under the archive folder
        {"C:\\course", true},
        {"C:\\course2\\a.htm", false},
        {"C:\\other\\a.htm", false},
        {"C:\\course\\..\\other\\a.htm", false},
        {"C:\\course\\html\\..\\a.htm", false}, // resolved before it is asked
        {"C:\\course\\.\\a.htm", false},
        {"..\\x.htm", false},
        {"C:\\a.htm", false},
        {"/etc/passwd", true}, // the course's own "etc\passwd", under the archive folder
        {"C:\\etc\\passwd", false},
    };
    // A shared beginning is not enough: "C:\course2" starts like "C:\course" but is another
    // folder. The folder itself counts as inside even without its trailing backslash.
    for (const auto& r : rows)
        EXPECT_EQ(coursefolders::Inside(QString::fromUtf8(r.path)), r.inside) << r.path;
    // The roots are read before the clean-up, because closing the archive and clearing the
    // override change what they are made from.
    const QStringList roots = coursefolders::Roots();
    CloseArchive();
    SetAppDirOverride(QString());
    EXPECT_TRUE(roots.contains(QStringLiteral("C:\\course\\"))) << roots.join(u' ').toStdString();
}
