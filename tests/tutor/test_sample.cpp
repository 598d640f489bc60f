// The sample course's own tutor material: options, fragments, templates and test files
// must work together as the templates' contract says.
#include "tutor/uChecking.h"
#include "tutor/uTutor.h"

#include "TutorFixture.h"
#include "archive/gPackArchive.h"
#include "archive/gPackPaths.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using Kind = TFormControl::Kind;

namespace {

// Each test gets a fresh fixture object, so options, counters, recorded messages and journal
// folder are not shared between tests. Only the program folder override lives outside the fixture.
class SampleCourse : public ::testing::Test {
protected:
    // The override has to come before ReadOptions, because the options are read relative to that
    // folder and the picture paths are built on AppDir(). The journal is sent to a temporary
    // folder so that checking a test does not write into the source tree.
    void SetUp() override {
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample"));
        tutor.ReadOptions();
        tutor.Journal.SetAppDataOverride(hostfs::fromNative(appData.path()));
    }
    void TearDown() override { SetAppDirOverride(QString()); }

    // A generated test and its controls, with no message shown on the way.
    std::vector<TFormControl> Generate(unsigned seed) {
        // Nothing takes this object as an argument. It has to be alive while GenerateTest runs, so
        // keep it a named local declared before the call.
        TScriptedRandom random({}, seed);
        const TTutor::TTestScreen screen = tutor.GenerateTest();
        // The page is kept in a member so that a test can search the same HTML its controls were
        // read from.
        html = screen.Html;
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("\n").toStdString();
        return ReadFormControls(html);
    }
    // Builds the exact markup of one marked answer. The callers append what must follow it, such
    // as "</td>" or "<br>", so a changed attribute order or space on the answer page fails the
    // comparisons.
    QString Mark(const QString& picture, const QString& text) const {
        return "<img src=\"" + picture + "\" align=\"absmiddle\" alt=\"\">&nbsp;" + text;
    }

    // Members are built in this order and destroyed in reverse: the recorder is there before the
    // tutor is constructed, and both it and the folder outlast the tutor.
    DialogRecorder rec;
    QTemporaryDir appData;
    TTutor tutor;
    QString html;
};

// The right answer of a text field, as the check finds it.
QString RightOf(const TTutor& t, const TFormControl& c) {
    // FieldIds and FieldAnswers run in parallel, so the position of an id in the first gives its
    // answer in the second. A control that is not listed there falls back on its own Need.
    const qsizetype at = t.FieldIds.indexOf(c.Id);
    return at >= 0 ? t.FieldAnswers.at(at) : c.Need;
}

} // namespace

TEST_F(SampleCourse, OptionsAndPlan) {
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(tutor.Options().DirTest, "test\\");
    EXPECT_EQ(tutor.TimerMinutes, 20);
    EXPECT_EQ(tutor.TestPlan.Count(), 4);
    // Twelve is the sum over the four plan entries, and the random tests below split it into 7
    // questions of part A and 5 of part B.
    EXPECT_EQ(tutor.TestPlan.Total(), 12);
    EXPECT_EQ(tutor.Options().TrueAnsv, AppDir() + "test\\img\\true.gif");
    EXPECT_TRUE(tutor.Options().AnsverTemplate.startsWith("img src="));
    for (const QString& picture :
         {tutor.Options().TrueAnsv, tutor.Options().FalseAnsv, tutor.Options().DefAnsv,
          AppDir() + "content\\img\\arrow-read.gif"})
        EXPECT_TRUE(PackFileExists(picture)) << picture.toStdString();
    EXPECT_TRUE(PackFileExists(tutor.ShowInstruction()));
}

