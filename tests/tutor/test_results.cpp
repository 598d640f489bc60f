// What a check writes beyond the journal: its statements (for the record store and the
// results log), the outbox that keeps them until the store has them, the teacher's table.
#include "archive/gPackArchive.h"
#include "tutor/uChecking.h"
#include "tutor/uLrsConfig.h"
#include "tutor/uOutbox.h"
#include "tutor/uResults.h"
#include "tutor/uResultsTable.h"
#include "tutor/uStatements.h"
#include "tutor/uTutor.h"

#include "TutorFixture.h"
#include "support/CheckRecords.h"
#include "support/DialogRecorder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Kind = TFormControl::Kind;

namespace {

QJsonObject At(const QJsonObject& o, const char* path) {
    QJsonObject cur = o;
    for (const QString& part : QString::fromLatin1(path).split('.'))
        cur = cur.value(part).toObject();
    return cur;
}

QJsonValue Value(const QJsonObject& o, const char* path) {
    const QString p = QString::fromLatin1(path);
    const qsizetype dot = p.lastIndexOf('.');
    const QJsonObject parent = dot < 0 ? o : At(o, p.left(dot).toLatin1().constData());
    return parent.value(p.mid(dot + 1));
}

TCheckRecord SampleRecord() {
    TCheckRecord r = MakeCheckRecord(0, "Иванов Иван");
    r.Login = "ivan";
    r.HomePage = DefaultHomePage("class-pc-7");
    r.CourseId.clear();
    r.CourseTitle = "Реки и озёра";
    r.Finished = QDateTime(QDate(2026, 12, 30), QTime(12, 0), Qt::OffsetFromUTC, 3 * 3600);
    r.Right = 3;
    r.Questions = 4;
    r.Mark = 5;
    r.Items = {{"a-1", "Самая длинная река?", true, "Обь"}, {"a-2", "Озеро?", false, ""}};
    return r;
}

QJsonArray ReadAllLines(const QString& file) {
    QFile f(file);
    QJsonArray out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    return out;
}

} // namespace

TEST(Statements, TestAndQuestionsOfACheck) {
    const TCheckRecord r = SampleRecord();
    const QJsonArray s = BuildStatements(r);
    ASSERT_EQ(s.size(), 3);
    const QJsonObject test = s[0].toObject();
    struct Row {
        const char* path;
        QJsonValue expected;
    } rows[] = {
        {"verb.id", kVerbCompleted},
        {"actor.name", "Иванов Иван"},
        {"actor.account.name", "ivan"},
        {"actor.account.homePage", "urn:courseplayer:host:class-pc-7"},
        {"object.definition.name.ru-RU", "Реки и озёра"},
        {"result.score.raw", 3},
        {"result.score.max", 4},
        {"result.score.scaled", 0.75},
        {"result.success", true},
        {"result.duration", "PT2M5S"},
        {"context.registration", r.Registration},
        {"timestamp", "2026-12-30T12:00:00.000+03:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(Value(test, row.path), row.expected);
    }
    EXPECT_EQ(At(test, "result.extensions").value(kMarkExtension).toInt(), 5);
    EXPECT_EQ(Value(test, "object.id").toString(),
              "urn:courseplayer:course:%D0%A0%D0%B5%D0%BA%D0%B8%20%D0%B8%20%D0%BE%D0%B7%D1%91%"
              "D1%80%D0%B0:test:0123456789ab");
    const QString testId = test.value("id").toString();
    EXPECT_EQ(testId.size(), 36);
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject q = s[i].toObject();
        EXPECT_EQ(Value(q, "verb.id"), QJsonValue(kVerbAnswered));
        EXPECT_EQ(Value(q, "context.statement.id").toString(), testId);
        EXPECT_EQ(Value(q, "context.statement.objectType").toString(), "StatementRef");
        EXPECT_EQ(Value(q, "context.registration").toString(), r.Registration);
        EXPECT_EQ(
            At(q, "context.contextActivities").value("parent").toArray()[0].toObject().value("id"),
            Value(test, "object.id"));
        EXPECT_NE(q.value("id").toString(), testId);
    }
    EXPECT_EQ(Value(s[1].toObject(), "object.definition.name.ru-RU"), "Самая длинная река?");
    EXPECT_EQ(Value(s[1].toObject(), "result.response"), "Обь");
    EXPECT_EQ(Value(s[2].toObject(), "result.success"), false);
    // A course that names itself by an IRI keeps it; a mark of 2 is no success.
    TCheckRecord iri = r;
    iri.CourseId = "https://school.example/courses/rivers";
    iri.Mark = 2;
    const QJsonObject t2 = BuildStatements(iri)[0].toObject();
    EXPECT_EQ(Value(t2, "object.id"), "https://school.example/courses/rivers/test/0123456789ab");
    EXPECT_EQ(Value(t2, "result.success"), false);
    // Each build is a new statement: new ids, the same content.
    EXPECT_NE(BuildStatements(r)[0].toObject().value("id"), test.value("id"));
}

