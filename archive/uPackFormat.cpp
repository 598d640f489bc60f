/*
 * Reads and writes the archive's byte format: a header, the entry bytes, and a directory that runs
 * to the end of the file. ReadDirectory checks the header with ParseHeader, then feeds blocks to
 * ParseRecords. The resulting records serve ReadEntry, which fetches one entry by its position,
 * and TPackIndex, which maps a name to a record number. TPackWriter lays out the same format going
 * forward and returns to the header at the end to fill in the directory offset, so Finish has to
 * follow the last AddEntry.
 */
#include "archive/uPackFormat.h"

#include "archive/uScrambleKey.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace packfmt {

namespace {

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// alignment of p matters. The unsigned view keeps bytes from 0x80 up from being sign-extended over
// the higher bits. Bytes 10 01 00 00 (hex) give 0x110, which is 272.
uint32_t getU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint64_t getU64(const char* p) {
    return uint64_t(getU32(p)) | uint64_t(getU32(p + 4)) << 32;
}

void putU32(QByteArray& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}

// Directory blocks read at a time; a record is at most 265 bytes.
constexpr int64_t kBlock = 1 << 20;

} // namespace

QString Describe(Status status, int64_t position) {
    const QString at = QString::number(position);
    switch (status) {
    case Status::Ok:
        return QStringLiteral("ok");
    case Status::Empty:
        return QStringLiteral("empty archive (no entries)");
    case Status::OpenFailed:
        return QStringLiteral("cannot open the file");
    case Status::ReadFailed:
        return QStringLiteral("read failed at offset %1 (file changed or unreadable)").arg(at);
    case Status::TooShort:
        return QStringLiteral("file too short for the 15-byte header");
    case Status::BadSignature:
        return QStringLiteral("bad signature (not \"BMA\")");
    case Status::DirectoryOutOfFile:
        return QStringLiteral("directory offset %1 lies beyond the end of the file").arg(at);
    case Status::NoRecord:
        return QStringLiteral("directory at offset %1 holds no record").arg(at);
    case Status::TruncatedRecord:
        return QStringLiteral("directory record at offset %1 is cut short").arg(at);
    }
    return {};
}

// --- positioned reads ----------------------------------------------------------------

#ifdef _WIN32
struct TArchiveFile::Handle {
    // Mutable because ReadAt is const, yet seeking and reading move the file's position.
    mutable QFile file;
};

TArchiveFile::~TArchiveFile() {
    Close();
}

bool TArchiveFile::Open(const QString& nativePath) {
    Close();
    h = new Handle;
    h->file.setFileName(nativePath);
    if (!h->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Close();
        return false;
    }
    size = h->file.size();
    return true;
}

void TArchiveFile::Close() {
    delete h;
    h = nullptr;
    size = 0;
}

bool TArchiveFile::IsOpen() const {
    return h != nullptr;
}

bool TArchiveFile::ReadAt(int64_t pos, void* buf, int64_t n) const {
    if (!h || pos < 0 || n < 0)
        return false;
    if (n == 0)
        return true;
    if (!h->file.seek(pos))
        return false;
    return h->file.read(static_cast<char*>(buf), n) == n;
}
#else
TArchiveFile::~TArchiveFile() {
    Close();
}

bool TArchiveFile::Open(const QString& nativePath) {
    Close();
    const QByteArray name = QFile::encodeName(nativePath);
    int f;
    do
        f = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    while (f < 0 && errno == EINTR);
    if (f < 0)
        return false;
    struct stat st;
    // Only a regular file is accepted, since a directory can be opened for reading as well. fd is
    // set after this test, so a refused file leaves the object closed.
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        return false;
    }
    fd = f;
    size = int64_t(st.st_size);
    return true;
}

void TArchiveFile::Close() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    size = 0;
}

bool TArchiveFile::IsOpen() const {
    return fd >= 0;
}

