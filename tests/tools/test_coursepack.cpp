// The archive tool: a folder round-trips through create, list and extract; the output is
// reproducible; damaged archives give a message and a non-zero exit; extraction refuses
// hostile names and never writes through a link already in the target folder.

#include "tools/uCoursePack.h"

#include "archive/gPackArchive.h"
#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "tutor/uResults.h"
#include "tutor/uStatements.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"
#include "util/uSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What one run of the tool left behind. The tests expect rc 0 for success, 1 when the work itself
// failed or was only partly done, and 2 for a command line the tool cannot use.
struct Result {
    int rc;
    QString out;
    QString err;
};

// Runs the tool inside the test process. The arguments start at the command word, with no program
// name in front, and both streams end in strings so that a test can check the messages as well as
// the code.
Result pack(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = RunCoursePack(args, o, e);
    o.flush();
    e.flush();
    return {rc, out, err};
}

// Creates the parent folders first, so a test can name a nested path directly. An existing file is
// emptied before writing. A failed ASSERT returns from this helper only; the calling test is
// marked failed but goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened gives the text "<missing>" instead of an empty array, so a
// comparison can tell an absent file from one of zero length, such as content/empty.txt.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file under `root`, by "/"-separated relative path.
std::map<QString, QByteArray> tree(const QString& root) {
    // Keys are sorted, so two trees compare equal whatever order the file system lists them in.
    // Hidden files are included, which makes stray leftovers show up. Folders are not, so an empty
    // folder has to be looked for separately.
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        files[QDir(root).relativeFilePath(p)] = readFile(p);
    }
    return files;
}

// An archive holding `entries` under their names exactly as given (raw Windows-1251 bytes).
void writeArchive(const QString& path,
                  const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
    // This goes straight to the writer, since the create command stores names in lower case and
    // refuses some of them. Truncation lets a loop reuse one path for archive after archive.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    packfmt::TPackWriter w(f, 0);
    for (const auto& [name, data] : entries)
        ASSERT_TRUE(w.AddEntry(name, data, 0)) << w.ErrorString().toStdString();
    ASSERT_TRUE(w.Finish());
}

#ifndef _WIN32
// What the link at `path` says, or "<not a link>".
QString linkTarget(const QString& path) {
    char buf[4096];
    // readlink adds no terminating zero, so the returned length has to be passed on with the
    // buffer. The text is the link's own, unresolved: a relative target such as "../victim.txt"
    // comes back just as it was given to symlink.
    const ssize_t n = readlink(path.toLocal8Bit().constData(), buf, sizeof buf);
    return n < 0 ? QStringLiteral("<not a link>") : QString::fromLocal8Bit(buf, n);
}
#endif

// Gives each test its own folder tree to pack, a path for the archive, and a settings store of its
// own. The archive path lies beside src, not in it, so the output of create cannot become part of
// its input.
class CoursePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a test does anything else, so the tool and the tests read and write settings
        // in the temporary folder and not in the user's store.
        TSettings::SetStoreOverride(tmp.filePath(QStringLiteral("settings.ini")));
        src = tmp.filePath(QStringLiteral("src"));
        archive = tmp.filePath(QStringLiteral("interface.dat"));
        QByteArray binary;
        // The bytes cycle through 0 to 250, so zeros and line ends are among them. The period of
        // 251 does not line up with power-of-two block sizes, so a block that was lost, repeated
        // or shifted by 256 bytes would change the content.
        for (int i = 0; i < 3000; ++i)
            binary.append(char(i % 251));
        writeFile(src + QStringLiteral("/struct_main.txt"), "[form]\r\ntype=form\r\n");
        // On a case-sensitive file system Content and content are two folders. Both become
        // "content" in the archive, so journal.htm and img\pic.bmp end up under one folder there.
        writeFile(src + QStringLiteral("/Content/Journal.htm"), "<html>journal</html>");
        writeFile(src + QStringLiteral("/content/img/Pic.BMP"), binary);
        // An entry of zero length still needs its directory record, and extraction has to produce
        // an empty file for it.
        writeFile(src + QStringLiteral("/content/empty.txt"), QByteArray());
        // Covers upper and lower case Cyrillic and a space inside a name, which the code that
        // parses a listing below has to keep.
        writeFile(src + QStringLiteral("/Урок 1/страница.htm"), "cyrillic");
        writeFile(src + QStringLiteral("/top.htm"), "top");
    }
    void TearDown() override {
        // The mounted archive is global state, so it is closed here for the tests that mount one.
        // The call comes while the temporary folder still exists, because tmp is destroyed only
        // after TearDown.
        CloseArchive();
        TSettings::SetStoreOverride(QString());
    }
    QTemporaryDir tmp;
    QString src;
    QString archive;
};