TEST(Statements, IsoDurations) {
    const std::pair<int, const char*> cases[] = {
        {0, "PT0S"},    {5, "PT5S"},        {60, "PT1M"}, {125, "PT2M5S"},
        {3600, "PT1H"}, {3725, "PT1H2M5S"}, {-3, "PT0S"}};
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(IsoDuration(seconds), text);
    }
}

TEST(LrsConfig, FilesThatCanAndCannotBeUsed) {
    struct Case {
        const char* text;
        const char* problem; // part of the reason, "" for a usable file
    } cases[] = {
        {"[lrs]\nendpoint=https://lrs.example/xAPI/\nusername=u\npassword=secret-pw\n", ""},
        {"[lrs]\nendpoint=http://127.0.0.1:8080/xAPI/\nusername=u\npassword=secret-pw\ntimeout=5\n",
         ""},
        {"[other]\nendpoint=https://lrs.example/xAPI/\n", "[lrs]"},
        {"[lrs]\nusername=u\n", "endpoint"},
        {"[lrs]\nendpoint=ftp://lrs.example/\nusername=u\npassword=secret-pw\n", "https://"},
        {"[lrs]\nendpoint=https://lrs.example/xAPI\nusername=u\npassword=secret-pw\n", "«/»"},
        {"[lrs]\nendpoint=https://u:secret-pw@lrs.example/\nusername=u\n", "username и password"},
        {"[lrs]\nendpoint=https://lrs.example/?a=secret-pw\nusername=u\n", "«?»"},
        {"[lrs]\nendpoint=https://lrs.example/\npassword=secret-pw\n", "username"},
        {"[lrs]\nendpoint=https://lrs.example/\nusername=u\ntimeout=0\n", "timeout"},
        {"[lrs]\nendpoint=https://lrs.example/\nusername=u\nhomepage=school\n", "homepage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TLrsConfigResult r = ParseLrsConfig("/etc/xdg/courseplayer/lrs.ini", c.text);
        if (!*c.problem) {
            ASSERT_TRUE(r.Config);
            EXPECT_TRUE(r.Problem.isEmpty());
            EXPECT_TRUE(r.Config->StatementsUrl().toString().endsWith("/xAPI/statements"));
            EXPECT_EQ(r.Config->Authorization(), "Basic " + QByteArray("u:secret-pw").toBase64());
        } else {
            EXPECT_FALSE(r.Config);
            EXPECT_TRUE(r.Problem.contains(QString::fromUtf8(c.problem)))
                << r.Problem.toStdString();
        }
        EXPECT_FALSE(r.Problem.contains("secret-pw"));
    }
    EXPECT_EQ(ParseLrsConfig("f", "[lrs]\nendpoint=https://a.example/x/\nusername=u\ntimeout=7\n")
                  .Config->TimeoutSeconds,
              7);
}

TEST(LrsConfig, UserFileFirstThenTheSystemOne) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    EXPECT_EQ(UserLrsConfigFile(), home.path() + "/courseplayer/lrs.ini");
    EXPECT_EQ(SystemLrsConfigFile(), "/etc/xdg/courseplayer/lrs.ini");
    QDir().mkpath(home.path() + "/courseplayer");
    QFile f(UserLrsConfigFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[lrs]\nendpoint=https://lrs.example/\nusername=u\npassword=p\n");
    f.close();
    const TLrsConfigResult r = ReadLrsConfig();
    ASSERT_TRUE(r.Config);
    EXPECT_EQ(r.Config->File, UserLrsConfigFile());
    qunsetenv("XDG_CONFIG_HOME");
}

class OutboxTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TOutbox box{dir.path() + "/lrs"};
    QJsonArray Check(int questions = 2) {
        TCheckRecord r = SampleRecord();
        r.Items.resize(size_t(questions), {"k", "q", true, "r"});
        return BuildStatements(r);
    }
};

