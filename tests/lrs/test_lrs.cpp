// Results reach a real learning record store (xapi-statements on loopback): with the right
// scores, once, through a store that is down, fails or refuses, and from a sender killed
// while it sends.
#include "LrsFixture.h"
#include "support/CheckRecords.h"
#include "tutor/uLrsSender.h"
#include "tutor/uResults.h"
#include "tutor/uStatements.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A check of n questions becomes n + 1 statements, one for the test and one for each question. The
// default of 3 therefore gives 4, and the counts expected below rest on this.
TCheckRecord Check(int questions = 3) {
    return MakeCheckRecord(questions);
}

// Config is dereferenced without a look, so the endpoint has to be one that ParseLrsConfig
// accepts.
TLrsConfig ConfigFor(const QUrl& endpoint) {
    return *ParseLrsConfig("test", ("[lrs]\nendpoint=" + endpoint.toString() +
                                    "\nusername=test\npassword=test\ntimeout=10\n")
                                       .toUtf8())
                .Config;
}

// One store process serves the whole suite, while the proxy, the sender and the outbox folder are
// new for each test. Statements of earlier tests therefore stay in the store, and a test has to
// pick out its own by registration or id rather than count everything.
class RecordStore : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!TTestStore::Missing().isEmpty())
            return;
        Store = new TTestStore;
        QString why;
        if (!Store->Start(&why)) {
            // The reason is kept for SetUp, which fails each test with it. A store that is not
            // installed leaves Store null too, but there SetUp skips before it gets to the
            // assertion.
            StartProblem = why;
            delete Store;
            Store = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete Store;
        Store = nullptr;
    }
    void SetUp() override {
        if (const QString missing = TTestStore::Missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(Store) << StartProblem.toStdString();
        Proxy = std::make_unique<TFaultProxy>(Store->Port());
        Sender = std::make_unique<TLrsSender>(ConfigFor(Proxy->Endpoint()), dir.path() + "/lrs");
        // Short delays keep the retries within milliseconds, so tests that provoke failures stay
        // far below the bound of SendAll.
        Sender->SetRetryDelays(10, 100);
        Sender->SetBusyDelay(10);
        QObject::connect(Sender.get(), &TLrsSender::Rejected,
                         [this](const QString& m) { Told << m; });
    }
    // Sends what the outbox holds; true when it is all gone within the bound.
    bool SendAll(int ms = 60000) {
        // The proxy lives in this thread, so requests are answered only while WaitFor turns the
        // event loop. An outbox with nothing waiting does not prove delivery: refused statements
        // leave the queue as well, so callers check the store or the status afterwards.
        Sender->Start();
        return WaitFor([&] { return !Sender->Sending() && Sender->Outbox().Status().Waiting == 0; },
                       ms);
    }
    static TTestStore* Store;
    static QString StartProblem;
    QTemporaryDir dir;
    std::unique_ptr<TFaultProxy> Proxy;
    std::unique_ptr<TLrsSender> Sender;
    QStringList Told;
};
TTestStore* RecordStore::Store = nullptr;
QString RecordStore::StartProblem;

} // namespace

