// Compiled question templates against the edits made one after another.

#include "archive/gPack.h"
#include "tutor/uQuestion.h"
#include "tutor/uTutor.h"

#include "TutorFixture.h"
#include "support/DialogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

struct TBuilt {
    QString Test, Answer;
    int FieldNo = 0;
    bool operator==(const TBuilt& o) const {
        return Test == o.Test && Answer == o.Answer && FieldNo == o.FieldNo;
    }
};

std::ostream& operator<<(std::ostream& os, const TBuilt& b) {
    return os << "test [" << b.Test.toStdString() << "] answer [" << b.Answer.toStdString()
              << "] ids " << b.FieldNo;
}

TBuilt EditByEdit(const QString& test, const QString& answer, const TQuestionParts& p,
                  const QString& num, int fieldNo) {
    TBuilt b{test, answer, fieldNo};
    FillQuestionByEdits(b.Test, b.Answer, num, p, b.FieldNo);
    return b;
}

// Fills through the compiled templates; `fast` says whether they took the question.
TBuilt Compiled(TQuestionTemplates& templates, const TQuestionParts& p, const QString& num,
                int fieldNo, bool& fast) {
    TBuilt b{"unchanged", "unchanged", fieldNo};
    fast = templates.Fill(p, num, b.FieldNo, b.Test, b.Answer);
    return b;
}

TQuestionParts Parts(const QString& quest, const QStringList& options, bool block) {
    TQuestionParts p;
    p.QuestText = quest;
    p.Options.Texts = options;
    for (int i = 0; i < int(options.size()); ++i) {
        p.Place.push_back(int(options.size()) - 1 - i); // reversed, to see the places move
        if (block)
            p.BlockOrder.push_back(i);
    }
    return p;
}

const char* kTest = "<table><tr><td><num>. <quest> <title1></td></tr>\r\n"
                    "<ans1><tr><td><input type=\"radio\" name=\"q<num>\" id=\"<id1>\" "
                    "need=\"<need1>\"> <answer1></td></tr></ans1>\r\n"
                    "<ans2><tr><td><input type=\"radio\" name=\"q<num>\" id=\"<id2>\" "
                    "need=\"<need2>\"> <answer2></td></tr></ans2>\r\n"
                    "<ANS3><tr><td><input type=\"radio\" name=\"q<num>\" id=\"<id3>\" "
                    "need=\"<need3>\"> <answer3></td></tr></Ans3>\r\n"
                    "<ans2_1><answer2_1> <id1></ans2_1></table>";
const char* kAnswer = "<table><tr><td><num>. <quest> <separ></td></tr>\r\n"
                      "<ans1><td tdparam1><answer1></ans1><ans2><td tdparam2><answer2></ans2>"
                      "<ans3><td tdparam3><answer3></ans3></table>";

} // namespace