TEST_F(OutboxTest, OldestFirstAcknowledgedAndSetAside) {
    const QJsonArray first = Check(), second = Check(4);
    ASSERT_EQ(box.Append(first), "");
    ASSERT_EQ(box.Append(second), "");
    EXPECT_EQ(box.Status().Waiting, 8);
    EXPECT_EQ(QFile::permissions(box.QueueFile()) & (QFile::ReadOther | QFile::ReadGroup),
              QFileDevice::Permissions());

    TOutbox::TBatch b = box.Peek(2);
    ASSERT_EQ(b.Ids.size(), 2);
    EXPECT_EQ(b.Ids[0], first[0].toObject().value("id").toString());
    EXPECT_EQ(QJsonDocument::fromJson(b.Body()).array()[1].toObject(), first[1].toObject());
    ASSERT_EQ(box.Acknowledge(b), "");
    EXPECT_EQ(box.Acknowledge(b), ""); // twice (another player saw it too): counted once
    EXPECT_EQ(box.Status().Sent, 2);
    EXPECT_EQ(box.Status().Waiting, 6);

    b = box.Peek(3);
    EXPECT_EQ(b.Ids[0], first[2].toObject().value("id").toString());
    ASSERT_EQ(box.Reject(b, 400, "{\"warnings\":[\"bad\"]}"), "");
    const TOutbox::TStatus s = box.Status();
    EXPECT_EQ(s.Waiting, 3);
    EXPECT_EQ(s.Rejected, 3);
    EXPECT_EQ(s.RejectedBatches, 1);
    EXPECT_EQ(s.Told, 0);
    EXPECT_EQ(box.MarkTold(), "");
    EXPECT_EQ(box.Status().Told, 1);
    const QJsonArray rejected = ReadAllLines(box.RejectedFile());
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_EQ(rejected[0].toObject().value("status").toInt(), 400);
    EXPECT_EQ(rejected[0].toObject().value("answer").toString(), "{\"warnings\":[\"bad\"]}");
    EXPECT_EQ(rejected[0].toObject().value("statements").toArray().size(), 3);

    // The rest, in order, across the queue written anew when most of it was done with.
    b = box.Peek(100);
    ASSERT_EQ(b.Ids.size(), 3);
    EXPECT_EQ(b.Ids[2], second[4].toObject().value("id").toString());
    ASSERT_EQ(box.Acknowledge(b), "");
    EXPECT_TRUE(box.Peek(100).Empty());
    EXPECT_EQ(box.Status().Sent, 5);
    ASSERT_EQ(box.Compact(), "");
    EXPECT_LT(QFileInfo(box.QueueFile()).size(), 200); // only the header is left
    EXPECT_EQ(box.Status().Sent, 5);
    ASSERT_EQ(box.Append(first), "");
    EXPECT_EQ(box.Peek(100).Ids.size(), 3);
}

TEST_F(OutboxTest, ALineCutShortByAKilledAppendIsPassedOver) {
    ASSERT_EQ(box.Append(Check(1)), "");
    {
        QFile f(box.QueueFile());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("0b9a6b7e-1111-4111-8111-1111111111\t{\"id\":\"0b9a"); // no end of line
    }
    const QJsonArray next = Check(1);
    ASSERT_EQ(box.Append(next), "");
    TOutbox::TBatch b = box.Peek(100);
    ASSERT_EQ(b.Ids.size(), 4);
    EXPECT_EQ(b.Ids[2], next[0].toObject().value("id").toString());
    ASSERT_EQ(box.Acknowledge(b), "");
    EXPECT_EQ(box.Status().Sent, 4);
    EXPECT_EQ(box.Status().Waiting, 0);
}

