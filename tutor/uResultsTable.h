#pragma once
// The teacher's table: results logs (Results.jsonl, see uResults.h) of many computers
// merged into one list of checks, a CSV file of it and each question's facility.
//
// CSV: UTF-8 with a byte-order mark, ";" between fields (what spreadsheets set to Russian
// split on), CR LF after each line, RFC 4180 quoting. Columns:
//   Ученик; Логин; Дата; Курс; Тест; Верно; Вопросов; Оценка; Время
// A text field that a spreadsheet would take for a formula (it starts with =, +, -, @, a
// tab or a carriage return) is written after an apostrophe.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct TResultRow {
    QString Id; // the test statement's id: the same check read twice is counted once
    QString Learner, Login;
    QDateTime When;
    QString Course, Test;
    int Right = 0, Questions = 0, Mark = 0, Seconds = 0;
    struct TAnswer {
        QString Key, Text;
        bool Success = false;
    };
    std::vector<TAnswer> Answers;
};

struct TQuestionFacility {
    QString Course, Key, Text;
    int Answered = 0, Right = 0;
    double Facility() const { return Answered > 0 ? double(Right) / Answered : 0.0; }
};

class TResultsTable {
public:
    // Adds the checks of one log's text; lines that are not results are counted in
    // `skipped` (when given) and left out. Returns the checks added (duplicates not).
    int AddLog(const QByteArray& text, int* skipped = nullptr);
    // Sorted by date, then learner.
    std::vector<TResultRow> Rows() const;
    // Per question, in course and first-seen order.
    std::vector<TQuestionFacility> Facility() const;
    QByteArray Csv() const;

private:
    std::vector<TResultRow> Items;
    QStringList Seen;
};

// One CSV field, quoted where needed.
QString CsvField(const QString& text, bool isText);
// The time used as hh:mm:ss.
QString ClockText(int seconds);
