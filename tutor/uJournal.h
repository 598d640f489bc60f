#pragma once
// The journal: Journal.htm in the per-user application-data folder (under the folder the
// option dir_journal names), made from the course's template "content\Journal.htm".
// Each check adds one table row at the marker "<insert>"; since every row ends with the
// marker again, rows pile up in the order of the checks.
//
// The file is Windows-1251 text, written whole to a synced temporary file beside it and
// renamed over the old one (the folder is synced after), so a failed or interrupted write
// leaves the previous journal as it was. A lock file beside it ("Journal.htm.lock")
// serialises the read-modify-write of players running at the same time. Every failure is
// shown with the system's reason; "Журнал занят другой программой" only when another
// player holds the lock.

#include <QString>
#include <QStringList>
#include <functional>

class TJournal {
public:
    static const QString TemplatePath; // "content\Journal.htm"

    void SetDirJournal(const QString& dirJournal) { DirJournal = dirJournal; }
    // Tests point the application-data folder elsewhere (Windows form); "" restores the
    // shell's folder.
    void SetAppDataOverride(const QString& winFolder) { AppDataOverride = winFolder; }

    // The application-data folder, "\", dir_journal, "\" (no doubled backslashes). A
    // drive, "." or ".." in dir_journal is left out: the journal stays under the folder.
    QString JournalFolder() const;
    QString JournalFile() const { return JournalFolder() + QStringLiteral("Journal.htm"); }
    // Whether the journal file exists (enables the journal button).
    bool UpdateJournalButton() const;

    // Adds `row` at every "<insert>" of the journal (the template when there is none yet).
    // A journal without the marker is kept beside it as "Journal-<date>-<time>.htm" and the
    // row starts a new one from the template; a message says where the old one went. False,
    // after a message, when the row could not be written (the journal could not be read or
    // written, or the template is missing or has no marker); the old journal stays.
    bool AppendJournal(const QString& row);
    // The same, with `alongside` run under the journal's lock just before the new journal
    // is written (the results log and the outbox of the check): when it gives false (it
    // shows its own message) the row is not written either, so a row in the journal
    // always has its results on disk.
    bool AppendJournal(const QString& row, const std::function<bool()>& alongside);
    // Puts the template back as the journal. A missing template (its not-found message is
    // shown) leaves the journal alone.
    bool ClearJournal();
    // The text to show: the journal (or the template), with the first reference to
    // img/arrow-read.gif made absolute under the program folder.
    QString ShowJournal() const;

    // Test seam: called after the new journal is written to its temporary file and before
    // it is renamed over the old one; returning false abandons the write there, as if the
    // program had been killed (the temporary file is left behind).
    static void SetBeforeRenameHook(std::function<bool()> hook);

private:
    // The journal's lines, or the template's when there is no journal yet; false, after a
    // message, when the journal is there but cannot be read.
    bool ReadLines(QStringList& lines) const;
    // Writes the journal in the encoding its page declares (Windows-1251 when none, UTF-8
    // when that would lose characters).
    bool WriteText(const QString& text) const;
    QString DirJournal;
    QString AppDataOverride;
};