TEST_F(OutboxTest, AStateOfAnotherGenerationCountsNothingDone) {
    // Killed after the queue was written anew and before its state: the state names the
    // old queue, and every statement of the new one is still to send.
    ASSERT_EQ(box.Append(Check(3)), "");
    const TOutbox::TBatch b = box.Peek(2);
    ASSERT_EQ(box.Acknowledge(b), "");
    ASSERT_EQ(box.Compact(), ""); // not yet half: nothing written anew
    EXPECT_EQ(box.Peek(100).Ids.size(), 2);
    QFile state(box.Folder() + "/outbox.state");
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    const QByteArray old = state.readAll();
    state.close();
    ASSERT_EQ(box.Acknowledge(box.Peek(1)), "");
    ASSERT_EQ(box.Compact(), ""); // more than half done: written anew
    ASSERT_TRUE(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
    state.write(old);
    state.close();
    EXPECT_EQ(box.Peek(100).Ids.size(), 1);
}

TEST_F(OutboxTest, OneSenderAtATime) {
    auto first = box.TrySending();
    ASSERT_TRUE(first);
    EXPECT_FALSE(box.TrySending());
    first.reset();
    EXPECT_TRUE(box.TrySending());
}

namespace {

class SampleCheck : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample"));
        // The course's folder is where its files are looked for, whatever was mounted
        // before: there is no archive there, so its loose files are read.
        MountArchive(AppDir() + "interface.dat");
        tutor.ReadOptions();
        tutor.Journal.SetAppDataOverride(hostfs::fromNative(appData.path()));
    }
    void TearDown() override { SetAppDirOverride(QString()); }
    DialogRecorder rec;
    QTemporaryDir appData;
    TTutor tutor;
};

} // namespace

TEST_F(SampleCheck, StatementsTellHowEachQuestionWasAnswered) {
    TOutbox box(appData.path() + "/lrs");
    tutor.Outbox = &box;
    tutor.LearnerName = "Петрова Анна";
    tutor.VariantMode = true;
    tutor.VariantNo = 1;
    TScriptedRandom random({}, 7);
    const TTutor::TTestScreen screen = tutor.GenerateTest();
    std::vector<TFormControl> controls = ReadFormControls(screen.Html);
    // The option text after each radio button of the page.
    static const QRegularExpression option(
        R"re(<input type="radio" name="(qa\d+)" id="(\d+)" need="(\d)"></td><td>(.*?)</td>)re");
    QMap<QString, QString> optionText;
    for (auto m = option.globalMatch(screen.Html); m.hasNext();) {
        const auto mm = m.next();
        optionText[mm.captured(2)] = mm.captured(4).trimmed();
    }
    ASSERT_FALSE(optionText.isEmpty());
    // The first radio question right, the second wrong; the first text field right.
    QString firstGroup, secondGroup, rightText, wrongText;
    for (TFormControl& c : controls) {
        if (c.kind != Kind::Radio)
            continue;
        if (firstGroup.isEmpty())
            firstGroup = c.Name;
        else if (secondGroup.isEmpty() && c.Name != firstGroup)
            secondGroup = c.Name;
        if (c.Name == firstGroup && c.Need == "1") {
            c.Checked = true;
            rightText = optionText.value(c.Id);
        }
        if (c.Name == secondGroup && c.Need == "0" && wrongText.isEmpty()) {
            c.Checked = true;
            wrongText = optionText.value(c.Id);
        }
    }
    for (TFormControl& c : controls)
        if (c.kind == Kind::Text) {
            const qsizetype at = tutor.FieldIds.indexOf(c.Id);
            c.Text = LearnerAnswer(at >= 0 ? tutor.FieldAnswers.at(at) : c.Need, c.Separ);
            break;
        }
    const TTutor::TAnswerScreen answer = tutor.CheckTest(controls);
    ASSERT_TRUE(answer.JournalWritten);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("\n").toStdString();

    const QJsonArray& s = tutor.LastStatements;
    ASSERT_EQ(s.size(), 1 + tutor.QuestionCount);
    const QJsonObject test = s[0].toObject();
    EXPECT_EQ(Value(test, "actor.name"), "Петрова Анна");
    EXPECT_EQ(Value(test, "result.score.raw").toInt(), tutor.RightCount);
    EXPECT_EQ(Value(test, "result.score.max").toInt(), tutor.QuestionCount);
    EXPECT_EQ(At(test, "result.extensions").value(kMarkExtension).toInt(), answer.Mark.toInt());
    EXPECT_EQ(At(test, "context.extensions").value(kVariantExtension).toInt(), 1);
    EXPECT_EQ(Value(test, "object.id").toString().left(49),
              "urn:courseplayer:course:sample-rivers-lakes:test:");
    EXPECT_EQ(Value(s[1].toObject(), "result.success"), true);
    EXPECT_EQ(Value(s[1].toObject(), "result.response").toString(), rightText);
    EXPECT_EQ(Value(s[2].toObject(), "result.success"), false);
    EXPECT_EQ(Value(s[2].toObject(), "result.response").toString(), wrongText);
    int right = 0;
    for (int i = 1; i < s.size(); ++i)
        right += Value(s[i].toObject(), "result.success").toBool();
    EXPECT_EQ(right, tutor.RightCount);
    EXPECT_EQ(Value(s[3].toObject(), "result.response").toString(), ""); // not answered

    // The results log and the outbox hold the very same statements.
    const QJsonArray log = ReadAllLines(ResultsLogFile(tutor.Journal.JournalFolder()));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].toObject().value("statements").toArray(), s);
    const TOutbox::TBatch b = box.Peek(1000);
    EXPECT_EQ(QJsonDocument::fromJson(b.Body()).array(), s);
}

