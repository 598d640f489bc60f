/*
 * Reads results logs back into rows and derives the per-question counts and the CSV from them.
 * AddLog parses each line and has ReadRow turn its statements into a row; the ids already seen are
 * kept across calls, so overlapping logs can be added one after another without double rows.
 * Facility and Csv both start from Rows, so their order follows time and learner, not the order in
 * which logs were added.
 */
#include "tutor/uResultsTable.h"

#include "tutor/uStatements.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

// Prefers Russian, else takes the first entry in key order. A value that is not an object acts as
// an empty one and gives an empty text.
QString LanguageText(const QJsonValue& map) {
    const QJsonObject o = map.toObject();
    if (o.contains(QStringLiteral("ru-RU")))
        return o.value(QStringLiteral("ru-RU")).toString();
    return o.isEmpty() ? QString() : o.begin().value().toString();
}

// ISO 8601 durations as statements carry them (PT#H#M#S, seconds may have a fraction).
int DurationSeconds(const QString& d) {
    // PT1H2M3.5S gives 3600 + 120 + 3 = 3723: the fraction is cut off, and absent parts count as
    // 0. Text that does not match as a whole, such as one with weeks, gives 0.
    static const QRegularExpression re(
        QStringLiteral(R"(^P(?:(\d+)D)?T?(?:(\d+)H)?(?:(\d+)M)?(?:(\d+(?:\.\d+)?)S)?$)"));
    const QRegularExpressionMatch m = re.match(d);
    if (!m.hasMatch())
        return 0;
    return m.captured(1).toInt() * 86400 + m.captured(2).toInt() * 3600 +
           m.captured(3).toInt() * 60 + int(m.captured(4).toDouble());
}

// Only the checks on the verb and the id of the first statement reject a line. Other fields that
// are missing read as empty or zero, since a missing JSON value converts to an empty object or
// text.
bool ReadRow(const QJsonArray& statements, TResultRow& row) {
    if (statements.isEmpty())
        return false;
    const QJsonObject test = statements.at(0).toObject();
    if (test.value(QStringLiteral("verb")).toObject().value(QStringLiteral("id")).toString() !=
        QLatin1String(kVerbCompleted))
        return false;
    // AddLog tells repeated checks apart by this id, so a statement without one is refused.
    row.Id = test.value(QStringLiteral("id")).toString();
    if (row.Id.isEmpty())
        return false;
    const QJsonObject actor = test.value(QStringLiteral("actor")).toObject();
    row.Learner = actor.value(QStringLiteral("name")).toString();
    row.Login =
        actor.value(QStringLiteral("account")).toObject().value(QStringLiteral("name")).toString();
    // An unreadable timestamp leaves the date invalid; the row is kept and Csv prints an empty
    // date.
    row.When = QDateTime::fromString(test.value(QStringLiteral("timestamp")).toString(),
                                     Qt::ISODateWithMs);
    const QJsonObject definition = test.value(QStringLiteral("object"))
                                       .toObject()
                                       .value(QStringLiteral("definition"))
                                       .toObject();
    row.Course = LanguageText(definition.value(QStringLiteral("name")));
    row.Test = LanguageText(definition.value(QStringLiteral("description")));
    const QJsonObject result = test.value(QStringLiteral("result")).toObject();
    const QJsonObject score = result.value(QStringLiteral("score")).toObject();
    row.Right = score.value(QStringLiteral("raw")).toInt();
    row.Questions = score.value(QStringLiteral("max")).toInt();
    row.Mark = result.value(QStringLiteral("extensions"))
                   .toObject()
                   .value(QLatin1String(kMarkExtension))
                   .toInt();
    row.Seconds = DurationSeconds(result.value(QStringLiteral("duration")).toString());
    // Statement 0 is the test itself; each one after it becomes an answer, in the same order.
    for (qsizetype i = 1; i < statements.size(); ++i) {
        const QJsonObject q = statements.at(i).toObject();
        const QJsonObject object = q.value(QStringLiteral("object")).toObject();
        TResultRow::TAnswer a;
        a.Key = object.value(QStringLiteral("id")).toString();
        a.Text = LanguageText(
            object.value(QStringLiteral("definition")).toObject().value(QStringLiteral("name")));
        a.Success =
            q.value(QStringLiteral("result")).toObject().value(QStringLiteral("success")).toBool();
        row.Answers.push_back(a);
    }
    return true;
}

} // namespace

