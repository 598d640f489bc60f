/*
 * Checks how course files are looked up by path across two sources, the mounted archive and loose
 * files on disk. Tests fill the fixture's folder through mount() and loose(), then ask for names
 * in mixed case, relative and absolute, by way of TPack, PackFileExists and the text, ini and
 * picture loaders. A file that cannot be found gives an empty result and a dialog rather than an
 * exception, except that the picture loader also throws. The dialogs gather in rec, which has to
 * be cleared between steps that compare its whole list.
 */
#include "ArchiveFixture.h"
#include "util/uHostFs.h"

#include "archive/gPack.h"
#include "archive/gPackArchive.h"
#include "archive/gPackPaths.h"
#include "archive/uPakIniFile.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestCourseFolders.h"
#include "util/uCodePage.h"
#include "util/uErrors.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {

// Both sizes are taken from the arrays. The name has to fit a one-byte length, so 255 bytes at
// most.
struct Entry {
    QByteArray name; // as stored
    QByteArray data;
};

// A plain (unscrambled) archive with the entries in order.
QByteArray buildArchive(const std::vector<Entry>& entries) {
    // Data comes first and the directory last, so each offset is known before its record is
    // written. The header takes 15 bytes (3 signature, 4 reserved, 8 directory offset): entries of
    // 5 and 2 bytes start at 15 and 20, and the directory at 22.
    Bytes data;
    std::vector<uint32_t> offsets;
    for (const Entry& e : entries) {
        offsets.push_back(uint32_t(15 + data.size()));
        data.raw(e.data);
    }
    Bytes out;
    out.raw("BMA").u32(0).u64(uint64_t(15 + data.size())).raw(data.data);
    // Records follow the order of the entries and use the offsets gathered above, so offsets[i]
    // has to belong to entries[i].
    for (size_t i = 0; i < entries.size(); ++i)
        out.u8(uint8_t(entries[i].name.size()))
            .raw(entries[i].name)
            .u32(uint32_t(entries[i].data.size()))
            .u32(offsets[i])
            .u8(0);
    return out;
}

// A 4 by 3 picture of one colour, encoded by Qt in the given format. Tests recognise a successful
// load by that size.
QByteArray imageBytes(const char* format) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}

// The start of the not-found message; the path follows on its second line, so tests append the
// path they expect.
const QString kNotFound = QStringLiteral("Не найден файл \r\n");

class VfsTest : public ArchiveTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // without its archive.
    void mount(const std::vector<Entry>& entries) {
        ASSERT_TRUE(MountArchive(put(buildArchive(entries))));
    }
    // Writes a loose file beside the program, folders made as needed.
    void loose(const QString& relNative, const QByteArray& data) {
        QDir().mkpath(QFileInfo(dir.filePath(relNative)).path());
        put(data, relNative);
    }
    // Lives as long as the fixture, so messages raised while mounting count in the tests'
    // expectations too.
    DialogRecorder rec;
};

} // namespace

