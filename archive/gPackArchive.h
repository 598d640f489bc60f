#pragma once
// The course archive (interface.dat): mounting, lookup and extraction.
//
// Archive, little-endian:
//   header   "BMA", 4 reserved bytes, u64 directory offset
//   data     entry bytes wherever the directory says
//   directory, to the end of the file, records of
//            u8 N, N name bytes (Windows-1251, lower case, "\" between folders),
//            u32 size, u32 offset, u8 flags (1: every byte XORed with the scramble key)
// A lookup lower-cases the requested name and compares bytes; of several records with
// one name the one nearest the end wins. One archive is mounted per process; it is used
// from the user-interface thread only.

#include "archive/uPackEntry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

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
