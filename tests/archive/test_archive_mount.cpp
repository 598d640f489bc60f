// Mounting: every row of the failure table, with fixtures written byte by byte.

#include "archive/ArchiveFixture.h"
#include "support/DialogRecorder.h"

#include "archive/gPackArchive.h"
#include "util/uAppDir.h"

#include <QDir>

namespace {

const QString kBadSignature = QStringLiteral("Неверная сигнатура архива");
const QString kMountFailed = QStringLiteral("Ошибка иницилизации архива");

// A well-formed archive with one plain entry "a.txt" = "hello".
Bytes goodArchive() {
    Bytes b;
    b.raw("BMA")      // signature
        .u32(0)       // reserved
        .u64(20)      // directory offset: 15 header bytes + 5 data bytes
        .raw("hello") // data of a.txt at offset 15
        .u8(5)        // name length
        .raw("a.txt") // name
        .u32(5)       // size
        .u32(15)      // offset
        .u8(0);       // flags: stored as is
    return b;
}

struct MountCase {
    const char* what;
    QByteArray bytes;
    bool mounts;
    int count;
    QStringList messages;
};

std::vector<MountCase> mountCases() {
    std::vector<MountCase> cases;
    cases.push_back({"well-formed", goodArchive(), true, 1, {}});
    cases.push_back({"zero-length file", QByteArray(), true, 0, {}});
    cases.push_back({"14 bytes: header cut short",
                     Bytes()
                         .raw("BMA") // signature
                         .u32(0)     // reserved
                         .u32(20)    // directory offset, low half
                         .u8(0)      // and 3 of the 4 bytes of its upper half
                         .u8(0)
                         .u8(0),
                     false,
                     0,
                     {kMountFailed}});
    cases.push_back({"directory offset past the end",
                     Bytes()
                         .raw("BMA") // signature
                         .u32(0)     // reserved
                         .u64(16)    // directory offset: one past the 15-byte file
                     ,
                     false,
                     0,
                     {kMountFailed}});
    cases.push_back({"directory offset with its upper half set",
                     Bytes()
                         .raw("BMA")               // signature
                         .u32(0)                   // reserved
                         .u64(0x100000000ull + 15) // directory offset far beyond the file
                         .u8(0)                    // a record never reached: name length
                         .u32(0)                   // size
                         .u32(0)                   // offset
                         .u8(0)                    // flags
                     ,
                     false,
                     0,
                     {kMountFailed}});
    cases.push_back({"directory with no record",
                     Bytes()
                         .raw("BMA") // signature
                         .u32(0)     // reserved
                         .u64(15)    // directory offset: exactly the end of the file
                     ,
                     false,
                     0,
                     {kMountFailed}});
    cases.push_back({"record cut in its name",
                     Bytes()
                         .raw("BMA") // signature
                         .u32(0)     // reserved
                         .u64(15)    // directory offset
                         .u8(5)      // name length 5
                         .raw("a.t") // only 3 name bytes before the end
                     ,
                     false,
                     0,
                     {kMountFailed}});
    cases.push_back({"second record lacks its flags byte",
                     Bytes(goodArchive())
                         .u8(1)    // name length
                         .raw("b") // name
                         .u32(0)   // size
                         .u32(15)  // offset; the flags byte is missing
                     ,
                     false,
                     0,
                     {kMountFailed}});
    cases.push_back({"third signature byte X",
                     Bytes()
                         .raw("BMX") // signature, wrong
                         .u32(0)     // reserved
                         .u64(15)    // directory offset
                         .u8(0)      // one empty record: name length
                         .u32(0)     // size
                         .u32(0)     // offset
                         .u8(0)      // flags
                     ,
                     false,
                     0,
                     {kBadSignature}});
    cases.push_back(
        {"bad signature in a short file", Bytes().raw("XYZ"), false, 0, {kMountFailed}});
    cases.push_back({"name length 0, reserved bytes set",
                     Bytes()
                         .raw("BMA")      // signature
                         .u32(0xFFFFFFFF) // reserved: ignored whatever it holds
                         .u64(15)         // directory offset
                         .u8(0)           // name length 0: the empty name
                         .u32(0)          // size
                         .u32(0)          // offset
                         .u8(1)           // flags: scrambled
                     ,
                     true,
                     1,
                     {}});
    return cases;
}

class MountTest : public ArchiveTest {};

TEST_F(MountTest, FailureTable) {
    for (const MountCase& c : mountCases()) {
        SCOPED_TRACE(c.what);
        DialogRecorder rec;
        const QString path = put(c.bytes);
        EXPECT_EQ(MountArchive(path), c.mounts);
        EXPECT_EQ(rec.texts(), c.messages);
        EXPECT_EQ(DatPack().Mounted, c.mounts);
        EXPECT_EQ(DatPack().Count, c.count);
        EXPECT_EQ(int(PackDirectory().size()), c.count);
        EXPECT_EQ(DatPack().ArchivePath, c.mounts ? path : QString());
        // The folder of the archive is kept even when the mount fails.
        EXPECT_EQ(DatPack().ArchiveFolder, winFolder());
        if (!c.mounts) {
            EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), -1);
        }
        CloseArchive();
    }
}

