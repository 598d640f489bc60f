/*
 * Turns one finished check into xAPI statements and supplies the identities they rest on.
 * BuildStatements works from a filled TCheckRecord: actor, timestamp and test activity id are made
 * once and reused in each statement, and the question statements point back to the first one by
 * its UUID. Activity ids come from course, plan and question key alone, so equal input gives equal
 * ids, while statement ids are random on each call. The account functions at the end supply login,
 * name and home page for the record.
 */
#include "tutor/uStatements.h"

#include <QHostInfo>
#include <QUrl>
#include <QUuid>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

const QString kLanguage = QStringLiteral("ru-RU");

QJsonObject LanguageMap(const QString& text) {
    return QJsonObject{{kLanguage, text}};
}

// Strict parsing, a scheme and no space are all required: "urn:school:math" passes, while "math-7"
// has no scheme and sends TestActivityId to its made-up urn.
bool IsAbsoluteIri(const QString& s) {
    const QUrl url(s, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !s.contains(QLatin1Char(' '));
}

// Encodes everything but letters, digits and -._~, so a colon or slash in a title cannot be taken
// for a separator of the id: "a:b c" becomes "a%3Ab%20c", and Cyrillic becomes its percent-encoded
// UTF-8 bytes.
QString UrnPart(const QString& s) {
    return QString::fromLatin1(QUrl::toPercentEncoding(s, "-._~"));
}

// Home page and login together identify the learner in xAPI; the name is only for display, so a
// changed name remains the same actor.
QJsonObject Actor(const TCheckRecord& r) {
    return QJsonObject{
        {QStringLiteral("objectType"), QStringLiteral("Agent")},
        {QStringLiteral("name"), r.Learner},
        {QStringLiteral("account"),
         QJsonObject{{QStringLiteral("homePage"), r.HomePage}, {QStringLiteral("name"), r.Login}}}};
}

QJsonObject Verb(const char* id, const QString& ru, const char* en) {
    return QJsonObject{
        {QStringLiteral("id"), QLatin1String(id)},
        {QStringLiteral("display"),
         QJsonObject{{kLanguage, ru}, {QStringLiteral("en-US"), QLatin1String(en)}}}};
}

// Qt writes a local time in ISO form without its offset, which would leave the moment open to the
// reader's zone. Converting to a fixed offset first keeps the moment and prints the offset, as in
// +03:00.
QString Timestamp(const QDateTime& t) {
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace

QString NewUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString IsoDuration(int seconds) {
    seconds = qMax(seconds, 0);
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    QString d = QStringLiteral("PT");
    if (h)
        d += QString::number(h) + QLatin1Char('H');
    if (m)
        d += QString::number(m) + QLatin1Char('M');
    // Zero seconds are written only when nothing else was, since "PT" alone is no valid duration:
    // 3600 stays PT1H and 0 becomes PT0S.
    if (s || (!h && !m))
        d += QString::number(s) + QLatin1Char('S');
    return d;
}

QString TestActivityId(const TCheckRecord& r) {
    if (IsAbsoluteIri(r.CourseId)) {
        QString base = r.CourseId;
        // A urn is extended with colons and other IRIs with slashes: "urn:school:math" and plan
        // "k1" give "urn:school:math:test:k1". Case is ignored because it carries no meaning in a
        // URI scheme.
        if (base.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive))
            return base + QStringLiteral(":test:") + r.PlanKey;
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        return base + QStringLiteral("test/") + r.PlanKey;
    }
    // Courses with neither id nor title all share "course" here, so only the plan key tells their
    // tests apart.
    const QString course = !r.CourseId.isEmpty()      ? r.CourseId
                           : !r.CourseTitle.isEmpty() ? r.CourseTitle
                                                      : QStringLiteral("course");
    return QStringLiteral("urn:courseplayer:course:") + UrnPart(course) + QStringLiteral(":test:") +
           r.PlanKey;
}

// Looks at the finished test id rather than at CourseId, so the urn made up for a course without
// an IRI gets the colon form too.
QString QuestionActivityId(const TCheckRecord& r, const QString& key) {
    const QString test = TestActivityId(r);
    return test +
           (test.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive)
                ? QStringLiteral(":question:")
                : QStringLiteral("/question/")) +
           UrnPart(key);
}