TEST_F(SampleCheck, AResultThatCannotBeKeptIsNotAcknowledged) {
    // An outbox folder that cannot be made: the row is not written, and the learner is told.
    QFile blocker(appData.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TOutbox box(appData.path() + "/blocked/lrs");
    tutor.Outbox = &box;
    TScriptedRandom random({}, 3);
    const std::vector<TFormControl> controls = ReadFormControls(tutor.GenerateTest().Html);
    const TTutor::TAnswerScreen answer = tutor.CheckTest(controls);
    EXPECT_FALSE(answer.JournalWritten);
    EXPECT_FALSE(tutor.Journal.UpdateJournalButton());
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не удалось сохранить результат теста: "));
}

TEST(ResultsTable, LogsOfManyComputersMergeIntoOneTable) {
    TCheckRecord a = SampleRecord(), b = SampleRecord(), c = SampleRecord();
    b.Learner = "=HYPERLINK(\"x\")"; // a name a spreadsheet would run
    b.Finished = a.Finished.addSecs(-3600);
    b.Right = 1;
    b.Mark = 3;
    b.Items[0].Success = false;
    c.CourseTitle = "Курс; с точкой с запятой";
    c.Finished = a.Finished.addSecs(60);
    const QByteArray lineA = ResultsLogLine(BuildStatements(a));
    const QByteArray logOne = lineA + ResultsLogLine(BuildStatements(b));
    // The second computer's log, copied with the first one's line in it too.
    const QByteArray logTwo = lineA + "not a result\n" + ResultsLogLine(BuildStatements(c));
    TResultsTable table;
    EXPECT_EQ(table.AddLog(logOne), 2);
    int skipped = 0;
    EXPECT_EQ(table.AddLog(logTwo, &skipped), 1);
    EXPECT_EQ(skipped, 1);

    const QByteArray csv = table.Csv();
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Ученик;Логин;Дата;Курс;Тест;Верно;Вопросов;Оценка;Время");
    EXPECT_EQ(lines[1], "\"'=HYPERLINK(\"\"x\"\")\";ivan;2026-12-30 11:00;Реки и озёра;Тест;1;4;3;"
                        "00:02:05");
    EXPECT_EQ(lines[2], "Иванов Иван;ivan;2026-12-30 12:00;Реки и озёра;Тест;3;4;5;00:02:05");
    EXPECT_EQ(lines[3], "Иванов Иван;ivan;2026-12-30 12:01;\"Курс; с точкой с запятой\";Тест;3;4;"
                        "5;00:02:05");

    const std::vector<TQuestionFacility> f = table.Facility();
    ASSERT_FALSE(f.empty());
    const auto first = std::find_if(f.begin(), f.end(), [](const TQuestionFacility& q) {
        return q.Text == "Самая длинная река?" && q.Course == "Реки и озёра";
    });
    ASSERT_NE(first, f.end());
    EXPECT_EQ(first->Answered, 2);
    EXPECT_EQ(first->Right, 1);
}

// A lock file left empty (its owner killed between making it and writing its process into
// it) names no process; the journal and the outbox take it over instead of waiting until
// it is stale by age, telling the learner meanwhile that another program has the journal.
TEST_F(SampleCheck, ALockLeftEmptyByAKilledPlayerIsTakenOver) {
    TOutbox box(appData.path() + "/lrs");
    tutor.Outbox = &box;
    QDir().mkpath(hostfs::toNative(tutor.Journal.JournalFolder()));
    QDir().mkpath(box.Folder());
    for (const QString& lock :
         {hostfs::toNative(tutor.Journal.JournalFile()) + ".lock", box.Folder() + "/outbox.lock"}) {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-5),
                                  QFileDevice::FileModificationTime));
    }
    TScriptedRandom random({}, 3);
    const std::vector<TFormControl> controls = ReadFormControls(tutor.GenerateTest().Html);
    EXPECT_TRUE(tutor.CheckTest(controls).JournalWritten);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("\n").toStdString();
    EXPECT_EQ(box.Status().Waiting, 1 + tutor.QuestionCount);
}
