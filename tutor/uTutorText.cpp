/*
 * Turns seconds, dates and course templates into the text a user reads. The time functions lean on
 * each other: FormatSeconds takes its separator from TimeSeparator for the default locale, and
 * TimeLeftPhrase takes its noun forms from RussianPlural. FormatText and CutTagged work on plain
 * strings. Nothing is remembered between calls, so they can be called in any order.
 */
#include "tutor/uTutorText.h"

#include <QRegularExpression>

QString FormatSeconds(int seconds) {
    if (seconds < 0)
        seconds = 0;
    const int h = seconds / 3600;
    const int m = (seconds % 3600) / 60;
    const int s = seconds % 60;
    const QString sep = TimeSeparator(QLocale());
    // Two is a minimum width: 5 becomes "05", while 360000 seconds still show as "100:00:00".
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(h) + sep + two(m) + sep + two(s);
}

QString JournalDate(const QDate& date, const QLocale& locale) {
    // Either branch yields a temporary, which the const reference keeps alive until the function
    // returns.
    const QLocale& use =
        locale.language() == QLocale::C ? QLocale(QLocale::Russian, QLocale::Russia) : locale;
    return use.toString(date, QLocale::ShortFormat);
}

QString RussianPlural(int n, const QString& one, const QString& few, const QString& many) {
    // The last two digits must be tested before the last one: 111 leaves 11 and takes `many`,
    // although it ends in 1, while 121 leaves 21 and takes `one`.
    const int m100 = qAbs(n) % 100;
    const int m10 = m100 % 10;
    if (m100 >= 11 && m100 <= 14)
        return many;
    if (m10 == 1)
        return one;
    if (m10 >= 2 && m10 <= 4)
        return few;
    return many;
}

QString TimeLeftPhrase(int seconds) {
    seconds = qMax(seconds, 0);
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    auto minutesText = [](int n) {
        return QString::number(n) + QLatin1Char(' ') +
               RussianPlural(n, QStringLiteral("минута"), QStringLiteral("минуты"),
                             QStringLiteral("минут"));
    };
    auto secondsText = [](int n) {
        return QString::number(n) + QLatin1Char(' ') +
               RussianPlural(n, QStringLiteral("секунда"), QStringLiteral("секунды"),
                             QStringLiteral("секунд"));
    };
    // Minutes are not turned into hours, so 3600 seconds read "Осталось 60 минут".
    const int first = minutes > 0 ? minutes : rest;
    // "Осталась одна", but "осталось" with every other number.
    const bool one = first % 10 == 1 && first % 100 != 11;
    QString text = one ? QStringLiteral("Осталась ") : QStringLiteral("Осталось ");
    if (minutes > 0) {
        text += minutesText(minutes);
        if (rest > 0)
            text += QLatin1Char(' ') + secondsText(rest);
    } else {
        // Zero is still spoken here: "Осталось 0 секунд".
        text += secondsText(rest);
    }
    return text;
}

QString TimeSeparator(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hour < 0)
        return QStringLiteral(":");
    qsizetype from = hour;
    while (from < format.size() && (format[from] == u'h' || format[from] == u'H'))
        ++from;
    // The search starts after the run of hour letters: "HH:mm" gives from = 2 and minute = 3, so
    // the separator is the one character between them.
    const qsizetype minute = format.indexOf(u'm', from);
    const QString sep = minute > from ? format.mid(from, minute - from) : QString();
    // A quoted literal or blanks around it are not what the clock shows between fields.
    const QString clean = QString(sep).remove(u'\'').trimmed();
    return clean.isEmpty() ? QStringLiteral(":") : clean;
}

QString FormatText(const QString& format, const QStringList& args) {
    QString out;
    out.reserve(format.size() + 64);
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar k = format.at(i + 1);
            if (k == QLatin1Char('%')) {
                // Output is never scanned again, so a "%s" inside an argument stays as text.
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            if (k == QLatin1Char('s') || k == QLatin1Char('S') || k == QLatin1Char('d') ||
                k == QLatin1Char('D')) {
                if (next < args.size())
                    out += args.at(next);
                ++next;
                ++i;
                continue;
            }
        }
        // A percent sign before any other character, or at the very end, is copied as it stands.
        out += c;
    }
    return out;
}

bool CutTagged(QString& text, const QString& open, const QString& close) {
    // Both searches start at the beginning, so true means that both markers exist, not that text
    // was removed.
    const qsizetype a = text.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype b = text.indexOf(close, 0, Qt::CaseInsensitive);
    if (a < 0 || b < 0)
        return false;
    const qsizetype end = b + close.size();
    if (end > a) // a closing marker before the opening one cuts nothing
        text.remove(a, end - a);
    return true;
}