// Ctrl+1..Ctrl+3: each fixed variant holds every kind of answer and every check mode of a
// typed answer, and the right answers put in by the tutor score in full.
TEST_F(SampleCourse, EveryVariantFollowsTheTemplateContract) {
    QStringList firstQuestions;
    for (int variant : {1, 2, 3}) {
        SCOPED_TRACE(variant);
        // Both fields are set before Generate, since they decide which test is built. One tutor
        // serves all three passes, so the counts also show that a new test starts counting afresh.
        tutor.VariantMode = true;
        tutor.VariantNo = variant;
        const std::vector<TFormControl> controls = Generate(unsigned(variant));
        const QString answers = tutor.AnswerPage.Text();
        EXPECT_EQ(tutor.CountA, 9);
        EXPECT_EQ(tutor.CountB, 7);
        EXPECT_EQ(tutor.QuestionCount, 16); // the journal row counts these, not the plan's 12
        std::map<QString, int> rightPerGroup;
        int texts = 0, selects = 0;
        for (const TFormControl& c : controls) {
            switch (c.kind) {
            case Kind::Radio:
                // The closing "id" ends the number, so the search for control 1 is not satisfied
                // by control 12.
                EXPECT_TRUE(answers.contains("tdparam" + c.Id + "id")) << c.Id.toStdString();
                // The subscript creates the group with 0 even when this option is wrong. A group
                // with no right option therefore still reaches the check after the loop and fails
                // it there.
                rightPerGroup[c.Name] += c.Need == "1";
                EXPECT_TRUE(c.Need == "1" || c.Need == "0");
                EXPECT_NE(c.TestType, "B");
                break;
            case Kind::Text:
                ++texts;
                EXPECT_EQ(c.TestType, "B");
                EXPECT_EQ(answers.count("id=\"" + c.Id + "\""), 2) << c.Id.toStdString();
                EXPECT_FALSE(RightOf(tutor, c).isEmpty());
                break;
            case Kind::Select:
                ++selects;
                EXPECT_EQ(c.TestType, "B");
                EXPECT_FALSE(c.Need.isEmpty());
                // The search is case-sensitive: lists carry "ID=" on the answer page, while text
                // fields carry "id=".
                EXPECT_TRUE(answers.contains("ID=\"" + c.Id + "\""));
                EXPECT_TRUE(html.contains("<option>" + c.Need + "</option>"));
                break;
            default:
                ADD_FAILURE() << "unexpected control";
            }
        }
        // Nine radio groups match CountA, and the 4 text fields and 3 lists below add up to the 7
        // of CountB.
        EXPECT_EQ(rightPerGroup.size(), 9u);
        for (const auto& [name, right] : rightPerGroup)
            EXPECT_EQ(right, 1) << name.toStdString();
        EXPECT_EQ(texts, 4);
        EXPECT_EQ(selects, 3);
        // Typed answers: an exact word, "$1" parts and "#" parts, in every variant.
        int exact = 0, parts = 0, hashes = 0;
        // The prefix is tested first, so an answer such as "$1a#b" counts as parts and not as
        // hashes. Each answer falls into exactly one of the three counts.
        for (const QString& right : tutor.FieldAnswers) {
            if (right.startsWith("$1"))
                ++parts;
            else if (right.contains('#'))
                ++hashes;
            else
                ++exact;
        }
        EXPECT_GE(exact, 1);
        EXPECT_GE(parts, 1);
        EXPECT_GE(hashes, 1);
        // The variants are different tests.
        const qsizetype q = html.indexOf("<td class=\"text\">");
        firstQuestions << html.mid(q, 80);
        // The newest entry may occur only once in the list, which compares each variant with all
        // those before it.
        EXPECT_EQ(firstQuestions.count(firstQuestions.last()), 1);
        // None of these template markers may be left in either page. Those without a closing
        // bracket also match longer forms, such as a marker with a number after it.
        for (const char* marker :
             {"<answer", "<id", "<need", "<quest>", "<num>", "<ansver", "<title1>", "<title2>",
              "<separ>", "inputparam1", "<ans2_5>", "<ans2_6>"}) {
            EXPECT_FALSE(html.contains(marker)) << marker;
            EXPECT_FALSE(answers.contains(marker)) << marker;
        }
        // The reading text opens in the reading window, leaving the test page as it is.
        EXPECT_EQ(html.contains("<a href=\"$read*test\\texts\\volga.htm\">"), variant == 1);
        EXPECT_TRUE(PackFileExists("test\\texts\\volga.htm"));

        std::vector<TFormControl> filled = controls;
        // Index is a position in the vector passed in, so the fills must be applied to a vector in
        // the same order. This has to happen before CheckTest, after which no answers are given
        // out.
        for (const TControlFill& f : tutor.FillRightAnswers(filled)) {
            filled[size_t(f.Index)].Checked = f.Checked;
            filled[size_t(f.Index)].Text = f.Text;
        }
        const TTutor::TAnswerScreen screen = tutor.CheckTest(filled);
        EXPECT_EQ(tutor.RightCount, 16);
        EXPECT_EQ(screen.Mark, "5");
        EXPECT_FALSE(screen.Html.contains(tutor.Options().FalseAnsv));
        // Only the start of the row is compared, because the date and the time used are not fixed
        // in this test.
        EXPECT_TRUE(screen.JournalRow.startsWith("<tr align=\"center\"> <td>16/16</td> <td>5</td>"))
            << screen.JournalRow.toStdString();
    }
}