// The cases that decide which way a question goes, each built both ways.
TEST(QuestionTemplates, TakeWhatTheEditsWouldGiveAndLeaveTheRestToThem) {
    struct Case {
        const char* name;
        QString test, answer;
        TQuestionParts parts;
        bool fast;
    };
    TQuestionParts titled = Parts("Столица?", {"Москва", "Киев"}, false);
    titled.Options.Title = "Выберите";
    titled.HasRight = true;
    titled.Separ = ",";
    TQuestionParts second = Parts("Q", {"a"}, false);
    second.HasSecond = true;
    second.Second.Texts = {"b", "c"};
    second.Place2 = {1, 0};
    const QString block = "<p><quest></p><ansver><li><input id=\"<id1>\" need=\"<need1>\"> "
                          "<answer1></li></ansver>12345678rest<ansver_place>";
    const QString blockAnswer =
        "<quest><ansver><td tdparam1><answer1></ansver>--------<ansver_place>";
    const Case cases[] = {
        {"numbered options, places cut", kTest, kAnswer, titled, true},
        {"a second block", kTest, kAnswer, second, true},
        {"no options at all", kTest, kAnswer, Parts("", {}, false), true},
        {"an option block", block, blockAnswer, Parts("Q", {"x", "y", "z"}, true), true},
        // Inserted text that holds markers a later edit replaces: the edits see them.
        {"question text with a later marker", kTest, kAnswer,
         Parts("see <answer2> and <need1>", {"a", "b"}, false), false},
        {"option text with markup", kTest, kAnswer, Parts("Q", {"<b>a</b>", "b"}, false), false},
        // A number that completes a marker of the template.
        {"a marker made by the number", "<id<num>> <id3>", "<need<num>>",
         Parts("Q", {"a", "b", "c"}, false), false},
        {"placeholder characters in the template", QString("<quest>") + QChar(0xE001), kAnswer,
         Parts("Q", {"a"}, false), false},
        // The eight characters dropped after a block hold the number.
        {"the number right after a block", "<ansver><answer1></ansver><num>tail<ansver_place>",
         "<ansver><answer1></ansver>", Parts("Q", {"a"}, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuestionTemplates templates(c.test, c.answer);
        bool fast = false;
        const TBuilt got = Compiled(templates, c.parts, "3", 7, fast);
        EXPECT_EQ(fast, c.fast);
        const TBuilt want = EditByEdit(c.test, c.answer, c.parts, "3", 7);
        if (fast) {
            EXPECT_EQ(got, want);
        } else {
            EXPECT_EQ(got, (TBuilt{"unchanged", "unchanged", 7}));
        }
        // A second question of the same shape comes from the program kept for it.
        TQuestionParts again = c.parts;
        again.QuestText = "другой";
        const TBuilt got2 = Compiled(templates, again, "4", 20, fast);
        if (fast) {
            EXPECT_EQ(got2, EditByEdit(c.test, c.answer, again, "4", 20));
        }
    }
    // The edits replace the markers inside the question text as well.
    const TBuilt marked =
        EditByEdit(kTest, kAnswer, Parts("see <answer2> and <need1>", {"a", "b"}, false), "3", 7);
    EXPECT_TRUE(marked.Test.contains("see a and 0")) << marked.Test.toStdString();
}

// Templates and texts made of markers, pieces of markers and markup in random order: every
// question the compiled templates take comes out as the edits make it.
TEST(QuestionTemplates, RandomTemplatesAndTextsComeOutAsTheEditsMakeThem) {
    // Pieces joined at "|": markers in both letter cases, markers cut in two, markup, and
    // letters that fold to ASCII ones (long s, Kelvin sign).
    const QStringList pieces =
        QString("<num>|<quest>|<hrefText>|<hrefSound>|<separ>|<title1>|<title2>|<answer1>|"
                "<answer2>|<answer3>|<ANSWER1>|<id1>|<id2>|<id3>|<need1>|<need2>|"
                "<td tdparam1>|<td tdparam2>|<ans1>|</ans1>|<ans2>|</ans2>|<ANS3>|</ans3>|"
                "<ans4>|</ans4>|<Ans5>|</ANS5>|<ans2_1>|</ans2_1>|<answer2_1>|<answer2_2>|"
                "<ansver>|</ansver>|<ansver_place>|<id_textfield>|inputparam1|<need>|"
                "<input type=\"radio\" name=\"q|\" id=\"|\">|<tr><td>|</td></tr>|<|>|id|<i|d1>|"
                "<an|s2>|<AN|S1>|</a|ns1>|<aſ|<ſ|<\u212a|=|x|12345678|\r\n|<td tdparam|K")
            .split('|');
    const QStringList texts =
        QString("Москва|a||1|22|id|ans|ſ|K|=|<b>|>|<id2>|<need>|tdparam|d1|ns1|swer2").split('|');
    std::mt19937 gen(17);
    const auto pick = [&](const QStringList& l) { return l.at(int(gen() % l.size())); };
    const auto text = [&] { return pick(texts) + (gen() % 2 ? pick(texts) : QString()); };
    int fast = 0, total = 0;
    for (int round = 0; round < 15000; ++round) {
        QString test, answer;
        for (int k = int(gen() % 24); k > 0; --k)
            test += pick(pieces);
        for (int k = int(gen() % 16); k > 0; --k)
            answer += pick(pieces);
        TQuestionTemplates templates(test, answer);
        for (int q = 0; q < 8; ++q) {
            const int n = int(gen() % 5);
            QStringList options;
            for (int i = 0; i < n; ++i)
                options << text();
            TQuestionParts p = Parts(text(), options, templates.BlockMode());
            std::shuffle(p.Place.begin(), p.Place.end(), gen);
            std::shuffle(p.BlockOrder.begin(), p.BlockOrder.end(), gen);
            p.HasTextLink = gen() % 3 == 0;
            p.TextLink = text();
            p.HasRight = gen() % 2;
            p.Separ = gen() % 2 ? QString(",") : text();
            p.Options.Title = gen() % 3 == 0 ? text() : QString();
            p.HasSecond = gen() % 3 == 0;
            if (p.HasSecond) {
                for (int i = int(gen() % 3); i > 0; --i)
                    p.Second.Texts << text();
                for (int i = 0; i < int(p.Second.Texts.size()); ++i)
                    p.Place2.push_back(i);
                std::shuffle(p.Place2.begin(), p.Place2.end(), gen);
                p.Second.Title = gen() % 2 ? text() : QString();
            }
            const QString num = QString::number(gen() % 30);
            const int fieldNo = int(gen() % 40);
            bool taken = false;
            const TBuilt got = Compiled(templates, p, num, fieldNo, taken);
            ++total;
            if (!taken)
                continue;
            ++fast;
            ASSERT_EQ(got, EditByEdit(test, answer, p, num, fieldNo))
                << "templates [" << test.toStdString() << "] [" << answer.toStdString() << "]";
        }
    }
    // The comparison is not empty: many random templates and texts are taken.
    EXPECT_GT(fast, total / 8) << fast << " of " << total;
}

// A whole test built through the compiled templates is the one the edits build: the same
// file with a question whose text holds markers takes the edits for that question only.
TEST(QuestionTemplates, AGeneratedTestMixesBothWaysWithoutASeam) {
    DialogRecorder rec;
    TTempCourse course;
    TScriptedRandom random({}, 5);
    course.Write("t\\header.htm", "<form>");
    course.Write("t\\footer.htm", "</form>");
    course.Write("t\\q.htm", kTest);
    course.Write("t\\rq.htm", kAnswer);
    course.Write("t\\title.htm", "<h2>T</h2>");
    QString xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><LISTDATA template=\"q.htm\" "
                  "rep_body=\"rq.htm\" title=\"title.htm\" rep_title=\"title.htm\"><v>";
    for (int i = 0; i < 6; ++i)
        xml += QString("<q><QUESTBLOCK1><TEXT>%1</TEXT></QUESTBLOCK1><QUESTBLOCK2>"
                       "<text>да%2</text><text>нет</text><text>%3</text></QUESTBLOCK2></q>")
                   .arg(i == 2 ? "&lt;answer1&gt; или &lt;need2&gt;?" : "Вопрос")
                   .arg(i)
                   .arg(i == 4 ? "&lt;i&gt;не знаю&lt;/i&gt;" : "не знаю");
    course.Write("t\\testA1.xml", xml + "</v></LISTDATA>");
    const QString testTemplate = LoadPackText("t\\q.htm"), footer = LoadPackText("t\\footer.htm");

    TKeepData options;
    options.SetLines({"dir_test=t\\", "count_test=6", "file_test=t\\testA1.xml"});
    TTutor tutor;
    tutor.SetOptions(ReadTutorOptions(options, tutor.TestPlan));
    const QString html = tutor.GenerateTest().Html;

    // The same draws, each question built edit by edit.
    TScriptedRandom again({}, 5);
    QDomDocument doc;
    xml += "</v></LISTDATA>";
    ASSERT_TRUE(ParseTestXml(cp1251::encode(xml), doc, nullptr));
    std::vector<QDomElement> groups = ChildElements(doc.documentElement());
    const std::vector<QDomElement> drawn = DrawQuestions(groups, 6);
    TTutor reference;
    reference.SetOptions(ReadTutorOptions(options, reference.TestPlan));
    QString want;
    for (int i = 0; i < int(drawn.size()); ++i) {
        QString t = testTemplate, r;
        ReplaceMarker(t, "<num>", QString::number(i + 1));
        reference.BuildQuestion(drawn[size_t(i)], t, r, 0, 'A');
        want += t + "\r\n";
    }
    // The questions, after the header and the section title.
    EXPECT_EQ(html.mid(html.indexOf("<table>")), want + footer + "\r\n");
    EXPECT_TRUE(html.contains(" или ") && !html.contains("<answer1>") &&
                !html.contains("<need2>") && html.contains("<i>не знаю</i>"))
        << html.toStdString();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("|").toStdString();
}