TEST_F(CoursePackTest, FolderRoundTripsThroughCreateListExtract) {
    const Result c = pack({QStringLiteral("create"), src, archive, QStringLiteral("--scramble"),
                           QStringLiteral("*.txt,content/*.htm")});
    ASSERT_EQ(c.rc, 0) << c.err.toStdString();

    const Result l = pack({QStringLiteral("list"), archive});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    QStringList flagsByName;
    for (const QString& line : l.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The columns are padded, so runs of blanks are collapsed before splitting. Field 2 holds
        // the flags. The name is everything from field 3 on, joined again with blanks, because
        // "урок 1\страница.htm" would otherwise be cut in two.
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        // Must stop the test, not just record a failure, since f[2] is read on the next line.
        ASSERT_GE(f.size(), 4) << line.toStdString();
        flagsByName << f[2] + QLatin1Char(' ') + f.mid(3).join(QLatin1Char(' '));
    }
    // Sorted by name bytes; "*.txt" and "content/*.htm" (case-insensitively) scrambled.
    EXPECT_EQ(flagsByName, (QStringList{
                               QStringLiteral("S-- content\\empty.txt"),
                               QStringLiteral("--- content\\img\\pic.bmp"),
                               QStringLiteral("S-- content\\journal.htm"),
                               QStringLiteral("S-- struct_main.txt"),
                               QStringLiteral("--- top.htm"),
                               QStringLiteral("--- урок 1\\страница.htm"),
                           }));

    const QString out = tmp.filePath(QStringLiteral("out"));
    const Result x = pack({QStringLiteral("extract"), archive, out});
    ASSERT_EQ(x.rc, 0) << x.err.toStdString();
    // Extracted names are the stored, lower-cased ones; the bytes are the originals.
    std::map<QString, QByteArray> want;
    // The expected tree is the source with its keys lower-cased: "Content/Journal.htm" is looked
    // for as "content/journal.htm". Two source paths differing only in case would collapse into
    // one key; the fixture has no such pair.
    for (const auto& [rel, data] : tree(src))
        want[AnsiLowerCase(rel)] = data;
    EXPECT_EQ(tree(out), want);

    const Result v = pack({QStringLiteral("verify"), archive});
    EXPECT_EQ(v.rc, 0) << v.err.toStdString();

    // The player reads what the tool wrote.
    ASSERT_TRUE(MountArchive(hostfs::fromNative(archive)));
    QByteArray page;
    // Lookup has to ignore case for Latin and Cyrillic letters alike. This entry is scrambled and
    // the next one is not, so both ways of reading are covered. The same buffer serves twice,
    // which also shows that extraction replaces its content and does not append.
    ExtractPackEntry(FindPackEntry(QStringLiteral("Content\\JOURNAL.htm")), page);
    EXPECT_EQ(page, QByteArray("<html>journal</html>"));
    ExtractPackEntry(FindPackEntry(QStringLiteral("урок 1\\Страница.htm")), page);
    EXPECT_EQ(page, QByteArray("cyrillic"));
}

