/*
 * Checks how a question's XML is poured into a pair of templates, the test page and the answer
 * page, and how whole tests are put together from files. The first half calls BuildQuestion
 * directly on strings: it changes both templates in place, and the ids it hands out must agree
 * between them, because marking later finds the fields by id. The second half writes a small
 * course to disk, sets a plan and runs GenerateTest, which draws questions, numbers them and fills
 * TestPage and AnswerPage. Scripted random numbers make the draws predictable, so the scripts
 * depend on the number and order of draws. The last tests cover reading the XML itself.
 */
#include "tutor/uGeneration.h"
#include "tutor/uTutor.h"

#include "TutorFixture.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The caller supplies doc so that the tree outlives this call; the returned element is part of it.
// These strings carry no declaration, so they rely on windows-1251 being the default.
QDomElement Question(const QString& xml, QDomDocument& doc) {
    QString error;
    EXPECT_TRUE(ParseTestXml(cp1251::encode(xml), doc, &error)) << error.toStdString();
    return doc.documentElement();
}

TTutor MakeTutor() {
    TTutor t;
    TTutorOptions o;
    o.DirTest = "t\\";
    o.ReadLink = "<a href=\"%s\">текст</a>";
    o.SoundLink = "<a snd=\"%s\">звук</a>";
    o.TimerMinutes = 10;
    t.SetOptions(o);
    return t;
}

// Москва comes first and is the option that gets need="1" in the tests below. Tag names differ in
// case on purpose of the data: Title, text and TEXT are all found. With SOUNDFN empty, its place
// in the template stays unfilled.
const char* kThreeOptions = "<q><QUESTBLOCK1><TEXT>Столица России?</TEXT></QUESTBLOCK1>"
                            "<TEXTFN>read1.htm</TEXTFN><SOUNDFN></SOUNDFN>"
                            "<QUESTBLOCK2><Title>Выберите</Title><text>Москва</text>"
                            "<TEXT>Киев</TEXT><text>Минск</text></QUESTBLOCK2></q>";

} // namespace

TEST(BuildQuestion, NumberedOptionsFollowThePermutationAndUnusedPlacesGo) {
    DialogRecorder rec;
    // The permutation of 3 draws 2, 0, 1: option 0 goes to place 2, 1 to 3, 2 to 1.
    TScriptedRandom random({2, 0, 1});
    TTutor tutor = MakeTutor();
    QDomDocument doc;
    const QDomElement q = Question(kThreeOptions, doc);
    QString t = "<quest> <hrefText> <hrefSound> <title1>|"
                "<ans1><input id=\"<id1>\" need=\"<need1>\"><answer1></ans1>|"
                "<ans2><input id=\"<id2>\" need=\"<need2>\"><answer2></ans2>|"
                "<ans3><input id=\"<id3>\" need=\"<need3>\"><answer3></ans3>|"
                "<ANS4>four</ans4>|<ans5>five</ans5>|<ans7>seven</ans7>";
    QString r = "<quest>|<ans1><input><td tdparam1><answer1></td></ans1>|"
                "<ans2><input><td tdparam2><answer2></td></ans2>|"
                "<ans3><input><td tdparam3><answer3></td></ans3>|<ans4>4</ans4>";
    tutor.BuildQuestion(q, t, r, 0, 'A');
    // Ids follow the file order while places follow the permutation: Минск, third in the file,
    // stands in place 1 with id 3. Places 4 and 5 have no option and go, whatever the case of
    // their tags, leaving the bars between them; ans7 is left untouched.
    EXPECT_EQ(t, "Столица России? <a href=\"t\\read1.htm\">текст</a> <hrefSound> Выберите|"
                 "<ans1><input id=\"3\" need=\"0\">Минск</ans1>|"
                 "<ans2><input id=\"1\" need=\"1\">Москва</ans2>|"
                 "<ans3><input id=\"2\" need=\"0\">Киев</ans3>|"
                 "||<ans7>seven</ans7>");
    // The markers carry the same numbers as the ids on the test page, 3, 1, 2; otherwise an answer
    // would be marked in the wrong row.
    EXPECT_EQ(r, "Столица России?|<ans1><input><td tdparam3id>Минск</td></ans1>|"
                 "<ans2><input><td tdparam1id>Москва</td></ans2>|"
                 "<ans3><input><td tdparam2id>Киев</td></ans3>|");
    EXPECT_EQ(tutor.FieldNo, 3);
    EXPECT_TRUE(rec.texts().isEmpty());
}