// Hours are not wrapped into days: 90061 gives 25:01:01. Negative times show as 00:00:00.
QString ClockText(int seconds) {
    seconds = qMax(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString CsvField(const QString& text, bool isText) {
    QString t = text;
    // A spreadsheet may run text that begins with one of these characters as a formula; the
    // apostrophe makes it plain text, so "=A1" becomes "'=A1". This comes before the quoting so
    // that the apostrophe lands inside the quotes.
    if (isText && !t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t.at(0)))
        t.prepend(QLatin1Char('\''));
    if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
        t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) ||
        t.contains(QLatin1Char(','))) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled too: a"b;c becomes "a""b;c".
        t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        t = QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

// Returns the number of new rows. `skipped` may be null; it is added to, not reset, so one counter
// can run over several logs.
int TResultsTable::AddLog(const QByteArray& text, int* skipped) {
    int added = 0;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A line that is not valid JSON, such as one cut short, parses to an empty object and is
        // counted as skipped below.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        TResultRow row;
        if (!o.contains(QStringLiteral("courseplayer-results")) ||
            !ReadRow(o.value(QStringLiteral("statements")).toArray(), row)) {
            if (skipped)
                ++*skipped;
            continue;
        }
        // A repeat is neither added nor counted as skipped.
        if (Seen.contains(row.Id))
            continue;
        // Must come before the move, which may leave row.Id empty.
        Seen << row.Id;
        Items.push_back(std::move(row));
        ++added;
    }
    return added;
}

std::vector<TResultRow> TResultsTable::Rows() const {
    std::vector<TResultRow> rows = Items;
    // Sorts a copy; rows equal in both time and learner keep the order in which they were added.
    std::stable_sort(rows.begin(), rows.end(), [](const TResultRow& a, const TResultRow& b) {
        if (a.When != b.When)
            return a.When < b.When;
        return a.Learner < b.Learner;
    });
    return rows;
}

std::vector<TQuestionFacility> TResultsTable::Facility() const {
    std::vector<TQuestionFacility> out;
    // Holds indexes into `out`, not pointers, because push_back may move the elements.
    QHash<QString, size_t> at;
    for (const TResultRow& row : Rows())
        for (const TResultRow::TAnswer& a : row.Answers) {
            auto it = at.constFind(a.Key);
            if (it == at.cend()) {
                // The size is read before the push, so it is the index of the new entry. Its
                // course and text come from the earliest row with this key; later rows only raise
                // the counts.
                it = at.insert(a.Key, out.size());
                out.push_back({row.Course, a.Key, a.Text, 0, 0});
            }
            TQuestionFacility& f = out[*it];
            ++f.Answered;
            if (a.Success)
                ++f.Right;
        }
    // Groups by course while keeping, within a course, the order in which questions first came up.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.Course < b.Course; });
    return out;
}

QByteArray TResultsTable::Csv() const {
    QString out = QStringLiteral("Ученик;Логин;Дата;Курс;Тест;Верно;Вопросов;Оценка;Время\r\n");
    for (const TResultRow& r : Rows()) {
        // The order must match the heading line above. Numbers, the date and the clock text hold
        // no character that needs quoting, so they bypass CsvField.
        const QStringList fields{
            CsvField(r.Learner, true),
            CsvField(r.Login, true),
            r.When.isValid() ? r.When.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(),
            CsvField(r.Course, true),
            CsvField(r.Test, true),
            QString::number(r.Right),
            QString::number(r.Questions),
            QString::number(r.Mark),
            ClockText(r.Seconds)};
        out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding and show Cyrillic correctly.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}