// Names are relative to the folder given, however it is written: ".", "src", "a/src",
// "./a/../src/" and an absolute path store the same names, with no folder prefix.
TEST_F(CoursePackTest, NamesAreRelativeToTheFolderHoweverWritten) {
    // A second folder also called src, with other files in it. If a relative path were resolved to
    // the wrong one, the list of names would differ. The folder "a" must also exist for
    // "./a/../src/" to resolve.
    const QString nested = tmp.filePath(QStringLiteral("a/src"));
    QDir().mkpath(nested);
    writeFile(nested + QStringLiteral("/struct_main.txt"), "[form]\r\ntype=form\r\n");
    writeFile(nested + QStringLiteral("/content/p.htm"), "p");
    const QString before = QDir::currentPath();
    struct Case {
        QString cwd, folder;
        QStringList names;
    };
    const QStringList srcNames = {"content\\empty.txt",
                                  "content\\img\\pic.bmp",
                                  "content\\journal.htm",
                                  "struct_main.txt",
                                  "top.htm",
                                  "урок 1\\страница.htm"};
    const QStringList nestedNames = {"content\\p.htm", "struct_main.txt"};
    const Case cases[] = {
        {src, QStringLiteral("."), srcNames},
        {tmp.path(), QStringLiteral("src"), srcNames},
        {tmp.path(), QStringLiteral("./a/../src/"), srcNames},
        {tmp.path(), QStringLiteral("a/src"), nestedNames},
        {before, nested, nestedNames},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir::setCurrent(c.cwd));
        // An absolute path, so the output does not depend on the current folder. Each case creates
        // over the archive left by the one before, and the listing must show only the new names.
        const QString out = tmp.filePath(QStringLiteral("rel.dat"));
        const Result r = pack({QStringLiteral("create"), c.folder, out});
        // The current folder belongs to the whole process, so it is put back before the next
        // ASSERT can leave the test and strand later tests in a temporary folder.
        QDir::setCurrent(before);
        ASSERT_EQ(r.rc, 0) << c.folder.toStdString() << ": " << r.err.toStdString();
        const Result l = pack({QStringLiteral("list"), out});
        QStringList names;
        for (const QString& line : l.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names << line.simplified().section(QLatin1Char(' '), 3);
        // The lists are joined into plain strings so that a failure prints readable names.
        EXPECT_EQ(names.join(", ").toStdString(), c.names.join(", ").toStdString())
            << c.folder.toStdString();
    }
}

TEST_F(CoursePackTest, OutputIsReproducible) {
    ASSERT_EQ(pack({QStringLiteral("create"), src, archive, QStringLiteral("--scramble=*.htm")}).rc,
              0);
    const QByteArray first = readFile(archive);
    // Same content written again in another order with other times.
    const QString copy = tmp.filePath(QStringLiteral("copy"));
    std::map<QString, QByteArray> files = tree(src);
    // Walking the map backwards creates the files in reverse name order, so a folder listing in
    // creation order would differ between src and copy.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        writeFile(copy + QLatin1Char('/') + it->first, it->second);
    const QString second = tmp.filePath(QStringLiteral("second.dat"));
    ASSERT_EQ(pack({QStringLiteral("create"), copy, second, QStringLiteral("--scramble=*.htm")}).rc,
              0);
    // Whole files are compared, so neither the listing order nor the folder's own name may leave a
    // trace in the archive.
    EXPECT_EQ(readFile(second), first);
    // Reserved bytes are zero.
    EXPECT_EQ(first.mid(3, 4), QByteArray(4, '\0'));
}

TEST_F(CoursePackTest, ScrambleKeyIsThePlayersSetting) {
    {
        // The settings object lives in its own block, so it is destroyed before create runs and
        // looks up the key.
        TSettings s;
        s.WriteInteger(scramble::kSettingKey, scramble::kSettingName, 0x11);
    }
    ASSERT_EQ(pack({QStringLiteral("create"), src, archive, QStringLiteral("--scramble=*.txt")}).rc,
              0);
    ASSERT_TRUE(MountArchive(hostfs::fromNative(archive)));
    QByteArray text;
    ExtractPackEntry(FindPackEntry(QStringLiteral("struct_main.txt")), text);
    EXPECT_EQ(text, QByteArray("[form]\r\ntype=form\r\n"));
    const TData& r = PackDirectory()[size_t(FindPackEntry(QStringLiteral("struct_main.txt")))];
    // The round trip above would also pass if both sides used some other key, or none. The raw
    // byte settles it: '[' is 0x5B, and 0x5B xor 0x11 gives 0x4A, which must be the first stored
    // byte of the entry. Offset counts from the start of the file.
    EXPECT_EQ(readFile(archive).at(r.Offset), char('[' ^ 0x11));
}

TEST_F(CoursePackTest, EmptyFolderGivesAZeroLengthArchive) {
    const QString empty = tmp.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    ASSERT_EQ(pack({QStringLiteral("create"), empty, archive}).rc, 0);
    // An archive without entries has no header either, and the reading commands must accept it. A
    // header with no record after it is a different matter and counts as damage, as the test of
    // damaged archives shows.
    EXPECT_EQ(QFileInfo(archive).size(), 0);
    EXPECT_EQ(pack({QStringLiteral("verify"), archive}).rc, 0);
    EXPECT_EQ(pack({QStringLiteral("list"), archive}).out, QString());
}

