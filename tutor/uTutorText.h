#pragma once
// Small text helpers of the tutor: the time format of the timer label and journal, the
// "%s" format texts of the options file, and marker cutting in page templates.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// s seconds as "hh:nn:ss" (two digits each) with the locale's time separator (a colon in
// most locales, the course's included): 3725 gives "01:02:05". Negative values count as 0;
// hours are not wrapped at 24.
QString FormatSeconds(int seconds);
// Time left said in words, as the timer's announcements and the time warning say it:
// "Осталась 1 минута", "Осталось 2 минуты", "Осталось 5 минут", "Осталось 20 секунд";
// a remainder of seconds follows the minutes ("Осталась 1 минута 30 секунд"). The verb
// agrees with the first number.
QString TimeLeftPhrase(int seconds);
// The form of a Russian noun that goes with n: one (1, 21, 101), few (2-4, 22-24) or many
// (0, 5-20, 25-30, 11-14).
QString RussianPlural(int n, const QString& one, const QString& few, const QString& many);

// The separator between hours and minutes in `locale`'s short time format; ":" when the
// format has none.
QString TimeSeparator(const QLocale& locale);
// The journal's date: `locale`'s short date format; the Russian one ("30.12.2026") for
// the C and POSIX locales, which have no format of a language of their own.
QString JournalDate(const QDate& date, const QLocale& locale);

// Fills the "%s" (and "%d") places of an options format text in order with `args`; "%%"
// is a percent sign. Places without an argument become empty; surplus arguments are
// dropped. Never fails, whatever the course wrote.
QString FormatText(const QString& format, const QStringList& args);

// Finds the first `open` and the first `close` marker (letter case ignored); when both
// are found, deletes from the start of `open` through the end of `close` and returns true.
// Otherwise leaves `text` alone and returns false.
bool CutTagged(QString& text, const QString& open, const QString& close);
