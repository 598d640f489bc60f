/*
 * Reads the arguments, feeds every log that can be opened into one TResultsTable, writes the table
 * as CSV and then prints a summary by question. Problems with single logs are reported on err and
 * do not stop the run, but an unreadable one still shows in the exit code. Nothing is written
 * until all the inputs have been read.
 */
#include "tools/uResultsMerge.h"

#include "tutor/uResultsTable.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char* const kUsage = "usage: coursepack results FILE|FOLDER... --csv OUT\n";

// Sorted because the directory iterator promises no order; the logs are then read and reported in
// the same order on each run.
QStringList LogsIn(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("Results*.jsonl")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

int RunResultsMerge(const QStringList& args, QTextStream& out, QTextStream& err) {
    QStringList inputs;
    QString csv;
    for (int i = 0; i < args.size(); ++i) {
        // The option may stand anywhere among the inputs, and the last one given wins.
        if (args[i] == QLatin1String("--csv")) {
            if (++i >= args.size())
                return err << kUsage, 2;
            csv = args[i];
        } else {
            inputs << args[i];
        }
    }
    if (inputs.isEmpty() || csv.isEmpty())
        return err << kUsage, 2;

    TResultsTable table;
    int files = 0, failed = 0;
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        // A path that is not a folder is taken as a log whatever its name; a missing file is then
        // caught when it is opened.
        const QStringList logs = info.isDir() ? LogsIn(input) : QStringList{input};
        // An empty folder only gets this message. It does not add to `failed`, so the run can
        // still return 0.
        if (info.isDir() && logs.isEmpty())
            err << "coursepack: " << input << ": no results logs (Results*.jsonl) here\n";
        for (const QString& log : logs) {
            QFile f(log);
            if (!f.open(QIODevice::ReadOnly)) {
                err << "coursepack: " << log << ": " << f.errorString() << "\n";
                ++failed;
                continue;
            }
            int skipped = 0;
            table.AddLog(f.readAll(), &skipped);
            if (skipped > 0)
                err << "coursepack: " << log << ": " << skipped
                    << " lines are not results and were left out\n";
            ++files;
        }
    }
    // Checked before the output is opened, so an existing CSV is not replaced when there was
    // nothing to merge.
    if (files == 0)
        return err << "coursepack: no results log could be read\n", 1;

    // QSaveFile replaces the target only at commit, so a failed write leaves an earlier CSV as it
    // was.
    QSaveFile f(csv);
    if (!f.open(QIODevice::WriteOnly) || f.write(table.Csv()) < 0 || !f.commit())
        return err << "coursepack: " << csv << ": " << f.errorString() << "\n", 1;

    const std::vector<TResultRow> rows = table.Rows();
    out << rows.size() << " checks from " << files << " logs written to " << csv << "\n";
    const std::vector<TQuestionFacility> facility = table.Facility();
    if (!facility.empty())
        out << "facility  answered  question\n";
    for (const TQuestionFacility& q : facility)
        out << QStringLiteral("%1%").arg(qRound(q.Facility() * 100), 8) << "  "
            << QStringLiteral("%1").arg(q.Answered, 8) << "  " << q.Text << "\n";
    // One unreadable log is enough for 1, even though the table was written from the others.
    return failed > 0 ? 1 : 0;
}
