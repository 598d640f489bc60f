#pragma once
// The course author's archive tool, callable in-process (the coursepack program is a thin
// main around it).
//
//   coursepack create <folder> <archive> [--scramble PATTERN]...
//   coursepack list <archive>
//   coursepack extract <archive> <folder>
//   coursepack verify <archive>
//   coursepack check <folder>|<archive>   (tools/uCourseCheck.h)
//   coursepack results <log>|<folder>... --csv <out.csv>   (tools/uResultsMerge.h)
//
// Entry names are the files' paths relative to the folder, "\" between folders, encoded
// to Windows-1251 and lower-cased as the player does. A PATTERN ("*.txt", several may be
// given, or one comma-separated list) chooses the files to scramble; it matches the file
// name, or the relative path ("content/*.htm") when it holds a "/", without regard to case.
// The same folder always gives the same archive bytes: entries are sorted by name and the
// reserved header bytes are zero. The scramble key is the player's setting (see
// archive/uScrambleKey.h).
//
// Exit codes: 0 success, 1 a damaged archive or a failed operation (with a message on
// `err`), 2 a usage error.

#include <QStringList>
#include <QTextStream>

int RunCoursePack(const QStringList& args, QTextStream& out, QTextStream& err);
