#pragma once
// A check's results beyond the journal row: which question each form control belongs to,
// how each question was answered, and the results log beside the journal.
//
// Results.jsonl (in the journal's folder) holds one line per check,
//   {"courseplayer-results":1,"statements":[test statement, question statements...]}
// with the very statements the outbox sends, so a teacher can merge the logs of many
// computers without a record store (uResultsTable.h). It is appended and synced under the
// journal's lock, before the journal itself is written.

#include "tutor/uArrayInt.h"
#include "tutor/uFormControl.h"
#include "tutor/uQuestion.h"
#include "tutor/uStatements.h"

#include <QDomElement>
#include <QJsonArray>
#include <vector>

class TOutbox;

// A question as generation put it on the page: `firstId`..`lastId` are the form control
// ids it used; its options in id order come from `parts` when it was built from them.
TAskedQuestion AskedQuestion(const QDomElement& question, const QString& testFile, int firstId,
                             int lastId, const TQuestionParts* parts, bool blockMode);

// Each asked question's judgement: right when its controls counted (a chosen right radio
// button, every list and field right), with the answer as the learner gave it (the chosen
// option's text, the list's or field's text). `counted` is per control, as the check
// counted it.
std::vector<TQuestionResult> JudgeQuestions(const std::vector<TAskedQuestion>& asked,
                                            const std::vector<TFormControl>& controls,
                                            const std::vector<char>& counted);

// A short digest of the plan (its files and counts): the same plan gives the same test
// activity on every computer.
QString PlanKey(const TArrayInt& plan);

// The results log's line of a check.
QByteArray ResultsLogLine(const QJsonArray& statements);
// Appends the check's line to the results log in `journalFolder` (Windows form) and, when
// `outbox` is set, its statements to the outbox; false after a message when either fails.
bool SaveCheckResults(const QString& journalFolder, const QJsonArray& statements, TOutbox* outbox);
// The results log's native path in the journal folder.
QString ResultsLogFile(const QString& journalFolder);