TEST_F(CoursePackTest, CreateRefusesWhatTheArchiveCannotHold) {
    // Lower-cased, this has the same stored name as top.htm, and an archive cannot hold both.
    writeFile(src + QStringLiteral("/TOP.HTM"), "clash");
    const Result r = pack({QStringLiteral("create"), src, archive});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("letter case"))) << r.err.toStdString();
    // A refused create must not leave a partial archive behind.
    EXPECT_FALSE(QFile::exists(archive));
    // The clash is removed so that the next create can fail only because of the name it is meant
    // to test.
    QFile::remove(src + QStringLiteral("/TOP.HTM"));

    writeFile(src + QStringLiteral("/日本.txt"), "x");
    const Result n = pack({QStringLiteral("create"), src, archive});
    EXPECT_EQ(n.rc, 1);
    EXPECT_TRUE(n.err.contains(QStringLiteral("Windows-1251"))) << n.err.toStdString();
    QFile::remove(src + QStringLiteral("/日本.txt"));

    EXPECT_EQ(pack({QStringLiteral("create"), tmp.filePath(QStringLiteral("nope")), archive}).rc,
              1);
    // From here on the command line itself is wrong: a missing argument, an unknown command, no
    // command at all. Those give 2, while the absent source folder above gives 1.
    EXPECT_EQ(pack({QStringLiteral("create"), src}).rc, 2);
    EXPECT_EQ(pack({QStringLiteral("frobnicate")}).rc, 2);
    EXPECT_EQ(pack({}).rc, 2);
}

// Every way of breaking a good archive is reported, by every command that reads one.
TEST_F(CoursePackTest, DamagedArchivesGiveAMessageAndNonZeroExit) {
    ASSERT_EQ(pack({QStringLiteral("create"), src, archive, QStringLiteral("--scramble=*")}).rc, 0);
    const QByteArray good = readFile(archive);
    // The directory offset starts at byte 7, lowest byte first. The six files hold 3050 bytes
    // together, so the two lowest bytes are enough to rebuild it. The casts to uint8_t keep a byte
    // above 0x7F from turning negative.
    const qsizetype dirOffset = qsizetype(uint8_t(good[7])) | qsizetype(uint8_t(good[8])) << 8;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray badSig = good;
    badSig[2] = 'X';
    QByteArray badDir = good;
    // Byte 10 is the highest of the offset's low four bytes. With 0x7F there the directory would
    // start about two billion bytes into a file of a few kilobytes, while the value stays positive
    // even as a signed 32-bit number.
    badDir[7] = char(0xFF);
    badDir[10] = char(0x7F);
    QByteArray outside = good;
    // The index steps over the length byte (1), the name "content\empty.txt" (17) and the size
    // (4), then to the third byte of the offset. 0x7F there adds 0x7F0000, over eight million. The
    // count relies on that file sorting first, so adding an earlier name to the fixture means
    // changing the 17.
    outside[dirOffset + 1 + 17 + 4 + 2] = char(0x7F); // first record's offset, high bytes
    // The header is 15 bytes, so 10 cut it inside the directory offset. Chopping 3 bytes ends the
    // file within the last record's offset field, and dirOffset + 5 leaves the length byte and
    // four letters of the first name.
    std::vector<Case> cases = {
        {"header cut", good.left(10)},
        {"directory cut in its last record", good.chopped(3)},
        {"directory cut in its first record", good.left(dirOffset + 5)},
        {"no record", good.left(dirOffset)},
        {"signature", badSig},
        {"directory offset", badDir},
        {"entry outside the file", outside},
    };
    const QString bad = tmp.filePath(QStringLiteral("bad.dat"));
    for (const Case& c : cases) {
        writeFile(bad, c.bytes);
        for (const QString& cmd :
             {QStringLiteral("list"), QStringLiteral("verify"), QStringLiteral("extract")}) {
            SCOPED_TRACE(std::string(c.what) + " / " + cmd.toStdString());
            QStringList args{cmd, bad};
            if (cmd == QLatin1String("extract"))
                args << tmp.filePath(QStringLiteral("x"));
            const Result r = pack(args);
            EXPECT_EQ(r.rc, 1);
            // Either text will do, so a case passes whether the command rejects the archive as a
            // whole or fails on an entry. The code has to be exactly 1, as 2 would mean the
            // arguments were at fault.
            EXPECT_TRUE(r.err.contains(QStringLiteral("damaged archive")) ||
                        r.err.contains(QStringLiteral("could not be extracted")))
                << r.err.toStdString();
        }
    }
    const Result missing = pack({QStringLiteral("verify"), tmp.filePath(QStringLiteral("none"))});
    EXPECT_EQ(missing.rc, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no such archive")));
}

TEST_F(CoursePackTest, ExtractSkipsUnsafeNames) {
    // An archive whose entry names climb out of the target folder.
    QByteArray bytes("BMA");
    bytes.append(4, '\0');                                 // reserved
    // The header takes 3 + 4 + 8 = 15 bytes and the data 5, which puts the directory at 20, or
    // 0x14. The explicit length is needed because the literal contains zero bytes, at which an
    // ordinary string append would stop.
    bytes.append("\x14\0\0\0\0\0\0\0", 8);                 // directory offset 20
    bytes.append("hello");                                 // data at 15
    // The length byte must match the name: "..\evil.txt" is 2 + 1 + 8 = 11 characters, or 0x0B. A
    // wrong count would shift every field after it and test damage instead of an unsafe name.
    bytes.append('\x0B').append("..\\evil.txt");           // name
    bytes.append("\x05\0\0\0", 4).append("\x0F\0\0\0", 4); // size 5, offset 15
    bytes.append('\0');                                    // flags
    bytes.append('\x05').append("ok.tx");                  // name
    // Both records point at the same five bytes, so the name is the only reason for one to be
    // refused and the other extracted.
    bytes.append("\x05\0\0\0", 4).append("\x0F\0\0\0", 4); // size 5, offset 15
    bytes.append('\0');                                    // flags
    writeFile(archive, bytes);
    // The target is two levels deep so that a name climbing one level would land in x, still
    // inside the temporary folder, where the check below looks for it.
    const QString out = tmp.filePath(QStringLiteral("x/y"));
    const Result r = pack({QStringLiteral("extract"), archive, out});
    // The code is 1 even though ok.tx was extracted: one refused entry is enough to make the run a
    // failure.
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("unsafe name"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("x/evil.txt"))));
    EXPECT_EQ(readFile(out + QStringLiteral("/ok.tx")), QByteArray("hello"));
}