// Follows one check from the outbox to the store and reads the test statement back by its id. The
// record has 2 of 3 questions right, hence raw 2, max 3 and scaled 2/3, and its duration PT2M5S is
// 125 seconds.
TEST_F(RecordStore, ACheckArrivesWithItsScores) {
    const TCheckRecord r = Check();
    const QJsonArray sent = BuildStatements(r);
    ASSERT_EQ(Sender->Outbox().Append(sent), "");
    ASSERT_TRUE(SendAll());
    const QJsonArray stored = WithRegistration(Store->Statements(), r.Registration);
    ASSERT_EQ(stored.size(), sent.size());
    QByteArray body;
    ASSERT_EQ(
        Store->Get("/xAPI/statements?statementId=" + sent[0].toObject().value("id").toString(),
                   &body),
        200);
    const QJsonObject test = QJsonDocument::fromJson(body).object();
    const QJsonObject result = test.value("result").toObject();
    EXPECT_EQ(result.value("score").toObject().value("raw").toInt(), 2);
    EXPECT_EQ(result.value("score").toObject().value("max").toInt(), 3);
    EXPECT_DOUBLE_EQ(result.value("score").toObject().value("scaled").toDouble(), 2.0 / 3);
    EXPECT_TRUE(result.value("success").toBool());
    EXPECT_EQ(result.value("duration").toString(), "PT2M5S");
    EXPECT_EQ(result.value("extensions").toObject().value(kMarkExtension).toInt(), 4);
    EXPECT_EQ(test.value("actor").toObject().value("account").toObject().value("name"), "petr");
    int grouped = 0;
    // Counts the statements whose context points at the test statement's id. The test statement
    // does not point at itself, so 4 stored statements give 3.
    for (const QJsonValue& v : stored)
        grouped +=
            v.toObject().value("context").toObject().value("statement").toObject().value("id") ==
            sent[0].toObject().value("id");
    EXPECT_EQ(grouped, 3);
    EXPECT_EQ(Sender->Outbox().Status().Sent, sent.size());
    EXPECT_TRUE(Told.isEmpty());
}

