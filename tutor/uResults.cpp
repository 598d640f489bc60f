/*
 * Turns a finished check into stored results. AskedQuestion records a question's key, text, id
 * range and option texts; JudgeQuestions later finds the form controls by those ids and gives one
 * result per asked question, in the same order. SaveCheckResults takes statements already built
 * and writes them to the log first, then to the outbox. No state is kept between calls.
 */
#include "tutor/uResults.h"

#include "tutor/uOutbox.h"
#include "util/uDialogs.h"
#include "util/uDurableFile.h"
#include "util/uHostFs.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Depends only on the UTF-8 bytes of the text and keeps 12 hex digits (48 bits). Another length or
// encoding would change every question and plan key, so new results would no longer match stored
// ones.
QString ShortDigest(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace

TAskedQuestion AskedQuestion(const QDomElement& question, const QString& testFile, int firstId,
                             int lastId, const TQuestionParts* parts, bool blockMode) {
    TAskedQuestion a;
    // Runs of whitespace become one space, so re-indenting the test file leaves the key unchanged.
    a.Text = question.firstChildElement(QStringLiteral("QUESTBLOCK1"))
                 .firstChildElement(QStringLiteral("TEXT"))
                 .text()
                 .simplified();
    // With no slash both searches give -1, so the name is taken from 0, whole.
    QString base = testFile.mid(
        qMax(testFile.lastIndexOf(QLatin1Char('\\')), testFile.lastIndexOf(QLatin1Char('/'))) + 1);
    // A dot in first place is not an extension mark: ".xml" stays whole, while "unit1.xml" becomes
    // "unit1".
    if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot > 0)
        base.truncate(dot);
    // By its text, so the same question has the same key on every computer and in every
    // drawn order.
    a.Key = base + QLatin1Char('-') + ShortDigest(a.Text);
    a.FirstId = firstId;
    a.LastId = lastId;
    // Without parts the option texts stay empty, and JudgeQuestions names a choice by its number.
    if (parts) {
        const QStringList& texts = parts->Options.Texts;
        if (blockMode) {
            for (int v : parts->BlockOrder)
                if (v >= 0 && v < texts.size())
                    a.OptionTexts << texts.at(v);
        } else {
            a.OptionTexts = texts;
        }
    }
    return a;
}

std::vector<TQuestionResult> JudgeQuestions(const std::vector<TAskedQuestion>& asked,
                                            const std::vector<TFormControl>& controls,
                                            const std::vector<char>& counted) {
    std::vector<TQuestionResult> out;
    out.reserve(asked.size());
    // Controls by their numeric id; a question owns the ids it was given.
    QHash<int, std::vector<int>> byId;
    // Several controls may share an id, so each id holds a list of indexes. Controls whose id is
    // not a number are left out and belong to no question.
    for (int i = 0; i < int(controls.size()); ++i) {
        bool ok = false;
        const int id = controls[size_t(i)].Id.toInt(&ok);
        if (ok)
            byId[id].push_back(i);
    }
    for (const TAskedQuestion& a : asked) {
        TQuestionResult r;
        r.Key = a.Key;
        r.Text = a.Text;
        bool anyRadio = false, radioRight = false, othersRight = true, anyOther = false;
        QStringList responses;
        // Ascending ids keep the responses in id order; ids without a control are passed over.
        for (int id = a.FirstId; id <= a.LastId; ++id) {
            const auto it = byId.constFind(id);
            if (it == byId.cend())
                continue;
            for (int ci : *it) {
                const TFormControl& c = controls[size_t(ci)];
                // A control beyond the end of `counted` is taken as not right.
                const bool right = size_t(ci) < counted.size() && counted[size_t(ci)];
                switch (c.kind) {
                case TFormControl::Kind::Radio:
                    anyRadio = true;
                    if (c.Checked) {
                        radioRight = radioRight || right;
                        // With FirstId 10, a checked button of id 12 gives k = 2: the third option
                        // text, or "вариант 3" when there is none.
                        const int k = id - a.FirstId;
                        responses << (k < a.OptionTexts.size()
                                          ? a.OptionTexts.at(k)
                                          : QStringLiteral("вариант %1").arg(k + 1));
                    }
                    break;
                case TFormControl::Kind::Select:
                case TFormControl::Kind::Text:
                    anyOther = true;
                    // One wrong list or field makes this false for the rest of the question; its
                    // text still goes into the response.
                    othersRight = othersRight && right;
                    responses << c.Text;
                    break;
                default:
                    break;
                }
            }
        }
        // A question with both kinds of control needs both right. The first term fails a question
        // with no such controls, which the other two would pass.
        r.Success =
            (anyRadio || anyOther) && (!anyRadio || radioRight) && (!anyOther || othersRight);
        r.Response = responses.join(QStringLiteral("; "));
        out.push_back(r);
    }
    return out;
}

QString PlanKey(const TArrayInt& plan) {
    QString text;
    // Gives text such as "a.xml*3;b.xml*2;". Letter case does not matter, but the order of the
    // files does.
    for (int i = 0; i < plan.Count(); ++i)
        text += plan.GetName(i).toLower() + QLatin1Char('*') + QString::number(plan.GetCount(i)) +
                QLatin1Char(';');
    return ShortDigest(text);
}

QByteArray ResultsLogLine(const QJsonArray& statements) {
    // Compact JSON escapes line breaks inside strings, so a check stays on one line, as AddLog
    // needs when it splits the log.
    return QJsonDocument(QJsonObject{{QStringLiteral("courseplayer-results"), 1},
                                     {QStringLiteral("statements"), statements}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

QString ResultsLogFile(const QString& journalFolder) {
    // The name is joined on directly, so the folder must end with its separator.
    return hostfs::toNative(journalFolder + QStringLiteral("Results.jsonl"));
}

bool SaveCheckResults(const QString& journalFolder, const QJsonArray& statements, TOutbox* outbox) {
    const QString log = ResultsLogFile(journalFolder);
    QString why = durable::AppendLines(log, ResultsLogLine(statements));
    QString file = hostfs::fromNative(log);
    // Statements are queued only once the log has them. If the queue then fails, the log line
    // stays; a later line with the same test statement id is dropped by AddLog.
    if (why.isEmpty() && outbox) {
        why = outbox->Append(statements);
        file = outbox->QueueFile();
    }
    if (why.isEmpty())
        return true;
    dialogs::ShowError(QStringLiteral("Не удалось сохранить результат теста: ") + why +
                       QStringLiteral("\r\n") + file);
    return false;
}