// Names that would climb out of the folder, or that Windows would read as something else
// ("..." and ".. " are ".." there, "nul.txt" is the null device), or that would break the
// lines of a listing. Each is refused by name and the rest of the archive still extracts.
TEST_F(CoursePackTest, ExtractRefusesNamesUnsafeHereOrOnWindows) {
    struct Case {
        QByteArray name;
        const char* shown; // how the report names it
    };
    // Backslashes are shown as they are, while control characters appear as \x and two hex digits,
    // so a line feed reads \x0a. The name with a zero byte needs its length given: 3 + 1 + 8 = 12.
    // Without it the name would end at "nul" and test the device name instead.
    const std::vector<Case> refused = {
        {"..\\evil.txt", "..\\evil.txt"},
        {"a\\..\\..\\evil.txt", "a\\..\\..\\evil.txt"},
        {"\\evil.txt", "\\evil.txt"},
        {"a\\\\evil.txt", "a\\\\evil.txt"},
        {".\\evil.txt", ".\\evil.txt"},
        {"a/../../evil.txt", "a/../../evil.txt"},
        {"c:\\evil.txt", "c:\\evil.txt"},
        {"ads.txt:stream", "ads.txt:stream"},
        {"...\\x", "...\\x"},
        {".. \\x", ".. \\x"},
        {". \\x", ". \\x"},
        {"dir.\\x", "dir.\\x"},
        {"dir \\x", "dir \\x"},
        {"x.txt.", "x.txt."},
        {"x.txt ", "x.txt "},
        {"con", "con"},
        {"CON", "CON"},
        {"nul.txt", "nul.txt"},
        {"NUL.tar.gz", "NUL.tar.gz"},
        {"nul .txt", "nul .txt"},
        {"aux\\x.txt", "aux\\x.txt"},
        {"prn", "prn"},
        {"COM1", "COM1"},
        {"com9.log", "com9.log"},
        {"lpt1", "lpt1"},
        {"dir\\LPT9.htm", "dir\\LPT9.htm"},
        {"conin$", "conin$"},
        {"CONOUT$.txt", "CONOUT$.txt"},
        {"line\nbreak.txt", "line\\x0abreak.txt"},
        {"cr\rhere.txt", "cr\\x0dhere.txt"},
        {"tab\there.txt", "tab\\x09here.txt"},
        {"\x1b[31mred.txt", "\\x1b[31mred.txt"},
        {"del\x7f.txt", "del\\x7f.txt"},
        {QByteArray("nul\0byte.txt", 12), "nul\\x00byte.txt"},
        {"dir\x01\\f.txt", "dir\\x01\\f.txt"},
    };
    // Look-alikes of the above that are ordinary names everywhere.
    const std::vector<QByteArray> allowed = {
        "..x.txt",
        ".hidden",
        " lead.txt",
        "a.b\\c.txt",
        "console.txt",
        "com10.txt",
        "lpt.txt",
        "nul_.txt",
        "con1",
        "auxiliary\\x.txt",
        "\xef\xf0\xe8\xec\xe5\xf0.htm",
    };
    const QString parent = tmp.filePath(QStringLiteral("p"));
    const QString out = parent + QStringLiteral("/out");
    int n = 0;
    for (const Case& c : refused) {
        SCOPED_TRACE(c.shown);
        // A fresh folder for each name, so nothing left by one case can satisfy or spoil the next.
        // The counter runs on into the loop over allowed names for the same reason.
        const QString dir = out + QString::number(n++);
        // The refused entry comes first, so finding ok.txt proves that extraction went on after
        // it.
        writeArchive(archive, {{c.name, "bad"}, {"ok.txt", "ok"}});
        const Result r = pack({QStringLiteral("extract"), archive, dir});
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(r.err.contains(
            QStringLiteral("entry \"%1\": unsafe name").arg(QString::fromLatin1(c.shown))))
            << r.err.toStdString();
        // One line for the refusal and one for the total: the name cannot break the report.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 2) << r.err.toStdString();
        const std::map<QString, QByteArray> want = {{QStringLiteral("ok.txt"), "ok"}};
        EXPECT_EQ(tree(dir), want);
        // tree() sees files only. This listing also shows folders, so a refused "dir.\x" or
        // "a\\evil.txt" must not even have had its folder created.
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("ok.txt")});
    }
    // Nothing landed beside the target folders.
    QStringList beside = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot);
    // The numbered target folders are expected here; whatever remains after dropping them was
    // written by a name that climbed out.
    beside.removeIf([](const QString& s) { return s.startsWith(QLatin1String("out")); });
    EXPECT_EQ(beside, QStringList());
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("evil.txt"))));

    for (const QByteArray& name : allowed) {
        SCOPED_TRACE(name.toStdString());
        const QString dir = out + QString::number(n++);
        writeArchive(archive, {{name, "fine"}});
        const Result r = pack({QStringLiteral("extract"), archive, dir});
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        // Stored names are Windows-1251 bytes with backslashes, so the path on disk comes from
        // decoding and then swapping separators: "a.b\c.txt" is read back from a.b/c.txt.
        QString rel = cp1251::decode(name);
        rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
        EXPECT_EQ(readFile(dir + QLatin1Char('/') + rel), QByteArray("fine"));
    }
}