TEST_F(VfsTest, AbsolutePathUnderTheProgramFolderIsFoundInTheArchive) {
    mount({{"content\\img\\x.gif", "GIF89a"}});
    // The program folder is cut off the absolute path and the rest matches the stored name without
    // regard to case.
    EXPECT_EQ(TPack(winFolder() + "Content\\Img\\X.gif").bytes(), QByteArray("GIF89a"));
    EXPECT_TRUE(PackFileExists(winFolder() + "Content\\Img\\X.gif"));
    EXPECT_EQ(TPack("CONTENT\\img\\X.GIF").bytes(), QByteArray("GIF89a"));
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(VfsTest, TheArchiveWinsOverTheDiskAndLooseFilesFillIn) {
    mount({{"options.txt", "from archive"}});
    loose("options.txt", "from disk");
    loose("content/Extra.htm", "loose page");
    EXPECT_EQ(TPack("options.txt").bytes(), QByteArray("from archive"));
    // An absolute path that names an existing disk file still yields the archive's copy.
    EXPECT_EQ(TPack(winFolder() + "options.txt").bytes(), QByteArray("from archive"));
    // Relative names reach loose files without regard to case, and "..\" climbs.
    EXPECT_EQ(TPack("content\\extra.HTM").bytes(), QByteArray("loose page"));
    EXPECT_EQ(TPack("content/Extra.htm").bytes(), QByteArray("loose page"));
    // Every "..\\" climbs from the archive folder; only the text after the last one counts.
    const QString folderName = QFileInfo(dir.path()).fileName();
    // The last "..\" climbs from the archive folder to its parent, and folderName leads back down.
    // Were "img" counted as a level, the path would end in a folder of that name inside the
    // archive folder, which does not exist.
    EXPECT_EQ(TPack("img\\..\\" + folderName + "\\content\\extra.htm").bytes(),
              QByteArray("loose page"));
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(VfsTest, WithoutAnArchiveFilesComeFromTheProgramFolder) {
    // The mount fails silently because the file is missing, yet it sets the archive folder to the
    // program folder, from which the names below are resolved.
    EXPECT_FALSE(MountArchive(winFolder() + "interface.dat"));
    loose("Options.TXT", "[main]\r\nname=x\r\n");
    EXPECT_EQ(TPack("options.txt").bytes(), QByteArray("[main]\r\nname=x\r\n"));
    EXPECT_TRUE(PackFileExists("options.txt"));
    // A leading backslash still means the program folder, not the root of a drive.
    EXPECT_TRUE(PackFileExists("\\options.txt"));
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(VfsTest, AMissingFileShowsOneMessageWithThePathAsRequested) {
    mount({{"a.txt", "a"}});
    TPack pack("Content\\Missing Page.HTM");
    EXPECT_TRUE(pack.isEmpty());
    // ASSERT, because the next line indexes the first message.
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].Text, kNotFound + "Content\\Missing Page.HTM");

    rec.messages.clear();
    const QString abs = winFolder() + "Nowhere\\X.gif";
    EXPECT_TRUE(LoadPackText(abs).isEmpty());
    // Messages name the file as this machine does.
    EXPECT_EQ(rec.texts(), QStringList{kNotFound + hostfs::toNative(abs)});

    rec.messages.clear();
    // A missing description reads as one without sections, after the same single message.
    EXPECT_EQ(TPakIniFile("struct_none.txt").Sections(), QStringList());
    EXPECT_EQ(rec.texts(), QStringList{kNotFound + "struct_none.txt"});
}

TEST_F(VfsTest, AnEmptyPathIsSilentAndLeavesTheStreamAlone) {
    // The stream starts with content so that "left alone" can be told from "emptied".
    QByteArray stream("keep");
    ResolvePackPath(stream, QString());
    EXPECT_EQ(stream, QByteArray("keep"));
    EXPECT_FALSE(PackFileExists(QString()));
    EXPECT_TRUE(TPack(QString()).isEmpty());
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(VfsTest, PackFileExistsTriesDiskFirstForAbsoluteAndArchiveFirstForRelative) {
    // Each file exists in one source only, so a true answer for the absolute p1.htm or the
    // relative "disk only.txt" means the search went on to the other source. Unlike TPack, a
    // failed check shows no message.
    mount({{"content\\p1.htm", "p1"}});
    loose("disk only.txt", "d");

    EXPECT_TRUE(PackFileExists("content\\p1.htm"));
    EXPECT_TRUE(PackFileExists("Content\\P1.htm"));
    EXPECT_TRUE(PackFileExists(winFolder() + "content\\p1.htm"));
    EXPECT_TRUE(PackFileExists("disk only.txt"));
    EXPECT_TRUE(PackFileExists(winFolder() + "Disk Only.txt"));
    EXPECT_FALSE(PackFileExists("content\\p2.htm"));
    EXPECT_FALSE(PackFileExists(winFolder() + "content\\p2.htm"));
    EXPECT_FALSE(PackFileExists("content")); // a folder is no file
    EXPECT_TRUE(rec.messages.empty());
}

// The disk is read only inside the course: an absolute path, a "..\" that climbs or a link
// in the course that leads out reads as a missing file, with the path as written; a link
// that stays inside is followed.
TEST_F(VfsTest, NothingOutsideTheCourseIsRead) {
    const TCourseFoldersOnly only;
    mount({{"content\\p1.htm", "p1"}});
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath("Outside.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    // The file has content, so an empty TPack below means the read was refused, not that the file
    // was empty.
    outside.write("o");
    outside.close();
    loose("sub/own.txt", "own");
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("outlink")));
    ASSERT_TRUE(QFile::link(dir.filePath("sub"), dir.filePath("inlink")));
    // One step up from the archive folder, then down into the last part of elsewhere's path.
    const QString climb = "..\\" + QFileInfo(elsewhere.path()).fileName() + "\\Outside.txt";
    // The link is tried in another case as well, since lookup ignores case and must not reach
    // outside that way.
    for (const QString& path :
         {hostfs::fromNative(outside.fileName()), climb, QString("outlink\\Outside.txt"),
          winFolder() + "OUTLINK\\outside.txt", QString("C:\\etc\\passwd")}) {
        SCOPED_TRACE(path.toStdString());
        rec.messages.clear();
        EXPECT_FALSE(PackFileExists(path));
        EXPECT_FALSE(PackPathInside(path));
        EXPECT_TRUE(TPack(path).isEmpty());
        EXPECT_EQ(rec.texts(), QStringList{kNotFound + hostfs::displayPath(path)});
    }
    rec.messages.clear();
    EXPECT_TRUE(PackFileExists("inlink\\own.txt"));
    EXPECT_EQ(TPack("inlink\\own.txt").bytes(), QByteArray("own"));
    EXPECT_EQ(TPack(winFolder() + "sub\\own.txt").bytes(), QByteArray("own"));
    EXPECT_TRUE(PackPathInside("content\\p1.htm"));
    EXPECT_TRUE(PackPathInside("content\\new.htm")); // inside, though not there
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(VfsTest, StripArchiveFolder) {
    // Mounting sets the folder to be stripped; the entry itself plays no part.
    mount({{"a", "a"}});
    const QString f = winFolder();
    struct Case {
        // The folder is matched without regard to case, but what remains keeps its own spelling.
        QString path, key;
    } cases[] = {
        {f + "content\\p1.htm", "content\\p1.htm"},
        {f.toUpper() + "Content\\P1.htm", "Content\\P1.htm"}, // the folder in another case
        {"content\\p1.htm", "content\\p1.htm"},               // relative: unchanged
        {"", ""},
        {f, ""},
        {f.left(f.size() - 1), f.left(f.size() - 1)},    // shorter than the folder
        {"Z:\\other\\place\\and\\a\\long\\name\\p1.htm", // outside: kept whole
         "Z:\\other\\place\\and\\a\\long\\name\\p1.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripArchiveFolder(c.path), c.key) << c.path.toStdString();
}

TEST_F(VfsTest, TextIsDecodedAndEveryLineEndsWithCrLf) {
    // No byte order mark, so it is read as code page 1251. It mixes a lone LF, a lone CR and an
    // unended last line; all three come out ended by CR LF.
    const QByteArray cp = cp1251::encode(QStringLiteral("Первая\nвторая\rтретья"));
    // The mark selects UTF-8 and is dropped from the text. The line already ends in CR LF, so
    // nothing is added.
    const QByteArray utf8 = "\xEF\xBB\xBF" + QStringLiteral("Ёлка\r\n").toUtf8();
    mount({{"a.txt", cp}, {"b.txt", utf8}, {"empty.txt", ""}});
    EXPECT_EQ(LoadPackText("a.txt"), QStringLiteral("Первая\r\nвторая\r\nтретья\r\n"));
    EXPECT_EQ(LoadPackStrings("a.txt"), (QStringList{"Первая", "вторая", "третья"}));
    EXPECT_EQ(LoadPackText("b.txt"), QStringLiteral("Ёлка\r\n"));
    // An empty entry gives no line at all, not one bare line end, and it does not count as
    // missing.
    EXPECT_EQ(LoadPackText("empty.txt"), QString());
    EXPECT_TRUE(LoadPackStrings("empty.txt").isEmpty());
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(VfsTest, PakIniFileReadsADescriptionFromTheArchive) {
    mount(
        {{"struct_main.txt", cp1251::encode(QStringLiteral(
                                 "[Form]\r\ntype=form\r\ncaption=Курс\r\n[btn]\r\ntype=button"))}});
    TPakIniFile ini("Struct_Main.TXT");
    EXPECT_EQ(ini.Sections(), (QStringList{"Form", "btn"}));
    EXPECT_EQ(ini.ReadString("form", "Caption", ""), QStringLiteral("Курс"));
    EXPECT_EQ(ini.ReadString("BTN", "type", ""), "button");
}

TEST_F(VfsTest, PicturesAreReadInTheFormatTheirBytesAreIn) {
    const QByteArray bmp = imageBytes("BMP"), jpg = imageBytes("JPEG"), png = imageBytes("PNG");
    // Qt writes no GIF: one white pixel, by hand
    static const char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                               ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    // The length comes from the array, less its closing zero: the data holds zero bytes, so a C
    // string length would stop after 7 bytes.
    const QByteArray gif(kGif, sizeof(kGif) - 1);
    // Several names disagree with their bytes: e.jpg holds a PNG, f.bmp a JPEG, d has no extension
    // and dir.bmp\g has a dot only in its folder. All must load by content.
    mount({{"a.bmp", bmp},
           {"b.jpg", jpg},
           {"c.jpeg", jpg},
           {"d", jpg},
           {"e.jpg", png},
           {"f.bmp", jpg},
           {"g.png", png},
           {"h.gif", gif},
           {"dir.bmp\\g", jpg},
           {"broken.jpg", jpg.left(jpg.size() / 3)},
           {"text.jpg", "not a picture at all"}});
    for (const char* name :
         {"A.BMP", "b.jpg", "c.jpeg", "d", "e.jpg", "f.bmp", "g.png", "dir.bmp\\g"})
        EXPECT_EQ(LoadPackBitmap(name).size(), QSize(4, 3)) << name;
    EXPECT_EQ(LoadPackBitmap("h.gif").size(), QSize(1, 1));
    EXPECT_TRUE(rec.messages.empty());
    const struct {
        const char* Name;
        const char* Reason; // the start of what the error says
    } failing[] = {
        {"broken.jpg", "JPEG image is not valid ("},
        {"text.jpg", "Picture format is not recognised: text.jpg"},
        {"missing.bmp", "Picture file is empty: missing.bmp"},
    };
    for (const auto& f : failing) {
        try {
            // Reaching the line after this call means nothing was thrown. Only EPackImageError is
            // caught, so an exception of another type also fails the test.
            LoadPackBitmap(f.Name);
            ADD_FAILURE() << f.Name << " was read";
        } catch (const EPackImageError& e) {
            EXPECT_TRUE(e.text().startsWith(f.Reason)) << e.text().toStdString();
        }
    }
    // Only the missing file raises a dialog; damaged or unrecognised bytes are reported by the
    // exception alone.
    EXPECT_EQ(rec.texts(), QStringList{kNotFound + "missing.bmp"});
}
