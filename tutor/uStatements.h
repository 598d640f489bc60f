#pragma once
// What a check tells beyond the journal, as Experience API (xAPI 1.0.3) statements: one
// for the test and one for each question put on the page, grouped under the test's by
// context.statement. The same statements go to the outbox (when a school's record store
// is configured) and, as one line, to the results log beside the journal.
//
// Test statement:   verb completed; object the test's activity (course identity and test
//                   plan) named by the course's title; result score raw/min/max/scaled,
//                   success (mark 3 or better), completion, duration (ISO 8601) and the
//                   mark as the extension kMarkExtension; context registration (the
//                   attempt), the variant as kVariantExtension.
// Question:         verb answered; object the question's activity, named by its text;
//                   result success and response; context registration, statement (a
//                   StatementRef to the test statement) and the test as parent activity.
// Actor:            the learner's name with an account {homePage, login}.
// Every statement has its UUID from when it was made, so a resend is the same statement.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

inline constexpr char kVerbCompleted[] = "http://adlnet.gov/expapi/verbs/completed";
inline constexpr char kVerbAnswered[] = "http://adlnet.gov/expapi/verbs/answered";
inline constexpr char kMarkExtension[] = "urn:courseplayer:extension:mark";
inline constexpr char kVariantExtension[] = "urn:courseplayer:extension:variant";
inline constexpr char kTestExtension[] = "urn:courseplayer:extension:test";

// A question as it was put on the test page: where it came from and which form controls
// (their numeric ids, first..last) it holds; OptionTexts are its options in id order.
struct TAskedQuestion {
    QString Key; // test file's base name, "-", the question's place in the file (from 1)
    QString Text;
    int FirstId = 0, LastId = -1;
    QStringList OptionTexts;
};

struct TQuestionResult {
    QString Key;
    QString Text;
    bool Success = false;
    QString Response;
};

// One check, as the statements and the results log tell it.
struct TCheckRecord {
    QString Learner;  // the learner's name
    QString Login;    // the account's login name
    QString HomePage; // of the account: the school's, or urn:courseplayer:host:<host>
    QString CourseId; // the course_id option, "" when the course has none
    QString CourseTitle;
    QString TestTitle;
    QString PlanKey; // the test plan's digest (files and counts)
    int Variant = 0; // a fixed variant (Ctrl+1..9), 0 for a drawn test
    QString Registration;
    QDateTime Finished;
    int Right = 0, Questions = 0;
    int Mark = 2;
    int Seconds = 0;
    std::vector<TQuestionResult> Items;
};

// A new random UUID, lower case without braces.
QString NewUuid();
// "PT1H2M5S"-style duration; "PT0S" for no time.
QString IsoDuration(int seconds);
// The test's activity id: course_id when it is an absolute IRI, else a urn made of it
// (or of the title), then the plan.
QString TestActivityId(const TCheckRecord& r);
QString QuestionActivityId(const TCheckRecord& r, const QString& key);
// The statements of a check: the test's first, then one per question in page order.
QJsonArray BuildStatements(const TCheckRecord& r);

// The account's login and full name (from the system's user database; the login when it
// gives no name) and the host name, as the actor needs them.
struct TAccount {
    QString Login, FullName, Host;
};
TAccount CurrentAccount();
QString DefaultHomePage(const QString& host);