#ifndef _WIN32
// Links already in the target folder are never written through, whether they stand for a
// folder on the way or for the file itself, dangling or not; each is reported by name.
TEST_F(CoursePackTest, ExtractNeverFollowsALinkInTheTarget) {
    const QString out = tmp.filePath(QStringLiteral("out"));
    const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
    const QString victim = tmp.filePath(QStringLiteral("victim.txt"));
    QDir().mkpath(out + QStringLiteral("/real"));
    QDir().mkpath(elsewhere);
    writeFile(victim, "precious");
    struct Link {
        const char* at;    // inside out/
        QString to;        // what it points at
        QByteArray entry;  // archive entry aimed at it
        const char* shown; // the path the report names
    };
    // The links cover a folder directly above the file, one further up, one below a real folder, a
    // file by relative and by absolute path, a missing target, a folder where the entry expects a
    // file, and a link to itself. The report names the link and not the entry:
    // "lnk2\sub\owned.txt" is refused because of lnk2.
    const std::vector<Link> links = {
        {"lnk", elsewhere, "lnk\\owned.txt", "lnk"},
        {"lnk2", elsewhere, "lnk2\\sub\\owned.txt", "lnk2"},
        {"real/deep", elsewhere, "real\\deep\\owned.txt", "real/deep"},
        {"a.txt", QStringLiteral("../victim.txt"), "a.txt", "a.txt"},
        {"real/b.txt", victim, "real\\b.txt", "real/b.txt"},
        {"dangling.txt", tmp.filePath(QStringLiteral("created.txt")), "dangling.txt",
         "dangling.txt"},
        {"dirlink", elsewhere, "dirlink", "dirlink"},
        {"loop", QStringLiteral("loop"), "loop\\x.txt", "loop"},
    };
    // Two ordinary entries, one of them in the same real folder that also holds links, show that
    // refusing a link does not block its neighbours.
    std::vector<std::pair<QByteArray, QByteArray>> entries{{"ok.txt", "ok"},
                                                           {"real\\ok.txt", "ok"}};
    for (const Link& l : links) {
        ASSERT_EQ(symlink(l.to.toLocal8Bit().constData(),
                          (out + QLatin1Char('/') + QLatin1String(l.at)).toLocal8Bit().constData()),
                  0)
            << l.at;
        entries.push_back({l.entry, "owned"});
    }
    writeArchive(archive, entries);

    const Result r = pack({QStringLiteral("extract"), archive, out});
    EXPECT_EQ(r.rc, 1);
    for (const Link& l : links) {
        SCOPED_TRACE(l.at);
        EXPECT_TRUE(r.err.contains(QStringLiteral("%1 is a symbolic link, not followed")
                                       .arg(out + QLatin1Char('/') + QLatin1String(l.shown))))
            << r.err.toStdString();
        // The link must survive with its text unchanged; replacing it with a regular file would
        // also keep the victim intact, but is not accepted.
        EXPECT_EQ(linkTarget(out + QLatin1Char('/') + QLatin1String(l.at)), l.to);
    }
    // The total must equal the number of links, so the two ordinary entries are not counted as
    // failures.
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("%1 entries could not be extracted").arg(links.size())))
        << r.err.toStdString();
    EXPECT_EQ(readFile(victim), QByteArray("precious"));
    // Folders are listed as well, because following lnk2 could leave an empty "sub" here even if
    // no file was written.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    // Opening the dangling link for writing would have created its missing target.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("created.txt"))));
    EXPECT_EQ(readFile(out + QStringLiteral("/ok.txt")), QByteArray("ok"));
    EXPECT_EQ(readFile(out + QStringLiteral("/real/ok.txt")), QByteArray("ok"));
}

