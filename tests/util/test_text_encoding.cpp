/*
 * Checks how the encoding of a course's text is settled. Detect weighs a byte order mark, a
 * declaration and the bytes themselves according to the kind of file, Decode uses its result to
 * make the text, and EncodingWarning puts a disagreement into words. The kind can be taken from a
 * file name through KindOfName. The last test runs the UTF-8 check over a large body of Russian
 * text in Windows-1251, to measure how often such text passes for UTF-8 as whole files, lines and
 * single words.
 */
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <gtest/gtest.h>

using coursetext::TKind;

namespace {

// Turns a literal of this source, which is UTF-8, into the Windows-1251 bytes an old course would
// hold.
QByteArray Cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}
// Keeps the literal's bytes, so this is the same text stored as UTF-8.
QByteArray U8(const char* utf8) {
    return QByteArray(utf8);
}
// Adds the three-byte UTF-8 mark in front, which outranks a declaration in the file.
QByteArray Bom(const char* utf8) {
    return QByteArray("\xEF\xBB\xBF") + utf8;
}
// Bytes that an encoding can misread: ASCII reads alike in every one of them.
bool NotAscii(const QByteArray& bytes) {
    // Testing the top bit works whether char is signed or not; a comparison with 127 would not.
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

} // namespace

TEST(TextEncoding, MarkThenDeclarationThenTheBytesDecide) {
    // On a little-endian machine the letters U+0401 and U+0436 lie in memory as 01 04 36 04, which
    // matches the mark FF FE. The lengths are given because these are raw bytes rather than C
    // strings.
    const QByteArray utf16 =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"Ёж"), 4);
    // KOI8-R is not one of the encodings built into Qt's converter, so it may be absent in some
    // builds; the check reports that before any row depends on it.
    QStringEncoder koi("koi8-r");
    ASSERT_TRUE(koi.isValid());
    const QByteArray koiPage = "<meta charset=KOI8-R><p>" + QByteArray(koi.encode(u"Ёж"));
    // Kinds differ when a declaration and the bytes disagree. A page that declares windows-1251
    // but holds UTF-8 is still read as declared, with a warning, while XML in the same state is
    // read as UTF-8, also with a warning. A page that claims utf-16 or an unknown charset is
    // judged by its bytes. An empty charset means that nothing was settled and the caller's
    // fallback applies, as for the style sheet that takes its page's encoding.
    struct {
        const char* name;
        QByteArray bytes;
        TKind kind;
        const char* charset;
        const char* text; // "" to skip the text check
        bool warns;
    } rows[] = {
        {"cp1251", Cp("caption=Пример курса"), TKind::Plain, "windows-1251", "caption=Пример курса",
         false},
        {"utf-8", U8("caption=Пример курса"), TKind::Plain, "utf-8", "caption=Пример курса", false},
        {"utf-8 marked", Bom("caption=Пример"), TKind::Plain, "utf-8", "caption=Пример", false},
        {"ascii", U8("caption=x"), TKind::Plain, "windows-1251", "caption=x", false},
        {"utf-16", utf16, TKind::Plain, "utf-16le", "Ёж", false},
        // One byte that is not UTF-8 makes the whole file Windows-1251.
        {"mixed", U8("Пример") + Cp("ё"), TKind::Plain, "windows-1251", "", false},
        {"page utf-8 declared", U8("<meta charset=\"utf-8\"><p>Ёж"), TKind::Html, "utf-8", "",
         false},
        {"page cp1251 undeclared", Cp("<p>Ёж"), TKind::Html, "windows-1251", "<p>Ёж", false},
        {"page utf-8 undeclared", U8("<p>Ёж"), TKind::Html, "utf-8", "<p>Ёж", false},
        {"page declaration wins",
         U8("<meta http-equiv=Content-Type content=\"text/html; "
            "charset=windows-1251\"><p>Ёж"),
         TKind::Html, "windows-1251", "", true},
        {"page koi8-r", koiPage, TKind::Html, "koi8-r", "<meta charset=KOI8-R><p>Ёж", false},
        {"page cp1251 named cp1251", Cp("<meta charset=cp1251><p>Ёж"), TKind::Html, "windows-1251",
         "<meta charset=cp1251><p>Ёж", false},
        {"page claims utf-16", U8("<meta charset=utf-16><p>Ёж"), TKind::Html, "utf-8",
         "<meta charset=utf-16><p>Ёж", true},
        {"page unknown charset", U8("<meta charset=x-nonsense><p>Ёж"), TKind::Html, "utf-8",
         "<meta charset=x-nonsense><p>Ёж", true},
        {"sheet declared", U8("@charset \"utf-8\"; a{content:\"⌄\"}"), TKind::Css, "utf-8", "",
         false},
        {"sheet utf-8", U8("a{content:\"⌄\"}"), TKind::Css, "utf-8", "a{content:\"⌄\"}", false},
        {"sheet takes its page's", Cp("a{content:\"Ёж\"}"), TKind::Css, "", "a{content:\"Ёж\"}",
         false},
        {"xml cp1251", Cp("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>Ёж</a>"), TKind::Xml,
         "windows-1251", "", false},
        {"xml undeclared utf-8", U8("<a>Ёж</a>"), TKind::Xml, "utf-8", "<a>Ёж</a>", false},
        {"xml utf-8 against its declaration",
         U8("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>Ёж</a>"), TKind::Xml, "utf-8",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>Ёж</a>", true},
        {"xml marked against its declaration",
         Bom("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>Ёж</a>"), TKind::Xml, "utf-8",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>Ёж</a>", true},
        {"xml declared utf-8, written cp1251",
         Cp("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ёж</a>"), TKind::Xml, "utf-8", "", true},
        // Only test files: a plain file has no declaration to follow.
        {"plain text holding a declaration", U8("<meta charset=windows-1251>Ёж"), TKind::Plain,
         "utf-8", "<meta charset=windows-1251>Ёж", false},
    };
    for (const auto& r : rows) {
        // Names the row in each failure message, since the rows share the same checks.
        SCOPED_TRACE(r.name);
        const coursetext::RTextEncoding e = coursetext::Detect(r.bytes, r.kind);
        EXPECT_EQ(e.Charset, QByteArray(r.charset));
        // The last argument is the fallback for an undecided charset. It is what lets the
        // undeclared Windows-1251 sheet come out as readable text.
        const QString text = coursetext::Decode(r.bytes, e, "windows-1251");
        // Rows with an empty text check just the charset and the warning.
        if (*r.text)
            EXPECT_EQ(text, QString::fromUtf8(r.text));
        EXPECT_EQ(!coursetext::EncodingWarning(e).isEmpty(), r.warns)
            << coursetext::EncodingWarning(e).toStdString();
    }
}

TEST(TextEncoding, WarningsSayWhatWasDeclaredAndWhatWasRead) {
    // Joins detection and wording, so the messages are tested on what Detect really returns.
    const auto warn = [](const QByteArray& bytes, TKind kind) {
        return coursetext::EncodingWarning(coursetext::Detect(bytes, kind));
    };
    // D0 81 is the UTF-8 form of the letter U+0401. XML is read by its bytes here, so the message
    // reports the encoding used and does not predict damaged text.
    EXPECT_EQ(warn("<?xml version='1.0' encoding='windows-1251'?><a>\xD0\x81</a>", TKind::Xml),
              QStringLiteral("объявлена кодировка Windows-1251, файл прочитан как UTF-8"));
    // The same mismatch in a page has another outcome: the declaration is followed, so the message
    // says the text will be read wrongly.
    EXPECT_EQ(warn("<meta charset=windows-1251><p>\xD0\x81", TKind::Html),
              QStringLiteral("объявлена кодировка Windows-1251, но файл записан в UTF-8: текст "
                             "будет прочитан неверно"));
    // A8 is that letter in Windows-1251. In UTF-8 such a byte can only continue a character, so on
    // its own it proves that the file is not UTF-8.
    EXPECT_EQ(warn("<?xml version='1.0' encoding='utf-8'?><a>\xA8</a>", TKind::Xml),
              QStringLiteral("объявлена кодировка UTF-8, но файл записан не в UTF-8: текст "
                             "будет прочитан неверно"));
    // The declaration and the bytes agree, so the warning is empty.
    EXPECT_EQ(warn("<?xml version='1.0' encoding='utf-8'?><a>\xD0\x81</a>", TKind::Xml), QString());
}

// The extension counts without regard to case, and it must belong to the last part of the path: in
// "x.htm\toc" it is the folder's, which leaves the file plain.
TEST(TextEncoding, KindFollowsTheFileName) {
    EXPECT_EQ(coursetext::KindOfName(u"content\\P1.HTM"), TKind::Html);
    EXPECT_EQ(coursetext::KindOfName(u"a.html"), TKind::Html);
    EXPECT_EQ(coursetext::KindOfName(u"s.Css"), TKind::Css);
    EXPECT_EQ(coursetext::KindOfName(u"test\\testA1.xml"), TKind::Xml);
    EXPECT_EQ(coursetext::KindOfName(u"struct_main.txt"), TKind::Plain);
    EXPECT_EQ(coursetext::KindOfName(u"x.htm\\toc"), TKind::Plain);
}

// The rule's claim about old courses, measured on real Russian text: the Russian manual
// pages (Debian's manpages-ru, installed by scripts/install-deps.sh) in Windows-1251, as
// whole files, as lines (the size of a caption or a list item) and as single words.
TEST(TextEncoding, RussianWindows1251TextIsNotTakenForUtf8) {
    QProcess list;
    // Lists the files of the installed package, one path per line.
    list.start(QStringLiteral("dpkg-query"), {QStringLiteral("-L"), QStringLiteral("manpages-ru")});
    ASSERT_TRUE(list.waitForFinished(60000));
    QStringList pages;
    // Links are skipped, so a page reachable under two names is counted once.
    for (const QString& f : QString::fromLocal8Bit(list.readAllStandardOutput()).split(u'\n'))
        if (f.contains(u"/man/ru/") && f.endsWith(u".gz") && QFileInfo(f).isFile() &&
            !QFileInfo(f).isSymLink())
            pages << f;
    // Without enough pages the zero counts below would prove nothing, so a missing package fails
    // the test here.
    ASSERT_GT(pages.size(), 100) << "manpages-ru is missing: run scripts/install-deps.sh";

    int files = 0, badFiles = 0, lines = 0, badLines = 0, words = 0, badWords = 0;
    QStringList badWordList;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& page : pages) {
        QProcess gz;
        gz.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), page});
        ASSERT_TRUE(gz.waitForFinished(60000)) << page.toStdString();
        const QString text = QString::fromUtf8(gz.readAllStandardOutput());
        // The pages are stored as UTF-8; this gives the bytes they would have in a Windows-1251
        // course.
        const QByteArray ansi = cp1251::encode(text);
        // Pure ASCII reads the same either way. Leaving it out keeps the totals to text that could
        // be mistaken; lines and words are filtered likewise.
        if (!NotAscii(ansi))
            continue;
        ++files;
        if (coursetext::IsMultiByteUtf8(ansi))
            ++badFiles;
        // Shorter pieces are the harder case: one byte that breaks UTF-8 settles a whole file,
        // while a short piece has fewer chances to contain one.
        for (const QString& line : text.split(u'\n')) {
            const QByteArray l = cp1251::encode(line);
            if (!NotAscii(l))
                continue;
            ++lines;
            // The result is a bool and adds 0 or 1.
            badLines += coursetext::IsMultiByteUtf8(l);
            for (const QString& word : line.split(space, Qt::SkipEmptyParts)) {
                const QByteArray w = cp1251::encode(word);
                if (!NotAscii(w))
                    continue;
                ++words;
                if (coursetext::IsMultiByteUtf8(w)) {
                    ++badWords;
                    badWordList << word;
                }
            }
        }
    }
    std::printf("Windows-1251 read as UTF-8: %d of %d files, %d of %d lines, %d of %d words\n",
                badFiles, files, badLines, lines, badWords, words);
    // The lower bounds on the totals keep the zero and near-zero limits from being met by an
    // almost empty sample.
    EXPECT_GT(files, 100);
    EXPECT_EQ(badFiles, 0);
    EXPECT_GT(lines, 10000);
    EXPECT_EQ(badLines, 0);
    // A word alone can be: a capital letter and a closing quote («И») is a valid pair.
    EXPECT_GT(words, 100000);
    // Allows at most one word in 10000, so a sample of 100001 words may hold 10. Multiplying
    // avoids the rounding of an integer division. As an example, the letter И and a closing quote
    // are C8 BB in Windows-1251, which has the bit pattern of a two-byte UTF-8 character.
    EXPECT_LE(badWords * 10000, words) << badWordList.join(u' ').toStdString();
}