// The three rows use the same script, which would give Минск, Москва, Киев. Type 5 in the plan
// entry, or a RIGHTANSWER in the question, keeps the order of the file instead.
TEST(BuildQuestion, RightAnswerOrTypeFiveKeepFileOrderOtherwiseShuffled) {
    struct Case {
        const char* name;
        const char* extra; // more children of the question
        int type;
        const char* want;
    };
    const Case cases[] = {
        {"shuffled", "", 0, "Минск|Москва|Киев"},
        {"type 5", "", 5, "Москва|Киев|Минск"},
        {"right answer", "<RIGHTANSWER>Москва</RIGHTANSWER>", 0, "Москва|Киев|Минск"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedRandom random({2, 0, 1}); // the permutation, when one is drawn
        TTutor tutor = MakeTutor();
        tutor.TestPlan.Add(1);
        tutor.TestPlan.SetType(0, c.type);
        QDomDocument doc;
        QString xml = kThreeOptions;
        // Four characters from the end is just before the closing q tag, so the extra child lands
        // inside the question.
        xml.insert(xml.size() - 4, QString::fromUtf8(c.extra));
        QString t = "<answer1>|<answer2>|<answer3>", r = "<quest>";
        tutor.BuildQuestion(Question(xml, doc), t, r, 0, 'A');
        EXPECT_EQ(t, QString::fromUtf8(c.want));
    }
}

// Here one ansver block serves as the pattern for all options: it is cut out together with the
// eight characters after it ("12345678", "ABCDEFGH"), and its filled copies go to ansver_place.
// Ids are given in the shown order, so Киев gets 1, but need="1" moves with Москва to id 2.
TEST(BuildQuestion, OptionBlockDropsEightCharactersAndKeepsTheRightOptionsNeed) {
    TTutor tutor = MakeTutor();
    tutor.TestPlan.Add(1);
    tutor.TestPlan.SetType(0, 5); // file order: no permutation is drawn
    // 51 swaps: the first exchanges positions 0 and 1, the others swap a place with itself.
    std::deque<int> script{0, 0, 1};
    for (int i = 0; i < 100; ++i)
        script.push_back(2);
    // The script holds 103 numbers: one draw before the swaps, then two for each of the 51. The
    // check at the end that it is empty fails if BuildQuestion draws less.
    TScriptedRandom random(script);
    QDomDocument doc;
    const QDomElement q = Question(kThreeOptions, doc);
    QString t = "<num>.<ansver><p><input id=\"<id1>\" need=\"<need1>\"><answer1></p></ansver>"
                "12345678tail<ansver_place>";
    QString r = "<ansver><input><td tdparam1><answer1></ansver>ABCDEFGH<ansver_place>";
    tutor.BuildQuestion(q, t, r, 0, 'A');
    EXPECT_EQ(t, "<num>.tail\r\n<p><input id=\"1\" need=\"0\">Киев</p>"
                 "\r\n<p><input id=\"2\" need=\"1\">Москва</p>"
                 "\r\n<p><input id=\"3\" need=\"0\">Минск</p>");
    EXPECT_EQ(r, "\r\n<input><td tdparam1id>Киев\r\n<input><td tdparam2id>Москва"
                 "\r\n<input><td tdparam3id>Минск");
    EXPECT_TRUE(random.Script.empty());
}

// QUESTBLOCK3 fills the answer2 places in file order, and the right choice, Волга from
// QUESTBLOCK2, goes into need. Place ans2_4 and the whole ans2 element have nothing to hold and
// go. Id 1 alone is written, yet FieldNo ends at 4, matching one option plus three.
TEST(BuildQuestion, SecondBlockInFileOrderWhenTitled) {
    TScriptedRandom random;
    TTutor tutor = MakeTutor();
    QDomDocument doc;
    const QDomElement q = Question(
        "<q><QUESTBLOCK1><TEXT>Река</TEXT></QUESTBLOCK1>"
        "<QUESTBLOCK2><text>Волга</text></QUESTBLOCK2>"
        "<QUESTBLOCK3><title>Реки</title><text>Лена</text><text>Волга</text><text>Обь</text>"
        "</QUESTBLOCK3></q>",
        doc);
    QString t = "<title2>: <select id=\"<id1>\" need=\"<answer1>\">"
                "<ans2_1><option><answer2_1></ans2_1><ans2_2><option><answer2_2></ans2_2>"
                "<ans2_3><option><answer2_3></ans2_3><ans2_4><option><answer2_4></ans2_4>"
                "</select> <ans2>x</ans2>";
    QString r = "<select ID=\"<id1>\"><option><answer1></select>";
    tutor.BuildQuestion(q, t, r, 0, 'B');
    EXPECT_EQ(t, "Реки: <select id=\"1\" need=\"Волга\">"
                 "<ans2_1><option>Лена</ans2_1><ans2_2><option>Волга</ans2_2>"
                 "<ans2_3><option>Обь</ans2_3></select> ");
    EXPECT_EQ(r, "<select ID=\"1\"><option>Волга</select>");
    EXPECT_EQ(tutor.FieldNo, 4);
}

TEST(BuildQuestion, TextFieldsAndTheirRightAnswers) {
    TScriptedRandom random;
    struct Case {
        const char* name;
        const char* xml;
        QString t, r, wantT, wantR;
        QStringList ids, answers;
    };
    const QString tField = "<quest> <input type=\"text\" id=\"<id_textfield>\" testtype=\"B\">";
    const QString rField = "<input type=\"text\" inputparam1 size=10> <rans>(<rightanswer>)</rans> "
                           "<input value=\"<need>\"> sep=<separ> <ans2_1>x</ans2_1>";
    // In the first row the field gets id 1 on both pages. The shown answer loses its "$1", but the
    // value of the second input keeps it, since judging needs the mode; that input also gets the
    // same id. Without a right answer the rans element goes, leaving the two blanks around it, and
    // no id is added to the second input. In the last row the id already present keeps inputparam1
    // from being replaced.
    const std::vector<Case> cases = {
        {"right answer from the file",
         "<q><QUESTBLOCK1><TEXT>Притоки Волги</TEXT></QUESTBLOCK1><QUESTBLOCK2/>"
         "<RIGHTANSWER separ=\";\">$1Ока;Кама</RIGHTANSWER></q>",
         tField,
         rField,
         "Притоки Волги <input type=\"text\" id=\"1\" testtype=\"B\">",
         "<input type=\"text\" id=\"1\" size=10> <rans>(Ока;Кама)</rans> "
         "<input value=\"$1Ока;Кама\" id=\"1\" testtype=\"B\"> sep=; ",
         {"1"},
         {"$1Ока;Кама"}},
        {"no right answer: its place goes",
         "<q><QUESTBLOCK1><TEXT>Q</TEXT></QUESTBLOCK1><QUESTBLOCK2/></q>",
         tField,
         rField,
         "Q <input type=\"text\" id=\"1\" testtype=\"B\">",
         "<input type=\"text\" id=\"1\" size=10>  <input value=\"\"> sep=<separ> ",
         {},
         {}},
        {"numbered from the answer template alone",
         "<q><QUESTBLOCK1><TEXT>Q</TEXT></QUESTBLOCK1><QUESTBLOCK2/></q>",
         "<quest>",
         "<input inputparam1>",
         "Q",
         "<input id=\"1\">",
         {},
         {}},
        {"an explicit id on the answer page is not renumbered",
         "<q><QUESTBLOCK1><TEXT>Q</TEXT></QUESTBLOCK1><QUESTBLOCK2/></q>",
         "<quest>",
         "<input inputparam1 id=\"x\">",
         "Q",
         "<input inputparam1 id=\"x\">",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTutor tutor = MakeTutor();
        QDomDocument doc;
        const QDomElement q = Question(QString::fromUtf8(c.xml), doc);
        QString t = c.t, r = c.r;
        tutor.BuildQuestion(q, t, r, 0, 'B');
        EXPECT_EQ(t, c.wantT);
        EXPECT_EQ(r, c.wantR);
        // The two lists run parallel and keep the answer with its prefix. A field without a right
        // answer is not entered, although it used up a number.
        EXPECT_EQ(tutor.FieldIds, c.ids);
        EXPECT_EQ(tutor.FieldAnswers, c.answers);
    }
}

TEST(BuildQuestion, MissingBlocksAreReportedAndKeepWhatWasFilled) {
    DialogRecorder rec;
    TScriptedRandom random;
    TTutor tutor = MakeTutor();
    QDomDocument doc1, doc2;
    QString t = "<quest><ansver>o</ansver>12345678<answer1>", r = "<quest>";
    tutor.BuildQuestion(Question("<q><QUESTBLOCK2><text>a</text></QUESTBLOCK2></q>", doc1), t, r, 0,
                        'A');
    // The option block and its eight characters are already gone although nothing was filled: the
    // cut comes before the search for QUESTBLOCK1.
    EXPECT_EQ(t, "<quest><answer1>");
    t = "<quest><answer1>";
    tutor.BuildQuestion(Question("<q><QUESTBLOCK1><TEXT>Q</TEXT></QUESTBLOCK1></q>", doc2), t, r, 0,
                        'A');
    EXPECT_EQ(t, "Q<answer1>");
    EXPECT_EQ(rec.texts(),
              (QStringList{"Не найдена нода QUESTBLOCK1", "Не найдена нода QUESTBLOCK2"}));
}

// --- whole tests from files -------------------------------------------------------------

namespace {

// The attributes name the files for the titles and templates; tag picks the title pair, so a page
// shows which file a section came from.
QString QuestionsXml(const QString& tag, const QStringList& groups) {
    QString xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                  "<LISTDATA title=\"title_" +
                  tag +
                  ".htm\" template=\"q.htm\" "
                  "rep_title=\"rtitle_" +
                  tag + ".htm\" rep_body=\"rq.htm\">";
    for (const QString& g : groups)
        xml += g;
    return xml + "</LISTDATA>";
}

// The empty QUESTBLOCK2 is needed, since a question without one raises a dialog. Texts go in
// unescaped and must hold no markup.
QString Group(const QString& name, const QStringList& texts) {
    QString g = "<" + name + ">";
    for (const QString& t : texts)
        g += "<v><QUESTBLOCK1><TEXT>" + t + "</TEXT></QUESTBLOCK1><QUESTBLOCK2/></v>";
    return g + "</" + name + ">";
}

class GenerateFixture : public ::testing::Test {
protected:
    // The question templates print just number and text, so a piece such as "Q1:а2" shows both the
    // draw and the numbering. testA1 has two groups, the other two good files one; bad.xml leaves
    // its v element open.
    void SetUp() override {
        course.Write("t\\header.htm", "<html>");
        course.Write("t\\footer.htm", "</html>");
        course.Write("t\\q.htm", "Q<num>:<quest>");
        course.Write("t\\rq.htm", "R<num>:<quest>");
        for (const char* tag : {"a", "b", "c"}) {
            course.Write(QString("t\\title_%1.htm").arg(tag), QString("Раздел %1").arg(tag));
            course.Write(QString("t\\rtitle_%1.htm").arg(tag), QString("Ответы %1").arg(tag));
        }
        course.Write("t\\testA1.xml", QuestionsXml("a", {Group("variant1", {"а1", "а2", "а3"}),
                                                         Group("Variant2", {"а4", "а5"})}));
        course.Write("t\\testB1.xml", QuestionsXml("b", {Group("variant1", {"б1", "б2"})}));
        course.Write("t\\testA2.xml", QuestionsXml("c", {Group("variant1", {"в1", "в2"})}));
        course.Write("t\\bad.xml", "<LISTDATA><v></LISTDATA>");
        tutor = MakeTutor();
    }
    // Replaces the plan alone; the options from MakeTutor stay. Values divided by ";" belong to
    // the file at the same position.
    void Plan(const QStringList& lines) {
        TKeepData d;
        d.SetLines(lines);
        TArrayInt plan;
        ReadTutorOptions(d, plan);
        tutor.TestPlan = plan;
    }
    // The pieces of a page without their line ends.
    static QStringList Pieces(const TArrayStr& page) {
        QStringList out;
        for (int i = 0; i < page.Count(); ++i)
            out << page.Get(i).trimmed();
        return out;
    }
    TTempCourse course;
    TTutor tutor;
};

} // namespace

TEST_F(GenerateFixture, NumberingRunsAcrossFilesByTheFifthLetter) {
    DialogRecorder rec;
    // Each draw picks the group (one here) and then an undrawn question by position.
    TScriptedRandom random({0, 1, 0, 0, 0, 1, 0, 0, 0, 0});
    Plan({"count_test=2;2;1", "file_test=t\\testA1.xml;t\\testB1.xml;t\\testA2.xml",
          "need_title=1;0;1"});
    course.Write("t\\testA1.xml", QuestionsXml("a", {Group("variant1", {"а1", "а2", "а3"})}));
    // The draws come in pairs: (0,1) takes а2, then (0,0) takes а1, the first one left. In testB1
    // the same pairs give б2 and б1, and the last pair gives в1. Parts A and B count separately,
    // so testA2 goes on with Q3. A need_title of 0 drops the title of testB1 from the test page
    // but not from the answer page.
    const TTutor::TTestScreen screen = tutor.GenerateTest();
    EXPECT_EQ(Pieces(tutor.TestPage), (QStringList{"<html>", "Раздел a", "Q1:а2", "Q2:а1", "Q1:б2",
                                                   "Q2:б1", "Раздел c", "Q3:в1", "</html>"}));
    EXPECT_EQ(Pieces(tutor.AnswerPage),
              (QStringList{"<html>", "Ответы a", "R1:а2", "R2:а1", "Ответы b", "R1:б2", "R2:б1",
                           "Ответы c", "R3:в1", "</html>"}));
    EXPECT_EQ(tutor.CountA, 3);
    EXPECT_EQ(tutor.CountB, 2);
    EXPECT_EQ(screen.Html, tutor.TestPage.Text());
    EXPECT_EQ(screen.BaseFolder, AppDir() + "t\\");
    EXPECT_EQ(screen.TimerText, "00:10:00");
    EXPECT_TRUE(tutor.InTest);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join("|").toStdString();
}

// Bounds count from 1 and include both ends; 0 leaves a side open. A start past the last question
// (5 of 3) falls back to the first, an end past it (9) is cut, and a start after the end gives no
// questions.
TEST_F(GenerateFixture, FirstAndLastWindowOfAPlanEntry) {
    struct Case {
        const char* from;
        const char* to;
        QStringList questions;
    };
    const Case cases[] = {
        {"2", "0", {"Q1:а2", "Q2:а3"}},
        {"5", "0", {"Q1:а1", "Q2:а2", "Q3:а3"}},
        {"0", "2", {"Q1:а1", "Q2:а2"}},
        {"2", "9", {"Q1:а2", "Q2:а3"}},
        {"3", "2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        // Always the first undrawn question: а1, а2, а3 in order.
        TScriptedRandom random({0, 0, 0, 0, 0, 0});
        Plan({"count_test=3", "file_test=t\\testA1.xml", QString("from_test=") + c.from,
              QString("to_test=") + c.to});
        // The setup's testA1 has two groups, which would make the group draw matter; a single
        // group leaves just the choice of question.
        course.Write("t\\testA1.xml", QuestionsXml("a", {Group("variant1", {"а1", "а2", "а3"})}));
        tutor.GenerateTest();
        // Drops the header and the title, then the footer. The title is written even for the empty
        // window 3..2; without it the list would be empty here and removeLast needs an element.
        QStringList got = Pieces(tutor.TestPage).mid(2);
        got.removeLast();
        EXPECT_EQ(got, c.questions);
    }
}

TEST_F(GenerateFixture, FixedVariantTakesTheWholeGroupOnce) {
    Plan({"count_test=1;1", "file_test=t\\testA1.xml;t\\testB1.xml"});
    // A fixed variant ignores count_test: one question is asked for, but both of Variant2 come.
    // The mode holds for one generation and is then switched off. A file without the variant adds
    // neither title nor questions.
    tutor.VariantMode = true;
    tutor.VariantNo = 2;
    tutor.GenerateTest();
    // Variant2 of testA1 in document order; testB1 has no such variant.
    EXPECT_EQ(Pieces(tutor.TestPage),
              (QStringList{"<html>", "Раздел a", "Q1:а4", "Q2:а5", "</html>"}));
    EXPECT_FALSE(tutor.VariantMode);
    EXPECT_EQ(tutor.CountA, 2);
    EXPECT_EQ(tutor.CountB, 0);
}

TEST_F(GenerateFixture, UsedUpGroupsDrawFromTheRestAndGenerationEnds) {
    TScriptedRandom random({}, 5);
    // Nine questions are asked for and five exist, so the draw must end on its own. The order is
    // not checked, which is why the texts are sorted; the numbers must still run from 1 without
    // gaps.
    Plan({"count_test=9", "file_test=t\\testA1.xml"});
    tutor.GenerateTest();
    QStringList got = Pieces(tutor.TestPage).mid(2);
    got.removeLast();
    QStringList texts;
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i].startsWith(QString("Q%1:").arg(i + 1))) << got[i].toStdString();
        texts << got[i].section(':', 1);
    }
    texts.sort();
    // Every question once, then the draw stops.
    EXPECT_EQ(texts, (QStringList{"а1", "а2", "а3", "а4", "а5"}));
}

