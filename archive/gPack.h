#pragma once
// The course archive and the virtual file access.
//
// Archive (interface.dat), little-endian:
//   header   "BMA", 4 reserved bytes, u64 directory offset
//   data     entry bytes wherever the directory says
//   directory, to the end of the file, records of
//            u8 N, N name bytes (Windows-1251, lower case, "\" between folders),
//            u32 size, u32 offset, u8 flags (1: every byte XORed with the scramble key)
// A lookup lower-cases the requested name and compares bytes; of several records with
// one name the one nearest the end wins. One archive is mounted per process; it is used
// from the user-interface thread only.
//
// Virtual paths are Windows-form (see util/uHostFs.h): relative to the archive folder, or
// absolute with ":" as the second character. They resolve against the archive first and
// then the disk.

#include "util/uErrors.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// One directory record in memory.
struct TData {
    uint8_t NameLen = 0;
    QByteArray Name; // bytes as stored
    uint32_t Offset = 0;
    uint32_t Size = 0;
    uint8_t Flags = 0;
};

// Read-only view of the process-wide archive state.
struct TDatPackInfo {
    int64_t DirOffset = 0;
    int Count = 0;         // records read; 0 when nothing is mounted
    bool Mounted = false;  // an archive stream is open
    QString ArchivePath;   // Windows form; "" when nothing is mounted
    QString ArchiveFolder; // Windows form with trailing "\"
};
const TDatPackInfo& DatPack();
const std::vector<TData>& PackDirectory();

// Opens `path` (Windows form) and reads its directory; true when mounted.
bool MountArchive(const QString& path);
void CloseArchive();
// Index of the record named like `name` (lower-cased), nearest the end; -1 when none.
int FindPackEntry(const QString& name);
// Fills `stream` with the record's bytes, descrambled when flagged. A negative index does
// nothing. A record reaching past the end of the file yields an empty stream.
void ExtractPackEntry(int index, QByteArray& stream);

// --- virtual file access -------------------------------------------------------------

// LoadPackBitmap could not decode the file (missing, empty or damaged). It is a conversion
// error, so the event boundaries that show those show this too.
class EPackImageError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// Fills `stream` with the file's bytes, archive first, then disk; leaves it untouched for
// an empty path and empty (after "Не найден файл \r\n" + path) when the file is missing.
void ResolvePackPath(QByteArray& stream, const QString& path);
QString StripArchiveFolder(const QString& path);
bool PackFileExists(const QString& path);

// A whole course file in memory; empty when the file was not found.
class TPack {
public:
    explicit TPack(const QString& path);
    const QByteArray& bytes() const { return Data; }
    qint64 size() const { return Data.size(); }
    bool isEmpty() const { return Data.isEmpty(); }
    QByteArray take() { return std::move(Data); }

private:
    QByteArray Data;
};

// The file's lines, each ended by CR LF (decoded per the text model).
QString LoadPackText(const QString& path);
QStringList LoadPackStrings(const QString& path);
// ".bmp" as a Windows bitmap, anything else as JPEG. A missing or undecodable file raises
// EConvertError-like EPackImageError to the caller after the not-found message.
QImage LoadPackBitmap(const QString& path);

// --- program-folder paths ------------------------------------------------------------

// Folder of the executable, Windows form, trailing "\".
QString AppDir();
// Tests and tools point the program folder elsewhere; "" restores the executable's.
void SetAppDirOverride(const QString& winFolder);
QString ProgramPath(const QString& name);
QString ExpandRelativePath(const QString& name, const QString& base);