bool TArchiveFile::ReadAt(int64_t pos, void* buf, int64_t n) const {
    if (fd < 0 || pos < 0 || n < 0)
        return false;
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        // pread may deliver less than was asked, so the loop continues after the bytes already
        // received. Zero means the file ended early, for instance because it shrank after Open,
        // and counts as a failure; buf may be partly filled by then.
        const ssize_t got = ::pread(fd, p, size_t(n), off_t(pos));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        pos += got;
        n -= got;
    }
    return true;
}
#endif

// --- directory -----------------------------------------------------------------------

Status ParseHeader(QByteArrayView header, int64_t fileSize, int64_t& dirOffset) {
    if (header.size() < kHeaderSize)
        return Status::TooShort;
    if (std::memcmp(header.data(), kSignature, 3) != 0)
        return Status::BadSignature;
    const uint64_t off = getU64(header.data() + 7);
    // Compared as unsigned before the cast: an offset above INT64_MAX would become negative as
    // int64_t and seem to lie inside the file. For the error report such a value is clamped to
    // INT64_MAX.
    if (off > uint64_t(fileSize)) {
        dirOffset = off > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(off);
        return Status::DirectoryOutOfFile;
    }
    dirOffset = int64_t(off);
    if (dirOffset == fileSize)
        return Status::NoRecord;
    return Status::Ok;
}

// Appends the complete records and returns how many bytes they took; a cut record at the end is
// left for the caller to offer again with more data. A record is one length byte, n name bytes and
// 9 bytes of size, offset and flags, so a 5-byte name makes a record of 15 bytes.
int64_t ParseRecords(QByteArrayView bytes, std::vector<TData>& out) {
    const char* const begin = bytes.data();
    const char* p = begin;
    const char* const end = begin + bytes.size();
    while (end - p >= kMinRecordSize) {
        const auto n = uint8_t(*p);
        if (end - p < kMinRecordSize + n)
            break;
        TData& r = out.emplace_back();
        r.NameLen = n;
        // This constructor copies the bytes, which is needed because ReadDirectory overwrites its
        // block with the next read.
        r.Name = QByteArray(p + 1, n);
        p += 1 + n;
        r.Size = getU32(p);
        r.Offset = getU32(p + 4);
        r.Flags = uint8_t(p[8]);
        p += 9;
    }
    return p - begin;
}

Status ReadDirectory(const TArchiveFile& file, TDirectory& out, int64_t* errorPos) {
    int64_t dummy = 0;
    int64_t& where = errorPos ? *errorPos : dummy;
    out = TDirectory{};
    if (!file.IsOpen()) {
        where = 0;
        return Status::OpenFailed;
    }
    const int64_t fileSize = file.Size();
    out.FileSize = fileSize;
    // Tested before the header size, so that a file of no length counts as an archive without
    // entries and not as one too short.
    if (fileSize == 0)
        return Status::Empty;
    where = 0;
    if (fileSize < kHeaderSize)
        return Status::TooShort;
    char header[kHeaderSize];
    if (!file.ReadAt(0, header, kHeaderSize))
        return Status::ReadFailed;
    int64_t dirOffset = 0;
    const Status h = ParseHeader(QByteArrayView(header, kHeaderSize), fileSize, dirOffset);
    out.DirOffset = dirOffset;
    if (h != Status::Ok) {
        where = h == Status::BadSignature ? 0 : dirOffset;
        return h;
    }

    const int64_t dirSize = fileSize - dirOffset;
    // An estimate at 24 bytes a record: a directory of 2400 bytes reserves 101. A wrong estimate
    // costs only regrowth or spare room, and the cap limits the reservation when the offset leaves
    // a very large directory.
    out.Records.reserve(size_t(std::min<int64_t>(dirSize / 24 + 1, 1 << 20)));
    QByteArray block(qsizetype(std::min(dirSize, kBlock)), Qt::Uninitialized);
    int64_t pos = dirOffset; // file offset of block[0]
    int64_t have = 0;        // bytes in block carried over from the last read
    // On each pass block[0] stands for file offset pos and the first `have` bytes are still
    // unparsed. If a block ends 100 bytes into a record, those 100 move to the front and the next
    // read lands behind them. The carried part is shorter than one record, far below kBlock, so
    // there is room to read on.
    while (pos + have < fileSize) {
        const int64_t want = std::min(int64_t(block.size()) - have, fileSize - pos - have);
        if (!file.ReadAt(pos + have, block.data() + have, want)) {
            where = pos + have;
            return Status::ReadFailed;
        }
        have += want;
        const int64_t used = ParseRecords(QByteArrayView(block.constData(), have), out.Records);
        pos += used;
        have -= used;
        if (have > 0)
            std::memmove(block.data(), block.constData() + used, size_t(have));
    }
    // The file has ended inside a record, and pos is where that record starts. The records before
    // it stay in out.Records.
    if (have > 0) {
        where = pos;
        return Status::TruncatedRecord;
    }
    return Status::Ok;
}

