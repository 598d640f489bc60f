// The one mounted course archive of the process: mounting, lookup and extraction.
//
// Mounting reads the header and the directory only; the file stays open and every
// extraction is one positioned read. Lookups go through a hash index that keeps, for each
// name, the record nearest the end of the directory, which is what a last-to-first scan
// would find.

#include "archive/gPackArchive.h"

#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"

#include <QFileInfo>
#include <QtGlobal>
#include <array>

namespace {

struct TDatPack {
    TDatPackInfo Info;
    std::vector<TData> Directory;
    packfmt::TArchiveFile Stream;
    packfmt::TPackIndex Index;
    uint8_t Key = scramble::kDefaultScrambleKey;
};

TDatPack& datPack() {
    static TDatPack state;
    return state;
}

const QString kBadSignature = QStringLiteral("Неверная сигнатура архива");
const QString kMountFailed = QStringLiteral("Ошибка иницилизации архива");

// The Windows-1251 lower-casing table, taken once from the text model.
const std::array<unsigned char, 256>& lowerTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = cp1251::lower(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

// The requested name as the archive stores names: Windows-1251, lower-cased. Returns the
// length, or -1 when it is longer than any stored name can be.
int archiveKey(const QString& name, char (&buf)[packfmt::kMaxNameLength]) {
    const auto& lower = lowerTable();
    const qsizetype n = name.size();
    if (n > packfmt::kMaxNameLength)
        return -1;
    const QChar* s = name.constData();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = s[i].unicode() < 0x80;
    if (ascii) { // Windows-1251 keeps ASCII as it is: no conversion needed
        for (qsizetype i = 0; i < n; ++i)
            buf[i] = char(lower[s[i].unicode()]);
        return int(n);
    }
    const QByteArray bytes = cp1251::encode(name);
    if (bytes.size() > packfmt::kMaxNameLength)
        return -1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        buf[i] = char(lower[static_cast<unsigned char>(bytes[i])]);
    return int(bytes.size());
}

QString folderOf(const QString& winPath) {
    const qsizetype cut =
        std::max(winPath.lastIndexOf(QLatin1Char('\\')), winPath.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : winPath.left(cut + 1);
}

} // namespace

const TDatPackInfo& DatPack() {
    return datPack().Info;
}

const std::vector<TData>& PackDirectory() {
    return datPack().Directory;
}

bool MountArchive(const QString& path) {
    TDatPack& s = datPack();
    s.Info.ArchiveFolder = AppDir();

    const QString native = hostfs::resolveExisting(path);
    if (native.isEmpty() || !QFileInfo(native).isFile())
        return false;

    // A second mount of the same path reads the archive afresh.
    CloseArchive();
    s.Info.ArchivePath = path;
    const QString folder = folderOf(path);
    if (!folder.isEmpty())
        s.Info.ArchiveFolder = folder;

    if (!s.Stream.Open(native)) {
        CloseArchive();
        dialogs::ShowMessage(kMountFailed);
        return false;
    }
    s.Info.Mounted = true;

    packfmt::TDirectory dir;
    const packfmt::Status status = packfmt::ReadDirectory(s.Stream, dir);
    if (status != packfmt::Status::Ok && status != packfmt::Status::Empty) {
        CloseArchive();
        dialogs::ShowMessage(status == packfmt::Status::BadSignature ? kBadSignature
                                                                     : kMountFailed);
        return false;
    }
    s.Key = scramble::CurrentKey();
    s.Directory = std::move(dir.Records);
    s.Info.DirOffset = dir.DirOffset;
    s.Info.Count = int(s.Directory.size());
    s.Index.Build(s.Directory);
    return true;
}

void CloseArchive() {
    TDatPack& s = datPack();
    s.Directory = std::vector<TData>();
    s.Index.Clear();
    s.Stream.Close();
    s.Info.Mounted = false;
    s.Info.Count = 0;
    s.Info.DirOffset = 0;
    s.Info.ArchivePath.clear();
}

int FindPackEntry(const QString& name) {
    const TDatPack& s = datPack();
    if (s.Directory.empty())
        return -1;
    char key[packfmt::kMaxNameLength];
    const int n = archiveKey(name, key);
    if (n < 0)
        return -1;
    return s.Index.Find(QByteArrayView(key, n));
}

void ExtractPackEntry(int index, QByteArray& stream) {
    const TDatPack& s = datPack();
    if (index < 0 || size_t(index) >= s.Directory.size())
        return;
    const TData& record = s.Directory[size_t(index)];
    if (!packfmt::ReadEntry(s.Stream, record, s.Key, stream))
        qCWarning(lcArchive,
                  "archive entry \"%s\" (offset %u, size %u) lies outside %s or cannot be "
                  "read; delivered empty",
                  record.Name.constData(), record.Offset, record.Size,
                  qPrintable(s.Info.ArchivePath));
}
