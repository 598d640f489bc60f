#pragma once
// The host file system: the one place where Windows-form virtual paths
// ("C:\course\html\a.htm") meet the operating system.
//
// On Windows every conversion is the identity. On POSIX the drive letter names the root:
// "C:\home\u\x.htm" is "/home/u/x.htm" and back ("/" becomes "C:\"). A path that does not
// exist as written is looked up folder by folder without regard to letter case, because
// courses were authored on a case-insensitive file system. Folder listings and folders
// found in another case are kept while the folders stay as they were read, so such a
// lookup costs about what an exact one does.

#include <QByteArray>
#include <QString>

namespace hostfs {

// Windows-form absolute path to a native path, letter case as written (no lookup).
QString toNative(const QString& winPath);
// Native absolute path to Windows form.
QString fromNative(const QString& nativePath);
// A path as messages show it to the user: an absolute Windows-form path becomes the
// native path of this machine (the file's real spelling when it exists in another case);
// a relative course name stays as written.
QString displayPath(const QString& path);
// The native path of an existing file or folder for a Windows-form path (absolute, or
// relative to the current folder), trying the exact case first, then case-insensitively
// folder by folder; "" when nothing matches.
QString resolveExisting(const QString& winPath);
// The same for a regular file only.
QString resolveFile(const QString& winPath);
bool fileExists(const QString& winPath); // a regular file
bool folderExists(const QString& winPath);
// Whole file contents; false when it cannot be opened or read.
bool readWholeFile(const QString& winPath, QByteArray& out);
// Whole contents of a native path that resolveFile gave.
bool readNativeFile(const QString& native, QByteArray& out);
// The second (since the epoch) from which listings of the native folder `native` and of
// every folder below it are kept rather than read again: a folder changed in the last two
// seconds is never trusted, as file times may step by two seconds. 0 on Windows.
qint64 treeSettlesAt(const QString& native);

} // namespace hostfs
