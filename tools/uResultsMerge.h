#pragma once
// coursepack results FILE|FOLDER... --csv OUT: merges the results logs (Results.jsonl)
// collected from many computers into one table (tutor/uResultsTable.h) written to OUT,
// and prints each question's facility (the share of learners who answered it right) and
// how many answered it. A folder is searched, with its sub-folders, for files named
// Results*.jsonl. The same check found in two logs is counted once.
//
// Exit codes: 0 the table was written, 1 nothing could be read or OUT not written, 2 a
// usage error.

#include <QStringList>
#include <QTextStream>

int RunResultsMerge(const QStringList& args, QTextStream& out, QTextStream& err);