TEST_F(SampleCourse, FilledInRightAnswersGiveFullMarks) {
    TFixedClock clock(QDateTime(QDate(2026, 12, 30), QTime(12, 0)));
    for (unsigned seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::vector<TFormControl> controls = Generate(seed);
        ASSERT_EQ(tutor.CountA, 7);
        ASSERT_EQ(tutor.CountB, 5);
        for (const TControlFill& f : tutor.FillRightAnswers(controls)) {
            TFormControl& c = controls[size_t(f.Index)];
            // Confirms that Index and Id name the same control before anything is written to it.
            ASSERT_EQ(c.Id, f.Id);
            if (c.kind == Kind::Radio)
                c.Checked = f.Checked;
            else
                c.Text = f.Text;
        }
        // At one second a tick this gives the 00:02:05 expected in the row. The course allows 20
        // minutes, or 1200 ticks, so the time must not run out here.
        for (int i = 0; i < 125; ++i)
            ASSERT_FALSE(tutor.Tick());
        const TTutor::TAnswerScreen screen = tutor.CheckTest(controls);
        EXPECT_EQ(tutor.RightCount, 12);
        EXPECT_EQ(screen.Mark, "5");
        EXPECT_FALSE(screen.Html.contains("<input"));
        EXPECT_FALSE(screen.Html.contains("<select"));
        EXPECT_FALSE(screen.Html.contains(tutor.Options().FalseAnsv));
        EXPECT_TRUE(screen.JournalWritten);
        // The expected date follows the locale of the machine running the test, with a fixed
        // day.month.year form for the C locale.
        const QString date =
            QLocale::system().language() == QLocale::C
                ? QStringLiteral("30.12.2026")
                : QLocale::system().toString(QDate(2026, 12, 30), QLocale::ShortFormat);
        EXPECT_EQ(screen.JournalRow, "<tr align=\"center\"> <td>12/12</td> <td>5</td> <td>" + date +
                                         "</td> <td>00:02:05</td> </tr>\r\n<insert>");
        EXPECT_FALSE(tutor.InTest);
        EXPECT_TRUE(tutor.FillRightAnswers(controls).empty()); // outside a test
    }
    const QString journal = tutor.Journal.ShowJournal();
    // The journal keeps its rows from one test to the next, so the three seeds leave three rows.
    EXPECT_EQ(journal.count("<td>12/12</td>"), 3);
    EXPECT_TRUE(journal.contains(AppDir() + "Content\\img\\arrow-read.gif"));
}