TEST_F(MountTest, MissingFileIsSilentAndSetsProgramFolder) {
    DialogRecorder rec;
    SetAppDirOverride(QStringLiteral("C:\\nowhere\\"));
    EXPECT_FALSE(MountArchive(winFolder() + QStringLiteral("interface.dat")));
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_FALSE(DatPack().Mounted);
    EXPECT_EQ(DatPack().ArchiveFolder, QStringLiteral("C:\\nowhere\\"));
    EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), -1);
    // A folder is no archive file either.
    EXPECT_FALSE(MountArchive(winFolder()));
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(MountTest, MountingAnotherArchiveReplacesTheFirst) {
    DialogRecorder rec;
    const QString first = put(goodArchive(), QStringLiteral("first.dat"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QString second = put(Bytes()
                             .raw("BMA")   // signature
                             .u32(0)       // reserved
                             .u64(15)      // directory offset
                             .u8(5)        // name length
                             .raw("b.txt") // name
                             .u32(0)       // size
                             .u32(15)      // offset
                             .u8(0),       // flags
                         QStringLiteral("sub/second.dat"));
    ASSERT_TRUE(MountArchive(first));
    EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), 0);
    ASSERT_TRUE(MountArchive(second.replace(QLatin1Char('/'), QLatin1Char('\\'))));
    EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), -1);
    EXPECT_EQ(FindPackEntry(QStringLiteral("b.txt")), 0);
    EXPECT_EQ(DatPack().ArchiveFolder, winFolder() + QStringLiteral("sub\\"));
    // The same path again reads it afresh rather than adding its records twice.
    ASSERT_TRUE(MountArchive(second));
    EXPECT_EQ(DatPack().Count, 1);
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(MountTest, CloseReleasesEverythingAndIsHarmlessTwice) {
    ASSERT_TRUE(MountArchive(put(goodArchive())));
    CloseArchive();
    EXPECT_FALSE(DatPack().Mounted);
    EXPECT_EQ(DatPack().Count, 0);
    EXPECT_TRUE(DatPack().ArchivePath.isEmpty());
    EXPECT_TRUE(PackDirectory().empty());
    EXPECT_EQ(DatPack().ArchiveFolder, winFolder());
    EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), -1);
    QByteArray out("keep");
    ExtractPackEntry(0, out);
    EXPECT_EQ(out, QByteArray("keep"));
    CloseArchive();
    EXPECT_FALSE(DatPack().Mounted);
}

TEST_F(MountTest, ZeroLengthArchiveFindsNothing) {
    ASSERT_TRUE(MountArchive(put(QByteArray())));
    EXPECT_TRUE(DatPack().Mounted);
    for (const char* name : {"a.txt", "", "struct_main.txt"})
        EXPECT_EQ(FindPackEntry(QString::fromLatin1(name)), -1) << name;
}

} // namespace
