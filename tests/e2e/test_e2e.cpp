// End to end: the player runs as its own process on the sample course and is driven the
// way a learner drives it, with keys and clicks, through courseplayer-probe's socket.
#include "ProbeClient.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString kProgram = QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe");
const QString kSample = QStringLiteral(COURSE_SOURCE_DIR "/courses/sample");

std::string S(const QString& s) {
    return s.toStdString();
}
std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// --- what the sample course says ---------------------------------------------------------

QString ReadCourseText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return coursetext::Decode(f.readAll());
}

// The value of one key of options.txt ("" when absent).
QString Option(const QString& key) {
    const QStringList lines =
        ReadCourseText(kSample + "/options.txt").split(QRegularExpression("\r?\n"));
    for (const QString& line : lines)
        if (line.section(u'=', 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.section(u'=', 1).trimmed();
    return {};
}

QString SamplePath(const QString& winRelative) {
    // Course names are Windows paths written as the author spelled them.
    QString path = kSample;
    for (const QString& part : winRelative.split(u'\\', Qt::SkipEmptyParts)) {
        const QDir dir(path);
        QString found = part;
        for (const QString& e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        path += u'/' + found;
    }
    return path;
}

// The questions a fixed variant puts on the page: for each plan file, the children of its
// element variantN inside the file's first/last window.
struct TVariant {
    int Count = 0;
    QStringList PlainTexts; // question texts without markup, to find on the page
};

TVariant VariantOfSample(int n) {
    TVariant v;
    const QStringList files = Option("file_test").split(u';', Qt::SkipEmptyParts);
    const QStringList from = Option("from_test").split(u';');
    const QStringList to = Option("to_test").split(u';');
    for (int i = 0; i < files.size(); ++i) {
        QString xml = ReadCourseText(SamplePath(files[i].trimmed()));
        xml.remove(QRegularExpression("^\\s*<\\?xml[^>]*\\?>"));
        QDomDocument doc;
        if (!doc.setContent(xml))
            continue;
        QList<QDomElement> drawn;
        for (QDomElement g = doc.documentElement().firstChildElement(); !g.isNull();
             g = g.nextSiblingElement())
            if (g.tagName().toLower() == QStringLiteral("variant%1").arg(n)) {
                for (QDomElement q = g.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
                    drawn << q;
                break;
            }
        int first = (i < from.size() ? from[i].toInt() : 1) - 1;
        int last = i < to.size() ? to[i].toInt() : 0;
        if (first < 0 || first > drawn.size())
            first = 0;
        if (last <= 0 || last > drawn.size())
            last = int(drawn.size());
        for (int k = first; k < last; ++k) {
            ++v.Count;
            const QString text =
                drawn[k].firstChildElement("QUESTBLOCK1").firstChildElement("TEXT").text();
            if (!text.contains(u'<') && !text.contains(u'&'))
                v.PlainTexts << text.simplified();
        }
    }
    return v;
}

QString Clock(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds % 3600 / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

// --- the journal ---------------------------------------------------------------------

struct TRow {
    int Right = 0, Total = 0, Mark = 0;
    QString Used;
};

std::vector<TRow> JournalRows(const QString& text) {
    static const QRegularExpression row(
        "<tr align=\"center\"> <td>(\\d+)/(\\d+)</td> <td>(\\d+)</td> <td>[^<]*</td> "
        "<td>(\\d\\d:\\d\\d:\\d\\d)</td> </tr>");
    std::vector<TRow> rows;
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        rows.push_back(
            {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4)});
    }
    return rows;
}

// --- the running player ----------------------------------------------------------------

class E2E : public ::testing::Test {
protected:
    void Launch(const TProbeClient::TOptions& options = {}) {
        ASSERT_TRUE(QFile::exists(kProgram)) << S(kProgram);
        ASSERT_TRUE(Player.Start(options)) << S(Player.Error()) << "\n" << S(Player.Log());
        Expect(Player.WaitScreen("Instruction"));
    }
    void TearDown() override {
        if (HasFailure())
            std::cerr << "--- player output ---\n" << S(Player.Log()) << "\n";
        Player.Stop();
    }
    // A reply that must be ok; its state for further checks.
    QJsonObject Expect(const QJsonObject& reply) {
        EXPECT_TRUE(reply["ok"].toBool()) << S(reply);
        return reply;
    }
    static QJsonObject Button(const QJsonObject& state, const char* name) {
        return state["buttons"].toObject()[QLatin1String(name)].toObject();
    }
    // The names among `names` that the course's main window lacks.
    QStringList Missing(std::initializer_list<const char*> names) {
        const QJsonObject buttons = Player.State()["buttons"].toObject();
        QStringList missing;
        for (const char* n : names)
            if (!buttons.contains(QLatin1String(n)))
                missing << QLatin1String(n);
        return missing;
    }
    std::vector<TRow> Rows() { return JournalRows(Player.Journal()["text"].toString()); }

    // Generates a fixed variant with its key and checks the test screen.
    void StartVariant(int n) {
        Expect(Player.Key(QStringLiteral("Ctrl+%1").arg(n)));
        const QJsonObject s = Expect(Player.WaitScreen("Test"));
        EXPECT_TRUE(s["in_test"].toBool());
        EXPECT_TRUE(s["timer_active"].toBool());
        EXPECT_TRUE(Button(s, "but_test_examen")["visible"].toBool()) << S(s);
        EXPECT_TRUE(Button(s, "but_no_test")["visible"].toBool()) << S(s);
        EXPECT_FALSE(Button(s, "but_test_go")["visible"].toBool()) << S(s);
        const QJsonObject label = s["timer_label"].toObject();
        EXPECT_TRUE(label["visible"].toBool()) << S(s);
        // The countdown starts at the options' minutes and may have ticked while the page
        // loaded.
        const int left = s["seconds_left"].toInt();
        EXPECT_GT(left, 0);
        EXPECT_LE(left, Option("timer").toInt() * 60);
        EXPECT_EQ(S(label["text"].toString()), S(Clock(left)));
    }
    // Clicks the check button and waits for the answer page.
    QJsonObject Check() {
        const QJsonObject click = Expect(Player.Click("but_test_examen"));
        EXPECT_TRUE(click["visible"].toBool() && click["enabled"].toBool()) << S(click);
        const QJsonObject s = Expect(Player.WaitScreen("Answer"));
        EXPECT_FALSE(s["in_test"].toBool());
        EXPECT_FALSE(s["timer_active"].toBool());
        EXPECT_FALSE(Button(s, "but_test_examen")["visible"].toBool()) << S(s);
        EXPECT_TRUE(Button(s, "but_rep_test")["visible"].toBool()) << S(s);
        EXPECT_TRUE(Button(s, "but_diary")["enabled"].toBool()) << S(s);
        return s;
    }

    TProbeClient Player{kProgram};
};

} // namespace

TEST_F(E2E, InstructionScreenComesFirst) {
    Launch();
    if (const QStringList m = Missing({"but_test_go", "but_instruction", "but_diary"});
        !m.isEmpty())
        GTEST_SKIP() << "the sample course's main window has no " << S(m.join(", ")) << " yet";
    const QJsonObject s = Player.State();
    EXPECT_EQ(S(s["screen"].toString()), "Instruction");
    EXPECT_FALSE(s["in_test"].toBool());
    EXPECT_FALSE(s["timer_active"].toBool());
    EXPECT_TRUE(Button(s, "but_test_go")["visible"].toBool()) << S(s);
    EXPECT_FALSE(Button(s, "but_instruction")["enabled"].toBool()) << S(s);
    EXPECT_FALSE(Button(s, "but_diary")["enabled"].toBool()) << "no journal yet: " << S(s);
    if (s.contains("timer_label")) {
        EXPECT_FALSE(s["timer_label"].toObject()["visible"].toBool()) << S(s);
    }
    EXPECT_TRUE(s["messages"].toArray().isEmpty()) << S(s);
    EXPECT_FALSE(Player.Text().trimmed().isEmpty());
}

// Ctrl+N puts variant N of every test file on the page; Ctrl+O fills the right answers and
// the check gives the full score and mark 5.
class FixedVariant : public E2E, public ::testing::WithParamInterface<int> {};

TEST_P(FixedVariant, RightAnswersGiveFullScore) {
    const int n = GetParam();
    const TVariant variant = VariantOfSample(n);
    if (variant.Count == 0)
        GTEST_SKIP() << "the sample's test files have no variant" << n << " yet";
    Launch();
    if (const QStringList m =
            Missing({"but_test_examen", "but_no_test", "but_test_go", "but_rep_test", "but_diary"});
        !m.isEmpty())
        GTEST_SKIP() << "the sample course's main window has no " << S(m.join(", ")) << " yet";

    StartVariant(n);
    const QString page = Player.Text().simplified();
    for (const QString& q : variant.PlainTexts)
        EXPECT_TRUE(page.contains(q)) << "variant " << n << " lacks " << S(q);

    Expect(Player.Key("Ctrl+O"));
    Check();
    const std::vector<TRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1u) << S(Player.Journal());
    EXPECT_EQ(rows[0].Total, variant.Count);
    EXPECT_EQ(rows[0].Right, variant.Count);
    EXPECT_EQ(rows[0].Mark, 5);
    EXPECT_TRUE(Player.State()["messages"].toArray().isEmpty()) << S(Player.State());
}

INSTANTIATE_TEST_SUITE_P(Sample, FixedVariant, ::testing::Values(1, 2, 3));

// A right test, then a new one left unanswered, then the journal with both rows in order.
TEST_F(E2E, RepeatedTestUnansweredAndTheJournal) {
    Launch();
    if (const QStringList m =
            Missing({"but_test_examen", "but_no_test", "but_test_go", "but_rep_test", "but_diary"});
        !m.isEmpty())
        GTEST_SKIP() << "the sample course's main window has no " << S(m.join(", ")) << " yet";
    const int total = VariantOfSample(1).Count;
    ASSERT_GT(total, 0);

    StartVariant(1);
    Expect(Player.Key("Ctrl+O"));
    Check();

    Expect(Player.Click("but_rep_test"));
    const QJsonObject test = Expect(Player.WaitScreen("Test"));
    EXPECT_TRUE(test["in_test"].toBool());
    EXPECT_TRUE(Button(test, "but_test_examen")["visible"].toBool()) << S(test);
    EXPECT_FALSE(Button(test, "but_rep_test")["visible"].toBool()) << S(test);
    Check();

    const std::vector<TRow> rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << S(Player.Journal());
    EXPECT_EQ(rows[0].Right, total);
    EXPECT_EQ(rows[0].Mark, 5);
    EXPECT_EQ(rows[1].Right, 0);
    EXPECT_GT(rows[1].Total, 0);
    EXPECT_EQ(rows[1].Mark, 2);
    EXPECT_TRUE(Player.Journal()["text"].toString().contains("<insert>"))
        << "rows keep their marker for the next one";

    Expect(Player.Click("but_diary"));
    const QJsonObject journal = Expect(Player.WaitScreen("Journal"));
    EXPECT_FALSE(journal["in_test"].toBool());
    EXPECT_TRUE(Button(journal, "but_instruction")["enabled"].toBool()) << S(journal);
    EXPECT_FALSE(Button(journal, "but_test_examen")["visible"].toBool()) << S(journal);
    // The screen lists the scores in the order of the checks.
    QStringList shown;
    static const QRegularExpression score("\\b(\\d+)/(\\d+)\\b");
    for (auto it = score.globalMatch(Player.Text()); it.hasNext();)
        shown << it.next().captured(0);
    EXPECT_EQ(S(shown.join(' ')), S(QStringLiteral("%1/%2 %3/%4")
                                        .arg(rows[0].Right)
                                        .arg(rows[0].Total)
                                        .arg(rows[1].Right)
                                        .arg(rows[1].Total)));
    EXPECT_TRUE(Player.State()["messages"].toArray().isEmpty()) << S(Player.State());
}

// A one-minute test on a fast clock: the check runs by itself at zero and writes one row,
// also when the learner's click on the check button, or the check command, meets the last
// tick (the button hides when a check starts; the command can still come).
struct TTimedCase {
    const char* Name;
    const char* Press; // "click", "press" or "" for no mouse at all
    int PressAt;       // seconds left after the tick the press follows
    int ReleaseAt;     // for "press": seconds left after the tick the release follows
    int SecondsUsed;   // in the row
};

void PrintTo(const TTimedCase& c, std::ostream* os) {
    *os << c.Name;
}

class TimedTest : public E2E, public ::testing::WithParamInterface<TTimedCase> {
protected:
    // The sample course as loose files, with a one-minute timer.
    bool MakeCourse(QString* why) {
        if (!Course.isValid()) {
            *why = "no temporary folder";
            return false;
        }
        QDirIterator it(kSample, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = Course.filePath(QDir(kSample).relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).path());
            if (!QFile::copy(from, to)) {
                *why = "cannot copy " + from;
                return false;
            }
        }
        QFile options(Course.filePath("options.txt"));
        if (!options.open(QIODevice::ReadOnly)) {
            *why = "no options.txt";
            return false;
        }
        QByteArray text = options.readAll();
        options.close();
        static const QRegularExpression timer("(^|\\n)\\s*timer\\s*=[^\\r\\n]*");
        QString latin = QString::fromLatin1(text);
        if (!latin.contains(timer)) {
            *why = "options.txt has no timer";
            return false;
        }
        latin.replace(timer, "\\1timer=1");
        text = latin.toLatin1();
        if (!options.open(QIODevice::WriteOnly | QIODevice::Truncate) || options.write(text) < 0) {
            *why = "cannot write options.txt";
            return false;
        }
        return true;
    }
    QTemporaryDir Course;
};