TEST_F(SampleCourse, RightWrongAndUnansweredAreMarkedOnTheAnswerPage) {
    tutor.VariantMode = true; // variant 1 of every file: enough lists for all three cases
    tutor.VariantNo = 1;
    std::vector<TFormControl> controls = Generate(11);
    const TTutorOptions& o = tutor.Options();
    // Radio groups in page order: the first answered right, the second wrong, the rest not.
    std::vector<QString> groups;
    // Only the last stored name is compared, which relies on the options of a group standing
    // together. If groups were interleaved, names would repeat and the count below would not be 9.
    for (const TFormControl& c : controls)
        if (c.kind == Kind::Radio && (groups.empty() || groups.back() != c.Name))
            groups.push_back(c.Name);
    ASSERT_EQ(groups.size(), 9u);
    QString rightChosen, wrongChosen, rightOfWrong;
    for (TFormControl& c : controls) {
        if (c.kind != Kind::Radio)
            continue;
        if (c.Name == groups[0] && c.Need == "1") {
            c.Checked = true;
            rightChosen = c.Id;
        }
        if (c.Name == groups[1]) {
            // Only the first wrong option is chosen, as a radio group holds a single choice. The
            // right option is noted too, because the page must point it out.
            if (c.Need == "0" && wrongChosen.isEmpty()) {
                c.Checked = true;
                wrongChosen = c.Id;
            } else if (c.Need == "1") {
                rightOfWrong = c.Id;
            }
        }
    }
    // Text fields: right, wrong, empty; lists: right, wrong, none chosen.
    std::vector<TFormControl*> texts, selects;
    // The pointers lead into controls itself, so the vector must not grow or be replaced until the
    // check is done.
    for (TFormControl& c : controls) {
        if (c.kind == Kind::Text)
            texts.push_back(&c);
        if (c.kind == Kind::Select)
            selects.push_back(&c);
    }
    ASSERT_EQ(texts.size(), 4u);
    ASSERT_EQ(selects.size(), 3u);
    // The stored answer may hold a "$1" prefix and "#" alternatives, so it is first turned into
    // something a learner would type.
    texts[0]->Text = LearnerAnswer(RightOf(tutor, *texts[0]));
    texts[1]->Text = "Дунай";
    texts[2]->Text = "";
    selects[0]->Text = selects[0]->Need;
    // This word and the river typed above must stay wrong for their questions. If the course
    // changes its second list or second text field in variant 1, look here first.
    selects[1]->Text = "Ангара";
    selects[2]->Text = "";
    const QString wrongRight = RightOf(tutor, *texts[1]);
    const QString emptyRight = RightOf(tutor, *texts[2]);

    const TTutor::TAnswerScreen screen = tutor.CheckTest(controls);
    const QString& page = screen.Html;
    // One radio group, one text field and one list were answered right.
    EXPECT_EQ(tutor.RightCount, 3);
    EXPECT_EQ(screen.Mark, "2"); // part A 1 of 9 gives 2, part B 2 of 7 gives 3: (2 + 3) div 2

    // The picture just before a radio option's place.
    auto pictureAt = [&](const QString& id) {
        // Finds the option's place, steps back to the nearest picture before it and cuts out the
        // path. The 10 is the length of the searched opening: with the picture at 100 and the
        // closing quote at 130, the path starts at 110 and is 20 characters long.
        const qsizetype at = page.indexOf("tdparam" + id + "id");
        const qsizetype img = page.lastIndexOf("<img src=\"", at);
        return page.mid(img + 10, page.indexOf('"', img + 10) - img - 10);
    };
    EXPECT_EQ(pictureAt(rightChosen), o.TrueAnsv);
    EXPECT_EQ(pictureAt(wrongChosen), o.FalseAnsv);
    // The right option gets the right-answer picture although the learner did not choose it.
    EXPECT_EQ(pictureAt(rightOfWrong), o.TrueAnsv);
    int defaults = 0;
    for (const TFormControl& c : controls)
        if (c.kind == Kind::Radio)
            defaults += pictureAt(c.Id) == o.DefAnsv;
    EXPECT_GT(defaults, 0);
    EXPECT_FALSE(page.contains("<input"));

    // The cell must close straight after the mark, so a right answer is not followed by a second
    // one.
    EXPECT_TRUE(page.contains(Mark(o.TrueAnsv, texts[0]->Text.toHtmlEscaped()) + " </td>"));
    EXPECT_TRUE(page.contains(Mark(o.FalseAnsv, "Дунай") + " " +
                              Mark(o.TrueAnsv, ShownAnswer(wrongRight))));
    EXPECT_TRUE(page.contains(Mark(o.FalseAnsv, "(нет ответа)") + " " +
                              Mark(o.TrueAnsv, ShownAnswer(emptyRight))));
    // Right answers are shown as they are typed: no mode prefix, alternatives in words.
    bool alternatives = false;
    for (const TFormControl* c : texts) {
        const QString right = RightOf(tutor, *c);
        // This can fail only for answers that start with "$"; the others pass whatever the page
        // holds.
        EXPECT_FALSE(page.contains(right.toHtmlEscaped()) && right.startsWith('$'))
            << right.toStdString();
        alternatives |= right.startsWith("$1") && right.contains('#');
    }
    // Makes sure the course really has a "$1" answer with alternatives among these fields, or the
    // next checks would prove little.
    EXPECT_TRUE(alternatives);
    EXPECT_TRUE(page.contains(Mark(o.TrueAnsv, "Байкал или озеро Байкал")));
    EXPECT_FALSE(page.contains(QStringLiteral("$1")));
    EXPECT_TRUE(page.contains(Mark(o.TrueAnsv, selects[0]->Need) + "</td>"));
    EXPECT_TRUE(page.contains(Mark(o.FalseAnsv, "Ангара") + "<br>" +
                              Mark(o.TrueAnsv, selects[1]->Need) + "</td>"));
    // A list left alone shows the wrong-answer picture with no text, unlike an empty text field,
    // which gets words in brackets.
    EXPECT_TRUE(page.contains(Mark(o.FalseAnsv, "") + "<br>" + Mark(o.TrueAnsv, selects[2]->Need) +
                              "</td>"));
    EXPECT_EQ(page.count("<select"), 0);
}