// A regular file already there is replaced by a new one, not rewritten in place, so a
// second name of the same file (a hard link) keeps its bytes; the folder named on the
// command line may itself be a link, since the user chose it.
TEST_F(CoursePackTest, ExtractReplacesRegularFilesWithoutWritingIntoThem) {
    const QString real = tmp.filePath(QStringLiteral("real"));
    const QString out = tmp.filePath(QStringLiteral("out"));
    const QString other = tmp.filePath(QStringLiteral("other.txt"));
    QDir().mkpath(real + QStringLiteral("/d"));
    ASSERT_EQ(symlink(real.toLocal8Bit().constData(), out.toLocal8Bit().constData()), 0);
    // The file has to exist before link can give it a second name. From then on other.txt and
    // d/h.txt share the same bytes, so writing into one would change both.
    writeFile(other, "other");
    ASSERT_EQ(link(other.toLocal8Bit().constData(),
                   (real + QStringLiteral("/d/h.txt")).toLocal8Bit().constData()),
              0);
    // The old text is 22 bytes and its replacement 5, so overwriting without cutting the file
    // short would leave a visible tail.
    writeFile(real + QStringLiteral("/old.txt"), "a much longer old text");
    writeArchive(archive, {{"d\\h.txt", "new"}, {"old.txt", "short"}});
    // The second round meets the files written by the first, so extraction has to be able to
    // replace its own output as well.
    for (int round = 0; round < 2; ++round) {
        const Result r = pack({QStringLiteral("extract"), archive, out});
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    }
    EXPECT_EQ(readFile(other), QByteArray("other"));
    const std::map<QString, QByteArray> want = {{QStringLiteral("d/h.txt"), "new"},
                                                {QStringLiteral("old.txt"), "short"}};
    EXPECT_EQ(tree(real), want);
    // Only the folder and the one file may remain at this level; a temporary file used for the
    // replacement would show up here, hidden or not.
    EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("d"), QStringLiteral("old.txt")}));
}
#endif