QJsonArray BuildStatements(const TCheckRecord& r) {
    QJsonArray out;
    // Made before any statement because each question's StatementRef has to carry it.
    const QString testId = NewUuid();
    const QString activity = TestActivityId(r);
    const QString stamp = Timestamp(r.Finished);
    const QJsonObject actor = Actor(r);

    QJsonObject score{{QStringLiteral("raw"), r.Right},
                      {QStringLiteral("min"), 0},
                      {QStringLiteral("max"), r.Questions}};
    // With no questions the scaled score is 0 instead of a division by zero; 7 of 10 gives 0.7.
    score.insert(QStringLiteral("scaled"), r.Questions > 0 ? double(r.Right) / r.Questions : 0.0);
    QJsonObject definition{
        {QStringLiteral("type"), QStringLiteral("http://adlnet.gov/expapi/activities/assessment")},
        {QStringLiteral("name"), LanguageMap(r.CourseTitle)}};
    if (!r.TestTitle.isEmpty())
        definition.insert(QStringLiteral("description"), LanguageMap(r.TestTitle));
    out.append(QJsonObject{
        {QStringLiteral("id"), testId},
        {QStringLiteral("actor"), actor},
        {QStringLiteral("verb"), Verb(kVerbCompleted, QStringLiteral("завершил"), "completed")},
        {QStringLiteral("object"),
         QJsonObject{{QStringLiteral("objectType"), QStringLiteral("Activity")},
                     {QStringLiteral("id"), activity},
                     {QStringLiteral("definition"), definition}}},
        {QStringLiteral("result"),
         QJsonObject{
             {QStringLiteral("score"), score},
             {QStringLiteral("success"), r.Mark >= 3},
             {QStringLiteral("completion"), true},
             {QStringLiteral("duration"), IsoDuration(r.Seconds)},
             {QStringLiteral("extensions"), QJsonObject{{QLatin1String(kMarkExtension), r.Mark}}}}},
        {QStringLiteral("context"),
         QJsonObject{{QStringLiteral("registration"), r.Registration},
                     {QStringLiteral("language"), kLanguage},
                     {QStringLiteral("extensions"),
                      QJsonObject{{QLatin1String(kVariantExtension), r.Variant},
                                  {QLatin1String(kTestExtension), r.TestTitle}}}}},
        {QStringLiteral("timestamp"), stamp}});

    const QJsonObject parent{{QStringLiteral("objectType"), QStringLiteral("Activity")},
                             {QStringLiteral("id"), activity}};
    for (const TQuestionResult& q : r.Items) {
        out.append(QJsonObject{
            {QStringLiteral("id"), NewUuid()},
            {QStringLiteral("actor"), actor},
            {QStringLiteral("verb"), Verb(kVerbAnswered, QStringLiteral("ответил"), "answered")},
            {QStringLiteral("object"),
             QJsonObject{{QStringLiteral("objectType"), QStringLiteral("Activity")},
                         {QStringLiteral("id"), QuestionActivityId(r, q.Key)},
                         {QStringLiteral("definition"),
                          QJsonObject{{QStringLiteral("type"),
                                       QStringLiteral(
                                           "http://adlnet.gov/expapi/activities/cmi.interaction")},
                                      {QStringLiteral("name"), LanguageMap(q.Text)}}}}},
            {QStringLiteral("result"), QJsonObject{{QStringLiteral("success"), q.Success},
                                                   {QStringLiteral("response"), q.Response}}},
            {QStringLiteral("context"),
             QJsonObject{{QStringLiteral("registration"), r.Registration},
                         {QStringLiteral("language"), kLanguage},
                         {QStringLiteral("statement"), QJsonObject{{QStringLiteral("objectType"),
                                                                    QStringLiteral("StatementRef")},
                                                                   {QStringLiteral("id"), testId}}},
                         {QStringLiteral("contextActivities"),
                          QJsonObject{{QStringLiteral("parent"), QJsonArray{parent}}}}}},
            {QStringLiteral("timestamp"), stamp}});
    }
    return out;
}

TAccount CurrentAccount() {
    TAccount a;
#ifdef Q_OS_UNIX
    // The record belongs to the C library and a later lookup may overwrite it, so the strings are
    // copied out at once.
    if (const passwd* pw = ::getpwuid(::getuid())) {
        a.Login = QString::fromLocal8Bit(pw->pw_name);
        // The GECOS field: the full name, then room, telephones, separated by commas.
        a.FullName = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    }
#endif
    // Still empty on other systems or when the database has no entry; USERNAME is used only if
    // USER is not set.
    if (a.Login.isEmpty())
        a.Login = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    if (a.FullName.isEmpty())
        a.FullName = a.Login;
    a.Host = QHostInfo::localHostName();
    return a;
}

QString DefaultHomePage(const QString& host) {
    return QStringLiteral("urn:courseplayer:host:") +
           UrnPart(host.isEmpty() ? QStringLiteral("localhost") : host);
}