// Each case makes the first `times` requests go wrong and lets the next one through. The batch
// must then be in the store exactly once, also when the store had already kept it and only the
// answer was lost.
TEST_F(RecordStore, TransientFailuresAreRetriedAndArriveOnce) {
    struct Case {
        const char* name;
        TFaultProxy::Act act;
        int times;
    } cases[] = {
        {"the store is down, then up", TFaultProxy::Act::Refuse, 3},
        {"the store answers 500, then 200", TFaultProxy::Act::Fail500, 2},
        {"a redirect is not followed", TFaultProxy::Act::Redirect, 2},
        {"the answer is lost after the store kept the batch", TFaultProxy::Act::Hold, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count starts again for each case, because both the policy and the expected total are
        // reckoned from request 0.
        Proxy->Requests = 0;
        Proxy->Paths.clear();
        // With times = 3, requests 0, 1 and 2 are refused and request 3 is forwarded, which makes
        // the 4 requests expected below. The case is captured by value because the proxy keeps the
        // policy after the loop variable is gone.
        Proxy->Policy = [c](int n) { return n < c.times ? c.act : TFaultProxy::Act::Forward; };
        // A held answer never comes, so this case needs a sender with a shorter timeout. It works
        // on the same outbox folder as the one it replaces.
        if (c.act == TFaultProxy::Act::Hold) // the sender gives up on the held answer
            Sender = std::make_unique<TLrsSender>(
                *ParseLrsConfig("t", ("[lrs]\nendpoint=" + Proxy->Endpoint().toString() +
                                      "\nusername=t\ntimeout=1\n")
                                         .toUtf8())
                     .Config,
                dir.path() + "/lrs");
        // Set in every round, since the sender may have just been replaced and would otherwise
        // keep its own delays.
        Sender->SetRetryDelays(10, 100);
        const TCheckRecord r = Check();
        const QJsonArray sent = BuildStatements(r);
        ASSERT_EQ(Sender->Outbox().Append(sent), "");
        ASSERT_TRUE(SendAll());
        EXPECT_EQ(Proxy->Requests, c.times + 1);
        // A followed redirect would show up as a request to the proxy's /elsewhere/ path.
        EXPECT_FALSE(Proxy->Paths.join(' ').contains("elsewhere"))
            << Proxy->Paths.join(' ').toStdString();
        const QJsonArray stored = WithRegistration(Store->Statements(), r.Registration);
        EXPECT_EQ(stored.size(), sent.size());
        // The number stored and the number of different ids must both equal the number sent; a
        // statement stored twice would make the first larger than the second.
        QSet<QString> ids;
        for (const QJsonValue& v : stored)
            ids << v.toObject().value("id").toString();
        EXPECT_EQ(ids.size(), sent.size());
        EXPECT_TRUE(Sender->LastProblem().isEmpty());
    }
}

// Check(1) gives two statements and only the first is spoiled, yet both count as rejected, because
// the store refuses the batch as a whole. The user is told once for the batch, not once for each
// statement.
TEST_F(RecordStore, ARefusedBatchIsSetAsideAndToldOnce) {
    QJsonArray bad = BuildStatements(Check(1));
    QJsonObject broken = bad[0].toObject();
    broken["verb"] = QJsonObject{{"id", "not an IRI"}};
    // The object taken from the array is a copy, so the changed one has to be put back.
    bad[0] = broken;
    ASSERT_EQ(Sender->Outbox().Append(bad), "");
    ASSERT_TRUE(SendAll());
    ASSERT_EQ(Told.size(), 1);
    EXPECT_TRUE(Told[0].contains("(ответ 400)")) << Told[0].toStdString();
    const TOutbox::TStatus s = Sender->Outbox().Status();
    EXPECT_EQ(s.Rejected, 2);
    EXPECT_EQ(s.Told, 1);
    QFile rejected(Sender->Outbox().RejectedFile());
    ASSERT_TRUE(rejected.open(QIODevice::ReadOnly));
    // The rejected file holds one JSON object to a line, with the store's status and its answer,
    // so the first line can be parsed alone.
    const QJsonObject line = QJsonDocument::fromJson(rejected.readLine()).object();
    EXPECT_EQ(line.value("status").toInt(), 400);
    EXPECT_TRUE(line.value("answer").toString().contains("verb"))
        << line.value("answer").toString().toStdString();
    // A good check afterwards goes through, and nothing more is told.
    const TCheckRecord good = Check();
    ASSERT_EQ(Sender->Outbox().Append(BuildStatements(good)), "");
    ASSERT_TRUE(SendAll());
    EXPECT_EQ(WithRegistration(Store->Statements(), good.Registration).size(), 4);
    EXPECT_EQ(Told.size(), 1);
}

TEST_F(RecordStore, AThousandQueuedChecksGoInBatches) {
    QSet<QString> registrations;
    qint64 total = 0;
    // Everything is queued before the sender starts, so every batch but the last can be full.
    // Three statements to a check make 3000 in all.
    for (int i = 0; i < 1000; ++i) {
        const TCheckRecord r = Check(2);
        registrations << r.Registration;
        const QJsonArray s = BuildStatements(r);
        total += s.size();
        ASSERT_EQ(Sender->Outbox().Append(s), "");
    }
    ASSERT_TRUE(SendAll(240000));
    // Division rounded up: were kBatch 70, (3000 + 69) / 70 gives 43, which is 42 full batches and
    // one of the remaining 60. One retry or one batch cut short would break the equality.
    EXPECT_EQ(Proxy->Requests, int((total + TLrsSender::kBatch - 1) / TLrsSender::kBatch));
    EXPECT_EQ(Proxy->LargestBatch, TLrsSender::kBatch);
    EXPECT_EQ(Sender->Outbox().Status().Sent, total);
    int found = 0;
    for (const QJsonValue& v : Store->Statements())
        found += registrations.contains(
            v.toObject().value("context").toObject().value("registration").toString());
    EXPECT_EQ(found, total);
}

// Two players of one account share the outbox: each statement goes once, and the count of
// sent ones is the number there were.
TEST_F(RecordStore, TwoPlayersShareOneOutbox) {
    TLrsSender other(ConfigFor(Proxy->Endpoint()), dir.path() + "/lrs");
    other.SetRetryDelays(10, 100);
    other.SetBusyDelay(5);
    QSet<QString> registrations;
    qint64 total = 0;
    for (int i = 0; i < 150; ++i) {
        const TCheckRecord r = Check(2);
        registrations << r.Registration;
        const QJsonArray s = BuildStatements(r);
        total += s.size();
        // Odd checks go in through the other player's outbox and even ones through this one's, so
        // both write to the same folder in turn.
        ASSERT_EQ((i % 2 ? other.Outbox() : Sender->Outbox()).Append(s), "");
    }
    other.Start();
    ASSERT_TRUE(SendAll());
    // An empty outbox ends SendAll for this sender only; the other may still be finishing, and the
    // counts are read after both have stopped.
    ASSERT_TRUE(WaitFor([&] { return !other.Sending(); }, 30000));
    EXPECT_EQ(Sender->Outbox().Status().Sent, total);
    QHash<QString, int> byId;
    for (const QJsonValue& v : Store->Statements())
        if (registrations.contains(
                v.toObject().value("context").toObject().value("registration").toString()))
            ++byId[v.toObject().value("id").toString()];
    // As many different ids as statements queued means that none was lost. The request count below
    // then shows that the two senders did not send a batch twice.
    EXPECT_EQ(byId.size(), total);
    EXPECT_EQ(Proxy->Requests, int((total + TLrsSender::kBatch - 1) / TLrsSender::kBatch));
}

// A player killed at any moment of a send, twenty times over, then let finish: every
// check whose journal row was written reaches the store, each statement once.
TEST_F(RecordStore, KilledWhileSendingTwentyTimes) {
    const QString child = QStringLiteral(COURSE_BINARY_DIR "/tests/lrs/lrs_child");
    QTemporaryDir course, appData;
    QDir().mkpath(course.path() + "/content");
    {
        QFile t(course.path() + "/content/Journal.htm");
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("<html><table>\r\n<insert>\r\n</table></html>\r\n");
    }
    // All runs share this outbox, the journal and the app data, so what a killed child leaves
    // behind is there for the next one to send.
    const QString outbox = dir.path() + "/shared";
    QStringList acked;
    QHash<QString, QString> registrationOf;
    // Runs one child that makes `count` checks. With `kill` set, the child dies at request number
    // `killAt`: when the request arrives, or, with `afterAnswer`, once the store has answered and
    // the proxy holds that answer back. Gives the exit code, or -1 if the child was killed.
    auto run = [&](int count, bool kill, int killAt, bool afterAnswer) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Proxy->Requests = 0;
        Proxy->Policy = [&](int n) {
            return kill && afterAnswer && n == killAt ? TFaultProxy::Act::Hold
                                                      : TFaultProxy::Act::Forward;
        };
        const auto a = QObject::connect(Proxy.get(), &TFaultProxy::Arrived, [&](int n) {
            if (kill && !afterAnswer && n == killAt)
                p.kill();
        });
        const auto h = QObject::connect(Proxy.get(), &TFaultProxy::Held, [&](int) {
            if (kill)
                p.kill();
        });
        p.start(child, {course.path(), appData.path(), outbox, Proxy->Endpoint().toString(),
                        QString::number(count)});
        EXPECT_TRUE(p.waitForStarted(10000));
        // The event loop has to turn while the child runs, as the proxy that serves it lives in
        // this thread. A blocking waitForFinished would leave the child's requests unanswered.
        EXPECT_TRUE(WaitFor([&] { return p.state() == QProcess::NotRunning; }, 120000));
        // Both connections refer to the local process and the parameters, so they must be gone
        // before the lambda returns.
        QObject::disconnect(a);
        QObject::disconnect(h);
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            // A line counts only with all three fields, which also drops the empty piece after the
            // last line break.
            if (f.size() == 3 && f[0] == "ACK") {
                acked << QString::fromLatin1(f[1]);
                registrationOf[QString::fromLatin1(f[1])] = QString::fromLatin1(f[2]);
            }
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // Killed at its first, second or third request, before or after the store kept it; a
    // run that is done before its request of that number comes does not count.
    int killed = 0;
    // The two remainders go through all six pairs of request number and moment: i = 4 kills at
    // request 1 on arrival, i = 5 at request 2 after the store's answer. The bound of 60 ends the
    // loop when too many runs finish unharmed.
    for (int i = 0; killed < 20 && i < 60; ++i) {
        SCOPED_TRACE(i);
        if (run(8, true, i % 3, i % 2 == 1) == -1)
            ++killed;
    }
    EXPECT_EQ(killed, 20);
    // With a count of 0 the child makes no checks of its own; it only sends what the killed ones
    // left, and exits with 0 once the outbox is empty.
    ASSERT_EQ(run(0, false, 0, false), 0);
    // Keeps the loop over the acknowledged checks from passing merely because there was hardly
    // anything to look at.
    ASSERT_GE(acked.size(), 10);

    const QJsonArray all = Store->Statements();
    QHash<QString, int> tests; // completed statements per registration
    QHash<QString, int> byId;
    QHash<QString, int> perRegistration;
    for (const QJsonValue& v : all) {
        const QJsonObject o = v.toObject();
        const QString reg = o.value("context").toObject().value("registration").toString();
        ++byId[o.value("id").toString()];
        ++perRegistration[reg];
        if (o.value("verb").toObject().value("id").toString() == kVerbCompleted)
            ++tests[reg];
    }
    for (const QString& id : acked) {
        SCOPED_TRACE(id.toStdString());
        // A statement missing from the store reads as 0 here and one stored twice as 2, so this
        // catches both loss and repetition.
        EXPECT_EQ(byId.value(id), 1);
        const QString reg = registrationOf.value(id);
        EXPECT_EQ(tests.value(reg), 1);           // never sent again under a new id
        EXPECT_EQ(perRegistration.value(reg), 4); // the test and its three questions
    }
    EXPECT_EQ(TOutbox(outbox).Status().Waiting, 0);
}

// The statements a check makes pass the validation the store itself runs (its package
// xapi-validation), and that validation does refuse a broken one.
TEST_F(RecordStore, StatementsPassTheStoresValidation) {
    QJsonArray statements = BuildStatements(Check(4));
    // A second form of the record, whose course id and home page are web addresses, so that its
    // statements are validated too. It adds 2 statements to the 5 of Check(4).
    TCheckRecord iri = Check(1);
    iri.CourseId = "https://school.example/courses/rivers";
    iri.HomePage = "https://school.example/";
    for (const QJsonValue& v : BuildStatements(iri))
        statements.append(v);
    QJsonObject broken = statements[0].toObject();
    broken.remove("verb");
    QFile file(dir.path() + "/statements.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is a pair, the list of good statements and a list with the broken one, in the order
    // in which the script takes them apart.
    file.write(QJsonDocument(QJsonArray{QJsonValue(statements), QJsonArray{broken}}).toJson());
    file.close();
    QProcess node;
    // Code given with -e looks up its packages from the working directory, so node has to start
    // where xapi-validation is installed. The file name after the script arrives as
    // process.argv[1].
    node.setWorkingDirectory(TTestStore::Folder());
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start("node", {"-e", R"js(
const validate = require('xapi-validation').default;
const [good, bad] = JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8'));
let failed = 0;
for (const s of good) {
  const w = validate(s);
  if (w.length) { failed++; console.log(JSON.stringify(w.map(e => [e.path, e.name]))); }
}
const refused = bad.filter(s => validate(s).length > 0).length;
console.log('good ' + (good.length - failed) + '/' + good.length + ' refused ' + refused);
)js",
                        file.fileName()});
    ASSERT_TRUE(node.waitForFinished(60000));
    const QString out = QString::fromUtf8(node.readAll());
    // Both places of %1 take the same number, so 7 statements must give "good 7/7 refused 1".
    // Error output is merged in and shown when this fails.
    EXPECT_TRUE(out.contains(QStringLiteral("good %1/%1 refused 1").arg(statements.size())))
        << out.toStdString();
}
