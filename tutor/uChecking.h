#pragma once
// Judging a learner's answers and marking the answer page.
//
// The answer page is the text assembled beside the test page; the check edits it where
// each control's marker is (see the templates' contract in uGeneration.h):
//   radio button   "tdparam<id>id" after its input tag: the input becomes a mark picture;
//   drop-down list ID="<id>" inside a select element: the select becomes the answer markup;
//   text field     id="<id>" inside an input tag: the input becomes the answer markup, a
//                  second input of the same id shows the right answer.

#include "tutor/uFormControl.h"

#include <QString>
#include <QStringList>
#include <vector>

// True when the given answer A is right for the right answer R. Both sides are trimmed,
// lower-cased and stripped of blanks. R may start with "$1" (A's parts, split at S, must
// each be among the parts of one "#" alternative of R; «, » and '"' are ignored) or "$2"
// (or contain "#": A's "#" parts must each be among R's "#" parts). An empty A is wrong.
// A "$" and another digit is never right; a "$" followed by a non-digit is compared as
// written. What follows a "$" and digit is trimmed again (tabs and line breaks right after
// the prefix lie around the answer, as LearnerAnswer reads them).
bool CheckAnswer(const QString& right, const QString& given, const QString& separator);

// The answer a learner types for the right answer R: without a leading "$" and digit, and
// in mode 1 only the first "#" alternative that has a part as CheckAnswer cuts it (lower
// case, blanks removed, split at the separator). CheckAnswer(R, LearnerAnswer(R), S) holds for
// every R that any answer can satisfy.
// `separator` is the field's, as CheckAnswer takes it ("" means ",").
QString LearnerAnswer(const QString& right, const QString& separator = {});

// The right answer R as the answer page shows it, the way a learner would type it: without
// a leading "$" and digit, and in mode 1 its "#" alternatives joined by " или "
// ("$1Москва#Москва-река" gives "Москва или Москва-река"). Parts that must all be given
// ("Обь#Енисей#Лена", "$2a#b") keep their "#", as they are typed.
QString ShownAnswer(const QString& right);

// The school mark "2" to "5" for n right answers of q questions (n * 100 div q: below 25
// is 2, below 50 is 3, below 75 is 4, up to 100 is 5, anything else 2). A part without
// questions (q <= 0) has no mark: "".
QString MarkFor(int right, int questions);

// The test mark of two part marks: (A + B) div 2, a mark that is not a number counting as
// 2. A part without a mark ("") takes no part: the other part's mark is the test mark.
// When neither part has one (no question's file is marked as part A or B), the mark comes
// from all right answers of the whole test: MarkFor(rightCount, total), and "2" for a
// test without questions.
QString TestMark(const QString& markA, const QString& markB, int rightCount, int total);

struct TCheckOptions {
    QString TrueAnsv, FalseAnsv, DefAnsv; // picture paths
    QString AnsverTemplate;               // two %s: picture, text; without its leading "<"
    QString DefTextAnsver;
};

struct TCheckResult {
    QString Page; // the marked answer page
    int RightCount = 0;
    int RightA = 0;            // right answers of part A controls
    int RightB = 0;            // of part B controls (testtype "B")
    std::vector<char> Counted; // per control in page order: whether it counted as right
};

// Judges `controls` (the test page's form controls in page order) and marks `answerPage`.
// Text fields whose id is in `fieldIds` are judged against the parallel entry of
// `fieldAnswers`, the others against their need attribute. Texts shown on the page
// (answers given, right answers) are HTML-escaped; defTextAnsver is course markup and
// is put in as it stands.
TCheckResult CheckAnswers(const std::vector<TFormControl>& controls, const QString& answerPage,
                          const QStringList& fieldIds, const QStringList& fieldAnswers,
                          const TCheckOptions& options);
// The same edits made one after another on the whole text; CheckAnswers gives the same
// page in one pass and falls back to this where templates make edits overlap.
TCheckResult CheckAnswersSequential(const std::vector<TFormControl>& controls,
                                    const QString& answerPage, const QStringList& fieldIds,
                                    const QStringList& fieldAnswers, const TCheckOptions& options);

// True when the learner has given at least one answer on the test page: a radio button
// or check box checked, a text field or a drop-down list holding a text that is not blank.
bool AnswersGiven(const std::vector<TFormControl>& controls);

// The states that put the right answers into the controls: every radio button checked
// exactly when its need attribute is true; every text field with a right answer (from
// `fieldIds`/`fieldAnswers`, else its need attribute) gets LearnerAnswer of it; every
// drop-down list gets its need attribute as the option text to select.
std::vector<TControlFill> FillRightAnswers(const std::vector<TFormControl>& controls,
                                           const QStringList& fieldIds,
                                           const QStringList& fieldAnswers);