// The same material as the build packs it (text and pages scrambled) into interface.dat.
TEST(SampleArchive, TheTutorRunsFromThePackedCourse) {
    const QString archive = COURSE_BINARY_DIR "/bin/interface.dat";
    if (!QFile::exists(archive))
        GTEST_SKIP() << "the sample course is not packed in this build";
    DialogRecorder rec;
    QTemporaryDir programFolder, appData;
    // With an empty program folder, the course can come only from the mounted archive. Both steps
    // precede the tutor, which reads its options from there.
    SetAppDirOverride(hostfs::fromNative(programFolder.path())); // nothing on disk there
    ASSERT_TRUE(MountArchive(hostfs::fromNative(archive)));
    {
        // The inner block destroys the tutor before the archive is closed.
        TTutor tutor;
        tutor.ReadOptions();
        tutor.Journal.SetAppDataOverride(hostfs::fromNative(appData.path()));
        TScriptedRandom random({}, 8);
        tutor.GenerateTest();
        std::vector<TFormControl> controls = ReadFormControls(tutor.TestPage.Text());
        EXPECT_EQ(tutor.CountA, 7);
        EXPECT_EQ(tutor.CountB, 5);
        for (const TControlFill& f : tutor.FillRightAnswers(controls)) {
            controls[size_t(f.Index)].Checked = f.Checked;
            controls[size_t(f.Index)].Text = f.Text;
        }
        const TTutor::TAnswerScreen screen = tutor.CheckTest(controls);
        EXPECT_EQ(screen.Mark, "5");
        EXPECT_TRUE(screen.JournalRow.startsWith("<tr align=\"center\"> <td>12/12</td>"));
        EXPECT_TRUE(tutor.Journal.ShowJournal().contains("<td>12/12</td>"));
    }
    CloseArchive();
    SetAppDirOverride(QString());
    // Checked last, so that messages from closing down count as well.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("\n").toStdString();
}
