// Lookup and extraction: last record wins, lower-casing of requests, scrambling, empty
// and out-of-file entries, and the index agreeing with a last-to-first scan.

#include "archive/ArchiveFixture.h"
#include "support/DialogRecorder.h"

#include "archive/gPackArchive.h"
#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "util/uCodePage.h"

#include <QBuffer>
#include <random>

namespace {

using packfmt::kFlagScrambled;

QByteArray scrambled(QByteArray data, uint8_t key) {
    for (char& c : data)
        c = char(uint8_t(c) ^ key);
    return data;
}

class ExtractTest : public ArchiveTest {
protected:
    QByteArray extract(const QString& name) {
        const int i = FindPackEntry(name);
        EXPECT_GE(i, 0) << name.toStdString();
        QByteArray out("stale");
        ExtractPackEntry(i, out);
        return out;
    }
    // An archive written by the player's own writer.
    QString write(const std::vector<std::tuple<QByteArray, QByteArray, uint8_t>>& entries,
                  uint8_t key = scramble::kDefaultScrambleKey) {
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        packfmt::TPackWriter w(buf, key);
        for (const auto& [name, data, flags] : entries)
            EXPECT_TRUE(w.AddEntry(name, data, flags)) << w.ErrorString().toStdString();
        EXPECT_TRUE(w.Finish());
        return put(buf.data());
    }
};

TEST_F(ExtractTest, LastRecordOfANameWins) {
    const QByteArray k(1, char(scramble::kDefaultScrambleKey));
    Bytes b;
    b.raw("BMA")      // signature
        .u32(0)       // reserved
        .u64(21)      // directory offset: 15 + 6 data bytes
        .raw("one")   // data of the first a.txt, at 15
        .raw("two")   // data of the second a.txt, at 18
        .u8(5)        // name length
        .raw("a.txt") // first record
        .u32(3)       // size
        .u32(15)      // offset
        .u8(0)        // flags
        .u8(5)        // name length
        .raw("b.txt") // a record in between
        .u32(3)       // size
        .u32(15)      // offset
        .u8(0)        // flags
        .u8(5)        // name length
        .raw("a.txt") // second record of the same name
        .u32(3)       // size
        .u32(18)      // offset
        .u8(0);       // flags
    ASSERT_TRUE(MountArchive(put(b)));
    EXPECT_EQ(DatPack().Count, 3);
    EXPECT_EQ(FindPackEntry(QStringLiteral("a.txt")), 2);
    EXPECT_EQ(FindPackEntry(QStringLiteral("b.txt")), 1);
    EXPECT_EQ(extract(QStringLiteral("A.TXT")), QByteArray("two"));
}

TEST_F(ExtractTest, RequestsAreLowerCasedStoredNamesAreNot) {
    const QString urok = QStringLiteral("Урок\\Стр.htm");
    ASSERT_TRUE(MountArchive(write({
        {"struct_main.txt", "main", 0},
        {"Struct_Main.txt", "never", 0},
        {cp1251::lower(cp1251::encode(urok)), "page", 0},
        {"content\\journal.htm", "journal", 0},
    })));
    EXPECT_EQ(FindPackEntry(QStringLiteral("Struct_Main.TXT")), 0);
    EXPECT_EQ(extract(QStringLiteral("STRUCT_MAIN.txt")), QByteArray("main"));
    EXPECT_EQ(extract(QStringLiteral("УРОК\\стр.HTM")), QByteArray("page"));
    EXPECT_EQ(extract(QStringLiteral("Content\\Journal.htm")), QByteArray("journal"));
    EXPECT_EQ(FindPackEntry(QStringLiteral("content/journal.htm")), -1);
    EXPECT_EQ(FindPackEntry(QStringLiteral("journal.htm")), -1);
    EXPECT_EQ(FindPackEntry(QString(300, QLatin1Char('a'))), -1);
}

TEST_F(ExtractTest, ScrambledAndPlainEntriesRoundTrip) {
    QByteArray all;
    for (int i = 0; i < 70000; ++i)
        all.append(char(i * 7 + i / 256));
    ASSERT_TRUE(MountArchive(write({
        {"s.bin", all, kFlagScrambled},
        {"p.bin", all, 0},
        {"odd.bin", all.left(131), kFlagScrambled},
    })));
    EXPECT_EQ(extract(QStringLiteral("s.bin")), all);
    EXPECT_EQ(extract(QStringLiteral("p.bin")), all);
    EXPECT_EQ(extract(QStringLiteral("odd.bin")), all.left(131));
    // What the file holds is the data XORed with the key, byte for byte.
    const TData& s = PackDirectory()[size_t(FindPackEntry(QStringLiteral("s.bin")))];
    QFile f(nativePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.seek(s.Offset));
    EXPECT_EQ(f.read(s.Size), scrambled(all, scramble::kDefaultScrambleKey));
}

TEST_F(ExtractTest, FlagsOtherThanOneAreDeliveredAsStored) {
    for (uint8_t flags : {uint8_t(0), uint8_t(2), uint8_t(255)}) {
        SCOPED_TRACE(int(flags));
        ASSERT_TRUE(MountArchive(write({{"x.txt", "as stored", flags}})));
        EXPECT_EQ(extract(QStringLiteral("x.txt")), QByteArray("as stored"));
    }
}

TEST_F(ExtractTest, ZeroLengthEntriesAreEmpty) {
    ASSERT_TRUE(MountArchive(write({{"s.txt", {}, kFlagScrambled}, {"p.txt", {}, 0}})));
    EXPECT_TRUE(extract(QStringLiteral("s.txt")).isEmpty());
    EXPECT_TRUE(extract(QStringLiteral("p.txt")).isEmpty());
}

TEST_F(ExtractTest, NegativeOrUnknownIndexLeavesTheStream) {
    ASSERT_TRUE(MountArchive(write({{"x.txt", "x", 0}})));
    for (int i : {-1, -100, 1, 1000}) {
        QByteArray out("keep");
        ExtractPackEntry(i, out);
        EXPECT_EQ(out, QByteArray("keep")) << i;
    }
}

TEST_F(ExtractTest, EntriesReachingPastTheEndAreEmpty) {
    DialogRecorder rec;
    constexpr int end = 18 + 3 * (1 + 4 + 4 + 4 + 1); // header, data, three records
    // Point "edge" exactly at the file's end.
    QByteArray fixed = Bytes()
                           .raw("BMA")                  // signature
                           .u32(0)                      // reserved
                           .u64(18)                     // directory offset
                           .raw("abc")                  // data at 15
                           .u8(4)                       // name length
                           .raw("edge")                 // ends exactly at the end of the file
                           .u32(uint32_t(end - 15))     // size
                           .u32(15)                     // offset
                           .u8(0)                       // flags
                           .u8(4)                       // name length
                           .raw("over")                 // one byte past the end
                           .u32(uint32_t(end - 15 + 1)) // size
                           .u32(15)                     // offset
                           .u8(1)                       // flags: scrambled
                           .u8(4)                       // name length
                           .raw("huge")                 // offset and size near 2^32
                           .u32(0xFFFFFFFF)             // size
                           .u32(0xFFFFFFF0)             // offset
                           .u8(0);                      // flags
    ASSERT_EQ(int(fixed.size()), end);
    ASSERT_TRUE(MountArchive(put(fixed)));
    EXPECT_EQ(extract(QStringLiteral("edge")), fixed.mid(15));
    EXPECT_TRUE(extract(QStringLiteral("over")).isEmpty());
    EXPECT_TRUE(extract(QStringLiteral("huge")).isEmpty());
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(ExtractTest, ArchiveTruncatedWhileMountedGivesEmptyEntries) {
    ASSERT_TRUE(MountArchive(write(
        {{"a.txt", QByteArray(5000, 'a'), 0}, {"b.txt", QByteArray(5000, 'b'), kFlagScrambled}})));
    ASSERT_TRUE(QFile::resize(nativePath(), 100));
    EXPECT_TRUE(extract(QStringLiteral("b.txt")).isEmpty());
    EXPECT_TRUE(extract(QStringLiteral("a.txt")).isEmpty());
}

TEST_F(ExtractTest, ScrambleKeyComesFromTheSetting) {
    const QByteArray data("keyed text");
    {
        TSettings s;
        s.WriteString(scramble::kSettingKey, scramble::kSettingName, QStringLiteral("0x3C"));
    }
    EXPECT_EQ(scramble::CurrentKey(), 0x3C);
    ASSERT_TRUE(MountArchive(write({{"k.txt", data, kFlagScrambled}}, 0x3C)));
    EXPECT_EQ(extract(QStringLiteral("k.txt")), data);
    for (const char* bad : {"256", "-1", "abc", ""}) {
        TSettings s;
        s.WriteString(scramble::kSettingKey, scramble::kSettingName, QString::fromLatin1(bad));
        EXPECT_EQ(scramble::CurrentKey(), scramble::kDefaultScrambleKey) << bad;
    }
    {
        TSettings s;
        s.WriteInteger(scramble::kSettingKey, scramble::kSettingName, 60);
    }
    EXPECT_EQ(scramble::CurrentKey(), 60);
}

TEST(ScrambleTest, WideXorMatchesByteWiseXorAtEveryLengthAndAlignment) {
    QByteArray base(1200, Qt::Uninitialized);
    for (int i = 0; i < base.size(); ++i)
        base[i] = char(i * 31 + 5);
    for (int start = 0; start < 33; ++start)
        for (int len : {0, 1, 7, 8, 15, 16, 31, 63, 64, 65, 127, 128, 129, 500, 1100}) {
            QByteArray got = base;
            scramble::XorBytes(got.data() + start, size_t(len), 0x5B);
            QByteArray want = base;
            for (int i = start; i < start + len; ++i)
                want[i] = char(uint8_t(want[i]) ^ 0x5B);
            ASSERT_EQ(got, want) << "start " << start << " len " << len;
        }
}

// The index must answer exactly what a scan from the last record to the first answers.
TEST_F(ExtractTest, IndexAgreesWithLastToFirstScan) {
    std::mt19937 rng(7);
    std::vector<TData> records;
    for (int i = 0; i < 5000; ++i) {
        TData r;
        const int len = int(rng() % 12);
        for (int j = 0; j < len; ++j)
            r.Name.append(char("abAB\\.\xe0\xc0"[rng() % 8]));
        r.NameLen = uint8_t(r.Name.size());
        records.push_back(r);
    }
    packfmt::TPackIndex index;
    index.Build(records);
    auto scan = [&](const QByteArray& name) {
        for (int i = int(records.size()) - 1; i >= 0; --i)
            if (records[size_t(i)].Name == name)
                return i;
        return -1;
    };
    for (int probe = 0; probe < 3000; ++probe) {
        QByteArray name;
        const int len = int(rng() % 12);
        for (int j = 0; j < len; ++j)
            name.append(char("abAB\\.\xe0\xc0"[rng() % 8]));
        ASSERT_EQ(index.Find(name), scan(name)) << name.toStdString();
    }
    for (const TData& r : records)
        ASSERT_EQ(index.Find(r.Name), scan(r.Name));
}

// A directory larger than one read block, cut short in its last record.
TEST_F(ExtractTest, LargeDirectoryIsReadBlockByBlock) {
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    packfmt::TPackWriter w(buf, 1);
    const int n = 60000;
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(w.AddEntry("content\\page" + QByteArray::number(i) + ".htm",
                               QByteArray::number(i), uint8_t(i % 2)));
    ASSERT_TRUE(w.Finish());
    ASSERT_TRUE(MountArchive(put(buf.data())));
    EXPECT_EQ(DatPack().Count, n);
    for (int i : {0, 1, 33333, n - 1}) {
        const QString name = QStringLiteral("Content\\Page%1.HTM").arg(i);
        EXPECT_EQ(FindPackEntry(name), i);
    }
    DialogRecorder rec;
    EXPECT_FALSE(MountArchive(put(buf.data().chopped(1))));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Ошибка иницилизации архива")});
}

} // namespace