// --- extraction ----------------------------------------------------------------------

bool ReadEntry(const TArchiveFile& file, const TData& record, uint8_t key, QByteArray& out) {
    // The range is tested before the allocation, so a damaged Size does not reserve memory for
    // bytes the file does not have. Each failure empties `out`, so the caller does not keep the
    // bytes of an earlier entry.
    if (!EntryInFile(record, file.Size())) {
        out = QByteArray();
        return false;
    }
    if (record.Size == 0) {
        out = QByteArray();
        return true;
    }
    QByteArray data(qsizetype(record.Size), Qt::Uninitialized);
    if (!file.ReadAt(record.Offset, data.data(), record.Size)) {
        out = QByteArray();
        return false;
    }
    // The whole flag byte is compared, not one bit of it; with another value the bytes are
    // delivered as stored. XOR undoes itself, so the writer makes the same call to scramble.
    if (record.Flags == kFlagScrambled)
        scramble::XorBytes(data.data(), size_t(data.size()), key);
    out = std::move(data);
    return true;
}

// --- index ---------------------------------------------------------------------------

uint32_t HashName(const char* p, size_t n) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    // The length goes into the seed because the tail is padded with zeros, which would otherwise
    // make a name and the same name with zero bytes added start alike. A name of 11 bytes is taken
    // as one word of 8 and a tail of 3. Words are loaded in host byte order, so the hash is for
    // use in memory and not for storing.
    uint64_t h = 0x243F6A8885A308D3ull ^ n;
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    }
    h *= kMul;
    return uint32_t(h >> 32);
}

namespace {
// memcmp with an empty range allowed to have null pointers.
bool sameBytes(const char* a, const char* b, qsizetype n) {
    return n == 0 || std::memcmp(a, b, size_t(n)) == 0;
}
} // namespace

// Fills an open-addressed table with linear probing. The capacity is a power of two, so `& mask`
// wraps the position, and at least twice the record count, so free slots remain to end the probing
// here and in Find: 100 records get 256 slots. Slots point into the records' names, so the records
// must stay alive and unchanged while the index is in use.
void TPackIndex::Build(const std::vector<TData>& records) {
    size_t cap = 16;
    while (cap < records.size() * 2)
        cap *= 2;
    table.assign(cap, Slot{0, -1, nullptr});
    mask = uint32_t(cap - 1);
    for (size_t i = 0; i < records.size(); ++i) {
        const QByteArray& name = records[i].Name;
        const uint32_t hash = HashName(name.constData(), size_t(name.size()));
        const uint32_t t = tag(hash, name.size());
        for (uint32_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = table[s];
            if (slot.Index < 0) {
                slot = Slot{t, int32_t(i), name.constData()};
                break;
            }
            // A later record of the same name replaces the earlier one: last wins.
            if (slot.Tag == t && sameBytes(slot.Name, name.constData(), name.size())) {
                // Name may go on pointing at the earlier record, since its bytes are the same.
                slot.Index = int32_t(i);
                break;
            }
        }
    }
}

void TPackIndex::Clear() {
    table.clear();
    table.shrink_to_fit();
    mask = 0;
}

