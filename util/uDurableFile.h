#pragma once
// Writing files so that what was written survives a crash or a power cut: every write
// whole, then synced; a replacement written to a synced temporary file beside the old one
// and renamed over it, the folder synced after. Reasons are the system's own text.

#include <QByteArray>
#include <QFileDevice>
#include <QLockFile>
#include <QString>
#include <filesystem>

namespace durable {

// A native path as the file system API spells it (bytes in the locale's encoding on POSIX).
std::filesystem::path FsPath(const QString& native);
// Writes all of `bytes` and flushes them to the system. A short write sets no error;
// writing the rest does, with the system's reason.
bool WriteAll(QFileDevice& f, const QByteArray& bytes);
// Puts what was written to `f` on the disk; "" or the system's reason.
QString SyncFile(QFileDevice& f);
// A rename or a new file is an entry in the folder: it survives a power cut only once the
// folder is synced too. "" or the system's reason.
QString SyncFolder(const QString& nativeFolder);
// Replaces (or creates) `nativeFile` with `bytes`: a temporary file beside it, synced,
// renamed over it, the folder synced. A new file is readable by its owner only. "" or the
// reason; on failure the old file is as it was.
QString ReplaceFile(const QString& nativeFile, const QByteArray& bytes);
// Appends `bytes` to `nativeFile` (created owner-only when missing) and syncs it (and the
// folder when the file is new). When the file does not end with a line break, one is
// written first, so that a line cut short by a killed writer never swallows the next. ""
// or the reason.
QString AppendLines(const QString& nativeFile, const QByteArray& bytes);

// Removes `nativeLockFile` when it is empty and older than `ageMs`: QLockFile writes its
// owner's process into a lock the moment it makes it, so only an owner killed in between
// leaves one empty, which no process names and QLockFile would keep until it is stale by
// age. Call before taking the lock.
void RemoveEmptyLock(const QString& nativeLockFile, int ageMs = 2000);
// lock.tryLock(waitMs), removing on the way a lock left empty (see above).
bool TryLock(QLockFile& lock, const QString& nativeLockFile, int waitMs);

} // namespace durable