TEST_P(TimedTest, ChecksItselfAtZeroOnce) {
    const TTimedCase& c = GetParam();
    QString why;
    ASSERT_TRUE(MakeCourse(&why)) << S(why);
    TProbeClient::TOptions options;
    options.AppDir = Course.path();
    // 60 ticks of 50 ms: time enough for the test page to show before the last tick on a
    // busy machine, so the clicks meet a visible button.
    options.TickMs = 50;
    Launch(options);
    if (const QStringList m = Missing({"but_test_examen", "but_rep_test"}); !m.isEmpty())
        GTEST_SKIP() << "the sample course's main window has no " << S(m.join(", ")) << " yet";

    // The events are armed before the test starts: the fast clock does not wait for us.
    // Each reply comes right after the tick it names, before the events go in.
    const QString press = QLatin1String(c.Press);
    std::vector<std::pair<int, int>> armed; // request id, seconds left
    auto arm = [&](const QString& cmd, int at) {
        QJsonObject r{{"cmd", cmd}, {"at_seconds_left", at}, {"timeout_ms", 60000}};
        if (cmd == QLatin1String("action"))
            r["text"] = "test_examen";
        else
            r["name"] = "but_test_examen";
        const int id = Player.Send(r);
        ASSERT_NE(id, 0) << S(Player.Error());
        armed.emplace_back(id, at);
    };
    if (!press.isEmpty())
        arm(press, c.PressAt);
    if (press == QLatin1String("press"))
        arm("release", c.ReleaseAt);

    Expect(Player.Key("Ctrl+1"));
    const QJsonObject test = Expect(Player.WaitScreen("Test"));
    // The fast clock has been counting since the page was asked for.
    EXPECT_EQ(test["timer_interval"].toInt(), 50);
    EXPECT_LE(test["seconds_left"].toInt(), 60);
    for (const auto& [id, at] : armed) {
        const QJsonObject fired = Expect(Player.Receive(id));
        EXPECT_EQ(fired["seconds_left"].toInt(), at);
        if (at > 0 && fired.contains("visible")) { // before the last tick the button is there
            EXPECT_TRUE(fired["visible"].toBool()) << S(fired);
        }
    }
    const QJsonObject answer = Expect(Player.WaitScreen("Answer"));
    EXPECT_FALSE(answer["timer_active"].toBool());
    // The events are in and every check asked for has run or been refused: one row.
    const QJsonObject after = Player.State();
    EXPECT_FALSE(after["busy"].toBool()) << S(after);
    EXPECT_EQ(S(after["screen"].toString()), "Answer");
    const std::vector<TRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1u) << S(Player.Journal());
    EXPECT_EQ(S(rows[0].Used), S(Clock(c.SecondsUsed)));
    EXPECT_TRUE(after["messages"].toArray().isEmpty()) << S(after);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, TimedTest,
    ::testing::Values(TTimedCase{"NoClick", "", 0, 0, 60},
                      TTimedCase{"ClickBeforeLastTick", "click", 1, 0, 59},
                      TTimedCase{"PressBeforeReleaseAfterLastTick", "press", 1, 0, 60},
                      TTimedCase{"ClickRightAfterLastTick", "click", 0, 0, 60},
                      TTimedCase{"CommandBeforeLastTick", "action", 1, 0, 59},
                      TTimedCase{"CommandRightAfterLastTick", "action", 0, 0, 60}),
    [](const ::testing::TestParamInfo<TTimedCase>& info) { return std::string(info.param.Name); });