// The program itself: exit code and message on stderr, no crash.
TEST_F(CoursePackTest, ProgramReportsTruncatedArchive) {
    ASSERT_EQ(pack({QStringLiteral("create"), src, archive}).rc, 0);
    // The last byte of the file is the flags byte of the last directory record, so the damage is
    // as small as a cut can be.
    writeFile(archive, readFile(archive).chopped(1));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The settings override set by the fixture exists only in this process. The child gets its
    // configuration folder through the environment instead, where the platform honours this
    // variable.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(COURSE_BINARY_DIR "/bin/coursepack"),
            {QStringLiteral("verify"), archive});
    ASSERT_TRUE(p.waitForFinished(30000));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("damaged archive: directory record at offset"));
}

} // namespace

// The teacher's merge: logs from two computers (one copied into the other's folder too)
// give one table, each check once, and every question's facility.
TEST(CoursePackResults, MergesLogsOfManyComputersIntoOneTable) {
    QTemporaryDir dir;
    // Builds one finished check as a log line. Each call draws a new registration id, so two calls
    // are two checks even for equal arguments. The number of right answers also serves as the
    // minute: right = 2 finishes at 10:02.
    auto check = [](const QString& learner, int right, bool firstRight) {
        TCheckRecord r;
        r.Learner = learner;
        r.Login = learner.toLower();
        r.HomePage = DefaultHomePage("pc");
        r.CourseTitle = "Реки";
        r.TestTitle = "Тест";
        r.PlanKey = "p";
        r.Registration = NewUuid();
        r.Finished = QDateTime(QDate(2027, 1, 3), QTime(10, right));
        r.Right = right;
        r.Questions = 2;
        r.Mark = right == 2 ? 5 : 3;
        r.Seconds = 90;
        r.Items = {{"q1", "Самая длинная река?", firstRight, "Обь"},
                   {"q2", "Самое глубокое озеро?", true, "Байкал"}};
        return ResultsLogLine(BuildStatements(r));
    };
    // Kept in a variable because both logs must contain the very same line, id included; calling
    // check twice would count as two checks. The lines are joined with nothing between them, so
    // each has to bring its own line end.
    const QByteArray anna = check("Анна", 2, true);
    writeFile(dir.path() + "/pc1/Results.jsonl", anna + check("Борис", 1, false));
    writeFile(dir.path() + "/pc2/Results.jsonl", check("Вера", 1, false) + anna);
    const QString csv = dir.path() + "/class.csv";
    // The first source is a folder, in which the tool must find the log itself, and the second is
    // the log file. Four lines go in and three checks come out.
    const Result r =
        pack({"results", dir.path() + "/pc1", dir.path() + "/pc2/Results.jsonl", "--csv", csv});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("3 checks from 2 logs")) << r.out.toStdString();
    // Only Anna got the first question right, so 1 of 3 gives 33%; the second was right in all
    // three checks. Anna counted twice would give 2 of 4, or 50%.
    EXPECT_TRUE(r.out.contains("     33%         3  Самая длинная река?")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("    100%         3  Самое глубокое озеро?"));
    const QByteArray table = readFile(csv);
    // The table starts with the UTF-8 byte order mark.
    EXPECT_TRUE(table.startsWith("\xEF\xBB\xBF"));
    // One heading line and three checks.
    EXPECT_EQ(table.count("\r\n"), 4);
    // The tail of the row is 2 right of 2 questions, mark 5, and 90 seconds written as 00:01:30.
    EXPECT_TRUE(table.contains("Анна;анна;2027-01-03 10:02;Реки;Тест;2;2;5;00:01:30\r\n"));

    // As with the other commands, 2 stands for an incomplete command line and 1 for a file that
    // cannot be read or written. The last case shows that missing folders for the table are not
    // created.
    const struct {
        QStringList args;
        int rc;
    } failures[] = {
        {{"results", dir.path() + "/pc1"}, 2},                         // no --csv
        {{"results", "--csv", csv}, 2},                                // no log
        {{"results", dir.path() + "/nowhere.jsonl", "--csv", csv}, 1}, // unreadable
        {{"results", dir.path() + "/pc1", "--csv", dir.path() + "/no/such/x.csv"}, 1},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.args.join(' ').toStdString());
        const Result fr = pack(f.args);
        EXPECT_EQ(fr.rc, f.rc);
        // A failing run must say something on the error stream; the wording is left open here.
        EXPECT_FALSE(fr.err.isEmpty());
    }
}