TEST_F(GenerateFixture, MissingAndMalformedFilesAreSkipped) {
    DialogRecorder rec;
    // Two numbers suffice for the one question of testB1, as the skipped files draw none. They add
    // no title either, and the numbering of part B starts at 1.
    TScriptedRandom random({0, 0});
    Plan({"count_test=1;1;1", "file_test=t\\nothere.xml;t\\bad.xml;t\\testB1.xml"});
    tutor.GenerateTest();
    EXPECT_EQ(Pieces(tutor.TestPage), (QStringList{"<html>", "Раздел b", "Q1:б1", "</html>"}));
    ASSERT_EQ(rec.texts().size(), 2);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не найден файл")) << rec.texts()[0].toStdString();
    EXPECT_TRUE(rec.texts()[1].startsWith("Ошибка в тестовом файле\r\nt\\bad.xml"))
        << rec.texts()[1].toStdString();
}

TEST(TestXml, EncodingsAndExternalEntities) {
    QDomDocument doc;
    QString error;
    // Windows-1251 by declaration or by default; UTF-8 by declaration, mark or its bytes,
    // also against a windows-1251 declaration an editor kept when it re-saved the file.
    const QString cp = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>Ёж</a>";
    // In windows-1251 "Ёж" is the bytes A8 E6, which are not valid UTF-8, so the bytes alone can
    // tell the encodings apart even when the declaration says otherwise.
    for (const QByteArray& bytes :
         {cp1251::encode(cp), cp1251::encode(QString("<a>Ёж</a>")),
          QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ёж</a>").toUtf8(),
          "\xEF\xBB\xBF" + QString("<a>Ёж</a>").toUtf8(), QString("<a>Ёж</a>").toUtf8(),
          cp.toUtf8(), "\xEF\xBB\xBF" + cp.toUtf8()}) {
        ASSERT_TRUE(ParseTestXml(bytes, doc, &error)) << bytes.toStdString();
        EXPECT_EQ(doc.documentElement().text(), "Ёж") << bytes.toStdString();
    }
    // An external entity gives nothing.
    TTempCourse course;
    course.Write("secret.txt", "SECRET");
    const QString xml = "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + course.Native("secret.txt") +
                        "\">]><a>x&e;y</a>";
    // Refusing the document and dropping the entity both pass; what must not happen is the file's
    // text turning up in the element.
    if (ParseTestXml(cp1251::encode(xml), doc, &error)) {
        EXPECT_FALSE(doc.documentElement().text().contains("SECRET"));
    }
    EXPECT_FALSE(ParseTestXml("<a><b></a>", doc, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TestXml, NestingPastTheLimitIsRefusedWhileReading) {
    const auto Nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
    };
    QDomDocument doc;
    QString error;
    ASSERT_TRUE(ParseTestXml(Nested(256), doc, &error)) << error.toStdString();
    EXPECT_EQ(doc.documentElement().text(), "x");
    // Refused at the first element too deep, whatever follows it (here, nothing closes).
    for (const QByteArray& deep : {Nested(257), QByteArray("<a>").repeated(300)}) {
        // Cleared so that the message of an earlier pass cannot satisfy the checks.
        error.clear();
        EXPECT_FALSE(ParseTestXml(deep, doc, &error));
        EXPECT_TRUE(error.contains("256")) << error.toStdString();
        // Each opening tag has three characters, so the 257th ends at 257 * 3 = 771. The same
        // position for both inputs shows that reading stops there.
        EXPECT_TRUE(error.contains("(строка 1, позиция 771)")) << error.toStdString();
    }

    // 200,000 levels (1.4 MB) would keep the document builder busy for minutes.
    TTempCourse course;
    course.WriteBytes("t\\deep.xml", Nested(200000));
    DialogRecorder rec;
    // LoadTestFile reports through a dialog instead of an error string: the heading, the path,
    // then the parser's reason, on separate lines.
    EXPECT_FALSE(LoadTestFile("t\\deep.xml", doc));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Ошибка в тестовом файле\r\nt\\deep.xml\r\n"))
        << rec.texts()[0].toStdString();
}
