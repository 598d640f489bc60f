#pragma once
// Virtual paths: where a course file's bytes come from.
//
// Virtual paths are Windows-form (see util/uHostFs.h): relative to the archive folder, or
// absolute with ":" as the second character. They resolve against the mounted archive
// (archive/gPackArchive.h) first and then the disk.

#include <QByteArray>
#include <QString>

// Only the course is read from the disk (util/uConfine.h): a file outside it, or reached
// through a link that leads out of it, is missing.
//
// Fills `stream` with the file's bytes, archive first, then disk; leaves it untouched for
// an empty path and empty (after "Не найден файл \r\n" + path) when the file is missing.
void ResolvePackPath(QByteArray& stream, const QString& path);
QString StripArchiveFolder(const QString& path);
bool PackFileExists(const QString& path);
// Whether `path` is an archive entry or lies inside the course, existing or not.
bool PackPathInside(const QString& path);