int TPackIndex::Find(QByteArrayView name) const {
    // Before Build and after Clear there are no slots, and the probe below would read outside the
    // table.
    if (table.empty() || name.size() > kMaxNameLength)
        return -1;
    const uint32_t hash = HashName(name.data(), size_t(name.size()));
    const uint32_t t = tag(hash, name.size());
    for (uint32_t s = hash & mask;; s = (s + 1) & mask) {
        const Slot& slot = table[s];
        // Build would have put the name in this free slot at the latest, so it is absent. This
        // holds because single slots are never emptied.
        if (slot.Index < 0)
            return -1;
        if (slot.Tag == t && sameBytes(slot.Name, name.data(), name.size()))
            return slot.Index;
    }
}

// --- writer --------------------------------------------------------------------------

TPackWriter::TPackWriter(QIODevice& out, uint8_t key) : dev(out), key(key) {}

// A short write counts as a failure. The error text set here makes later AddEntry and Finish calls
// refuse, and pos advances only for bytes fully written.
bool TPackWriter::put(QByteArrayView bytes) {
    if (dev.write(bytes.data(), bytes.size()) != bytes.size()) {
        error = QStringLiteral("write failed: %1").arg(dev.errorString());
        return false;
    }
    pos += bytes.size();
    return true;
}

bool TPackWriter::AddEntry(const QByteArray& name, QByteArrayView data, uint8_t flags) {
    if (!error.isEmpty())
        return false;
    if (name.size() > kMaxNameLength) {
        error = QStringLiteral("entry name longer than %1 bytes").arg(kMaxNameLength);
        return false;
    }
    // The header goes out with the first entry. Its remaining bytes are zero, and Finish later
    // overwrites the last eight with the directory offset.
    if (pos == 0) {
        char header[kHeaderSize] = {kSignature[0], kSignature[1], kSignature[2]};
        if (!put(QByteArrayView(header, kHeaderSize)))
            return false;
    }
    // Records hold offset and size in 32 bits, so the limit is tested before the entry is written
    // and before the casts below.
    if (pos + data.size() > kMaxPosition) {
        error = QStringLiteral("archive would exceed %1 bytes").arg(kMaxPosition);
        return false;
    }
    const int64_t offset = pos;
    if (flags == kFlagScrambled && !data.isEmpty()) {
        // The view belongs to the caller, so a copy is scrambled.
        QByteArray copy(data.data(), data.size());
        scramble::XorBytes(copy.data(), size_t(copy.size()), key);
        if (!put(copy))
            return false;
    } else if (!put(data)) {
        return false;
    }
    // The record is added only once the entry's bytes are written, in the field order ParseRecords
    // expects: size before offset.
    directory.append(char(uint8_t(name.size())));
    directory.append(name);
    putU32(directory, uint32_t(data.size()));
    putU32(directory, uint32_t(offset));
    directory.append(char(flags));
    ++records;
    return true;
}

bool TPackWriter::Finish() {
    if (!error.isEmpty())
        return false;
    // Without entries no header was written either; a file of no length reads back as
    // Status::Empty.
    if (records == 0)
        return true;
    if (pos + directory.size() > kMaxPosition) {
        error = QStringLiteral("archive would exceed %1 bytes").arg(kMaxPosition);
        return false;
    }
    const int64_t dirOffset = pos;
    if (!put(directory))
        return false;
    // Lowest byte first, as getU64 reads it: offset 300 (0x12C) becomes 2C 01 and six zero bytes.
    char off[8];
    for (int i = 0; i < 8; ++i)
        off[i] = char(uint64_t(dirOffset) >> (8 * i));
    // The device must be able to seek, and the archive must begin at its position 0. Afterwards it
    // stands behind the header, not at the end of the data.
    if (!dev.seek(7) || dev.write(off, 8) != 8) {
        error = QStringLiteral("write failed: %1").arg(dev.errorString());
        return false;
    }
    return true;
}

} // namespace packfmt
