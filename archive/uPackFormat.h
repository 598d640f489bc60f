#pragma once
// The byte format of the course archive, shared by the player and the archive tool.
//
//   offset 0   3 bytes  signature "BMA"
//          3   4 bytes  reserved (the writer puts zeros; readers skip it)
//          7   8 bytes  directory offset, u64 little-endian
//   entry data wherever the records point
//   directory, from the directory offset to the very end of the file, records of
//          u8 N, N name bytes, u32 size, u32 offset, u8 flags      (size before offset)
//
// A file of length 0 is a valid archive with no entries. Otherwise the directory holds at
// least one record and ends exactly at the end of the file. Every offset and size is below
// 2^31. Flags 1 means scrambled (see uScrambleKey.h); any other value means stored as is.
//
// Every bound is checked here, before any read; nothing reads outside the file. Reads are
// positioned (pread on POSIX), so the file is never mapped: another program may write or
// truncate it while it is open, which then shows up as a failed read, never as a crash.

#include "archive/uPackEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;

namespace packfmt {

inline constexpr char kSignature[3] = {'B', 'M', 'A'};
inline constexpr int64_t kHeaderSize = 15;
inline constexpr int64_t kMaxPosition = 0x7FFFFFFF; // positions are signed 32-bit values
inline constexpr int kMaxNameLength = 255;
inline constexpr uint8_t kFlagScrambled = 1;
// Smallest record: N = 0, then size, offset and flags.
inline constexpr int64_t kMinRecordSize = 1 + 4 + 4 + 1;

enum class Status {
    Ok,
    Empty,              // a file of length 0: mounted with no entries
    OpenFailed,         // the file cannot be opened
    ReadFailed,         // a read delivered fewer bytes than asked (file changed or I/O error)
    TooShort,           // fewer than the 15 header bytes
    BadSignature,       // the first three bytes are not "BMA"
    DirectoryOutOfFile, // the directory offset lies beyond the end of the file
    NoRecord,           // the directory offset is the end of the file
    TruncatedRecord,    // the last record runs past the end of the file
};

// An English description for the archive tool; `position` is the byte offset concerned.
QString Describe(Status status, int64_t position);

// A read-only archive file that many programs may read and write meanwhile; reads are
// positioned and never move a shared file position.
class TArchiveFile {
public:
    TArchiveFile() = default;
    ~TArchiveFile();
    TArchiveFile(const TArchiveFile&) = delete;
    TArchiveFile& operator=(const TArchiveFile&) = delete;

    bool Open(const QString& nativePath); // false when it cannot be opened as a file
    void Close();
    bool IsOpen() const;
    // The size when opened.
    int64_t Size() const { return size; }
    // Reads exactly `n` bytes at `pos`; false on any shortfall.
    bool ReadAt(int64_t pos, void* buf, int64_t n) const;

private:
#ifdef _WIN32
    struct Handle;
    Handle* h = nullptr;
#else
    int fd = -1;
#endif
    int64_t size = 0;
};

struct TDirectory {
    int64_t FileSize = 0;
    int64_t DirOffset = 0;
    std::vector<TData> Records; // file order
};

// Reads the header and then the directory block by block (never the entries' data).
// On failure `errorPos` receives the offset concerned and `out.Records` is left partial.
Status ReadDirectory(const TArchiveFile& file, TDirectory& out, int64_t* errorPos = nullptr);

// Parses the header's 15 bytes; checks the signature and that the directory offset lies
// inside a file of `fileSize` bytes.
Status ParseHeader(QByteArrayView header, int64_t fileSize, int64_t& dirOffset);
// Appends the complete records at the start of `bytes`; returns how many bytes they took.
// Whatever is left over is a record cut short (or the start of the next block).
int64_t ParseRecords(QByteArrayView bytes, std::vector<TData>& out);

// True when the record's data lies wholly inside a file of `fileSize` bytes.
inline bool EntryInFile(const TData& r, int64_t fileSize) {
    return int64_t(r.Offset) + int64_t(r.Size) <= fileSize;
}

// Fills `out` with the record's data, descrambled with `key` when flagged. An entry that
// reaches past the end of the file, or a read that fails, leaves `out` empty and returns
// false.
bool ReadEntry(const TArchiveFile& file, const TData& record, uint8_t key, QByteArray& out);

// Name lookup with the result of a last-to-first scan: of several records with one name,
// the one nearest the end of the directory is found. The index points into the records'
// names, so it is built again (or cleared) whenever the records change.
class TPackIndex {
public:
    void Build(const std::vector<TData>& records);
    void Clear();
    // Index of the record named exactly `name` (bytes), or -1.
    int Find(QByteArrayView name) const;

private:
    // The name is kept in the slot so that a lookup touches the slot and the name only.
    // Tag: the upper 24 bits of the name's hash and its length (names are below 256 bytes).
    struct Slot {
        uint32_t Tag;
        int32_t Index; // -1: empty
        const char* Name;
    };
    static uint32_t tag(uint32_t hash, qsizetype len) {
        return (hash & 0xFFFFFF00u) | uint32_t(len);
    }
    std::vector<Slot> table;
    uint32_t mask = 0;
};

uint32_t HashName(const char* p, size_t n);

// Writes an archive to a seekable device: the header, each entry's data in the order
// added, then the directory; Finish() puts the directory offset into the header. Reserved
// bytes are zero, so the same entries always give the same bytes. With no entries at all
// nothing is written (a zero-length archive).
class TPackWriter {
public:
    TPackWriter(QIODevice& out, uint8_t key);
    // `name` is stored as given (callers pass lower-cased Windows-1251 bytes).
    bool AddEntry(const QByteArray& name, QByteArrayView data, uint8_t flags);
    bool Finish();
    QString ErrorString() const { return error; }

private:
    bool put(QByteArrayView bytes);
    QIODevice& dev;
    uint8_t key;
    int64_t pos = 0;
    QByteArray directory;
    int records = 0;
    QString error;
};

} // namespace packfmt
