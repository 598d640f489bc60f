/*
 * Pins down how a typed answer is compared with the right one, and how a submitted form becomes a
 * marked page, a count and a mark. The string rules come first: CheckAnswer judges one answer, and
 * what LearnerAnswer types must pass it. Small builders then make form controls that go with a
 * page to CheckAnswers, whose result must equal that of CheckAnswersSequential. FillRightAnswers
 * closes the circle: its states are written back into the controls and judged again.
 */
#include "tutor/uChecking.h"

#include "TutorFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using Kind = TFormControl::Kind;

// With "$1" the learner may give parts of one "#" alternative, cut at the separator, or at ","
// when that is empty or blank. Order is free and a subset is enough, so "c,a" passes for
// "$1a,b,c", while "a,d" fails on "d". Case, blanks and quotes around a part do not matter.
TEST(CheckAnswer, Examples) {
    struct Case {
        const char* right;
        const char* given;
        const char* separ;
        bool ok;
    };
    // Without a prefix "#" divides parts that are wanted together. For "a#b#c" two parts are too
    // few, yet "a#a#a" passes: there are three, and each is among the right ones; repeats are not
    // noticed.
    const Case cases[] = {
        {"Москва", " москва ", "", true},
        {"МОСКВА", "москва", "", true}, // Cyrillic folds
        {"1 2 3", "123", "", true},
        {"Москва", "", "", false},
        {"Москва", "   ", "", false},
        {"$1a,b,c", "c,a", "", true},
        {"$1a,b,c", "a,d", "", false},
        {"$1a,b,c", "«a»", "", true},
        {"$1a,b,c", "\"A\", ,b", "", true},
        {"$1a,b,c", ",,", "", false}, // no parts
        {"$1x,y#z", "z", "", true},
        {"$1x,y#z", "x,z", "", false},
        {"$1#x", "x", "", true}, // an empty alternative accepts nothing, the next does
        {"$1a;b", "b", ";", true},
        {"$1a;b", "b", " ", false}, // a blank separator falls back to ","
        {"a#b#c", "c#b#a", "", true},
        {"a#b#c", "a#b", "", false},
        {"a#b#c", "a#a#a", "", true},
        {"a#b#c", "a#b#c#x", "", true}, // only the first three given parts count
        {"a#b", "ab", "", false},
        {"$2a#b", "B#A", "", true},
        {"$2abc", "anything", "", true}, // no right parts: any answer
        {"$2\ta#b", "a#b", "", true},    // blanks after the mode prefix lie around the answer
        {"$2\r\nx#y", "y#x", "", true},
        {"$1\ta,b", "b", "", true},
        {"$0\tx#y", "y#x", "", true}, // "$0" is stripped too, and what follows trimmed
        {"$3xyz", "xyz", "", false},
        {"$xyz", "$xyz", "", true}, // "$" and a non-digit: compared as written
        {"$1", "$1", "", true},     // too short for a mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.right) + " / " + c.given);
        EXPECT_EQ(CheckAnswer(QString::fromUtf8(c.right), QString::fromUtf8(c.given),
                              QString::fromUtf8(c.separ)),
                  c.ok);
    }
}

// LearnerAnswer and CheckAnswer read the same notation, so a change to the parsing in one must be
// matched in the other. The list includes prefixes followed by a tab or line end, and empty
// alternatives.
TEST(CheckAnswer, TheFilledInAnswerIsAlwaysJudgedRight) {
    const char* rights[] = {"Москва", " 1 2 3 ",   "$1а,б,в",    "$1x,y#z",       "$1#x,y",
                            "$2a#b",  "a#b#c",     "$2abc",      "$ 1 дуб, клён", "«Нева»",
                            "$2\tя#", "$2\r\nx#y", "$1\n\tx,y#z"};
    for (const char* r : rights) {
        const QString right = QString::fromUtf8(r);
        SCOPED_TRACE(r);
        EXPECT_TRUE(CheckAnswer(right, LearnerAnswer(right), ""))
            << LearnerAnswer(right).toStdString();
    }
    // The prefix is cut, and with "$1" the first alternative that has parts is typed, so "$1x,y#z"
    // gives "x,y". With "$2" the whole "a#b" stays.
    EXPECT_EQ(LearnerAnswer("$1а,б,в"), "а,б,в");
    EXPECT_EQ(LearnerAnswer("$1x,y#z"), "x,y");
    EXPECT_EQ(LearnerAnswer("$2a#b"), "a#b");
    // An alternative of separators only has no part: the next one is typed.
    EXPECT_EQ(LearnerAnswer("$1,#a"), "a");
    EXPECT_EQ(LearnerAnswer("$1;;#b;c", ";"), "b;c");
    EXPECT_TRUE(CheckAnswer("$1,#a", LearnerAnswer("$1,#a"), ""));
    // A separator is cut as written, the answers in lower case: "V" cuts nothing of "$1V#",
    // whose one part is "v".
    EXPECT_TRUE(CheckAnswer("$1V#", LearnerAnswer("$1V#", "V"), "V"));
    EXPECT_EQ(LearnerAnswer("$1V#", "V"), "V");
}

TEST(Marks, PartMarksAndTestMark) {
    // The arguments are right answers and questions. Of four questions, 0, 1, 2 and 3 right (0,
    // 25, 50 and 75 percent) give 2, 3, 4 and 5. Five of four is 125 percent and gets the lowest
    // mark.
    EXPECT_EQ(MarkFor(3, 4), "5");
    EXPECT_EQ(MarkFor(1, 4), "3");
    EXPECT_EQ(MarkFor(0, 4), "2");
    EXPECT_EQ(MarkFor(2, 4), "4");
    EXPECT_EQ(MarkFor(4, 4), "5");
    EXPECT_EQ(MarkFor(5, 4), "2"); // over 100
    EXPECT_EQ(MarkFor(0, 0), "");  // a part without questions has no mark
    // Two part marks are averaged and rounded down: 5 and 2 make 3.5, so 3. An empty mark is left
    // out of the average, whereas "x" stays in as 2, and (2 + 4) / 2 is 3.
    EXPECT_EQ(TestMark("5", "2", 0, 0), "3");
    EXPECT_EQ(TestMark("3", "4", 0, 0), "3");
    EXPECT_EQ(TestMark("5", "", 0, 0), "5"); // only part A questions: part A's mark
    EXPECT_EQ(TestMark("", "4", 0, 0), "4");
    // With both part marks empty the two counts decide, as in MarkFor. But 0 of 0 gives "2" here,
    // where MarkFor gives an empty string.
    EXPECT_EQ(TestMark("", "", 3, 4), "5"); // no part letters: all answers count
    EXPECT_EQ(TestMark("", "", 0, 0), "2");
    EXPECT_EQ(TestMark("x", "4", 0, 0), "3"); // not a number counts as 2
    // Marks written as huge numbers add without overflow.
    EXPECT_EQ(TestMark("2147483647", "2147483647", 0, 0), "2147483647");
}

namespace {

TCheckOptions Opts() {
    TCheckOptions o;
    o.TrueAnsv = "T.gif";
    o.FalseAnsv = "F.gif";
    o.DefAnsv = "D.gif";
    o.AnsverTemplate = "img src=\"%s\"> %s";
    o.DefTextAnsver = "<i>нет ответа</i>";
    return o;
}

// Need tells whether this option is the right one ("1" or "true"); whether it was chosen is in
// Checked. An empty type counts as part A.
TFormControl Radio(const char* id, bool checked, const char* need, const char* type = "") {
    TFormControl c;
    c.kind = Kind::Radio;
    c.Id = id;
    c.Checked = checked;
    c.Need = need;
    c.TestType = type;
    return c;
}
TFormControl Select(const char* id, const QString& text, const QString& need) {
    TFormControl c;
    c.kind = Kind::Select;
    c.Id = id;
    c.Text = text;
    c.Need = need;
    c.TestType = "B";
    return c;
}
TFormControl Text(const char* id, const QString& text, const QString& need = {},
                  const char* separ = "") {
    TFormControl c;
    c.kind = Kind::Text;
    c.Id = id;
    c.Text = text;
    c.Need = need;
    c.Separ = separ;
    c.TestType = "B";
    return c;
}

// The button has no id. The cell after it carries the marker, "tdparam", the control's Id and
// "id", so marking must find the input that stands before the marker.
const QString kRadios =
    "<tr><td><input type=\"radio\" disabled></td><td tdparam1id>Москва</td></tr>\r\n"
    "<tr><td><input type=\"radio\" disabled></td><td tdparam2id>Киев</td></tr>\r\n"
    "<tr><td><input type=\"radio\" disabled></td><td tdparam3id>Минск</td></tr>\r\n";

} // namespace

TEST(CheckAnswers, RadioButtonsBecomeMarkPictures) {
    const std::vector<TFormControl> controls = {Radio("1", false, "1"), Radio("2", true, "0"),
                                                Radio("3", false, "0")};
    // Option 1 is right and gets the right picture although it was not chosen; option 2 is chosen
    // and wrong; option 3 is neither and gets the default picture.
    TCheckResult r = CheckAnswers(controls, kRadios, {}, {}, Opts());
    EXPECT_EQ(r.Page, "<tr><td><img src=\"T.gif\"></td><td tdparam1id>Москва</td></tr>\r\n"
                      "<tr><td><img src=\"F.gif\"></td><td tdparam2id>Киев</td></tr>\r\n"
                      "<tr><td><img src=\"D.gif\"></td><td tdparam3id>Минск</td></tr>\r\n");
    EXPECT_EQ(r.RightCount, 0); // the right option was not chosen
    r = CheckAnswers({Radio("1", true, "true"), Radio("2", false, "0")}, kRadios, {}, {}, Opts());
    EXPECT_EQ(r.RightCount, 1);
    EXPECT_EQ(r.RightA, 1);
    r = CheckAnswers({Radio("1", true, "1", "B")}, kRadios, {}, {}, Opts());
    EXPECT_EQ(r.RightB, 1);
    EXPECT_EQ(r.RightA, 0);
}

TEST(CheckAnswers, DropDownListsAndTextFields) {
    // Field 5 has two inputs with one id: the learner's, then one holding the right answer in its
    // value. Field 6 has a single input, so its right answer is added after a line break when the
    // learner was wrong.
    const QString page = "<p><select ID=\"4\" disabled><option>Волга</option></select></p>\r\n"
                         "<p><input type=\"text\" id=\"5\" size=\"20\"> "
                         "<input type=\"text\" value=\"волга\" id=\"5\" testtype=\"B\"></p>\r\n"
                         "<p><input type=\"text\" id=\"6\"></p>\r\n";
    struct Case {
        const char* name;
        std::vector<TFormControl> controls;
        QString page;
        int right;
    };
    // When field 5 is right, its second input vanishes but the blank before it stays, hence the
    // trailing space after "Волга". When it is wrong, that input becomes the right picture and
    // "волга". Typed text is escaped, and an empty text field shows DefTextAnsver, while an empty
    // list shows no text.
    const std::vector<Case> cases = {
        {"all right",
         {Select("4", "Волга", "Волга"), Text("5", "Волга"), Text("6", "a, b")},
         "<p><img src=\"T.gif\"> Волга</p>\r\n"
         "<p><img src=\"T.gif\"> Волга </p>\r\n"
         "<p><img src=\"T.gif\"> a, b</p>\r\n",
         3},
        {"all wrong",
         {Select("4", "Лена", "Волга"), Text("5", "Ока<"), Text("6", "c")},
         "<p><img src=\"F.gif\"> Лена<br><img src=\"T.gif\"> Волга</p>\r\n"
         "<p><img src=\"F.gif\"> Ока&lt; <img src=\"T.gif\"> волга</p>\r\n"
         "<p><img src=\"F.gif\"> c<br><img src=\"T.gif\"> a,b</p>\r\n",
         0},
        {"unanswered",
         {Select("4", "", "Волга"), Text("5", ""), Text("6", "")},
         "<p><img src=\"F.gif\"> <br><img src=\"T.gif\"> Волга</p>\r\n"
         "<p><img src=\"F.gif\"> <i>нет ответа</i> <img src=\"T.gif\"> волга</p>\r\n"
         "<p><img src=\"F.gif\"> <i>нет ответа</i><br><img src=\"T.gif\"> a,b</p>\r\n",
         0},
    };
    // Field 5 is judged against its need attribute; field 6 against the test file's answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TFormControl> controls = c.controls;
        // Field 5 must stay at position 1 in every row, since its Need is set by index.
        controls[1].Need = "волга";
        const TCheckResult r = CheckAnswers(controls, page, {"6"}, {"$1a,b"}, Opts());
        EXPECT_EQ(r.Page, c.page);
        EXPECT_EQ(r.RightCount, c.right);
        EXPECT_EQ(r.RightB, c.right);
        const TCheckResult s = CheckAnswersSequential(controls, page, {"6"}, {"$1a,b"}, Opts());
        EXPECT_EQ(s.Page, c.page);
    }
}

// Counting does not depend on finding a place in the page: three controls are right, and the
// default-made fourth adds nothing.
TEST(CheckAnswers, MissingMarkersStillCount) {
    const TCheckResult r = CheckAnswers(
        {Radio("9", true, "1"), Select("8", "a", "a"), Text("7", "x", "x"), TFormControl{}},
        "<p>nothing to mark</p>", {}, {}, Opts());
    EXPECT_EQ(r.Page, "<p>nothing to mark</p>");
    EXPECT_EQ(r.RightCount, 3);
}

// The one-pass marking must give exactly what editing the page control by control gives,
// also where templates make the edits run into each other.
TEST(CheckAnswers, OnePassEqualsSequentialEditing) {
    std::mt19937 gen(7);
    auto pick = [&](int n) { return int(gen() % unsigned(n)); };
    for (int round = 0; round < 300; ++round) {
        QString page;
        std::vector<TFormControl> controls;
        const int blocks = 1 + pick(12);
        for (int b = 0; b < blocks; ++b) {
            // Blocks and controls both draw ids from 1 to 15, so a page can repeat an id, several
            // controls can share one, and others find no marker: the cases where edits overlap or
            // miss.
            const QString id = QString::number(1 + pick(15));
            switch (pick(6)) {
            case 0:
                page += "<td><input type=\"radio\"></td><td tdparam" + id + "id>x</td>";
                break;
            case 1: // a marker without its own input
                page += "<td tdparam" + id + "id>y</td>";
                break;
            case 2:
                page += "<select ID=\"" + id + "\"><option>a</option></select>";
                break;
            case 3:
                page += "<input type=\"text\" id=\"" + id + "\">";
                break;
            case 4:
                page += "<input id=\"" + id + "\"><input value=\"r\" id=\"" + id + "\">";
                break;
            default:
                page += "<p>text &lt;input</p>";
                break;
            }
            page += "\r\n";
        }
        const int n = pick(10);
        for (int i = 0; i < n; ++i) {
            const QByteArray id = QByteArray::number(1 + pick(15));
            switch (pick(3)) {
            case 0:
                controls.push_back(Radio(id.constData(), pick(2), pick(2) ? "1" : "0"));
                break;
            case 1:
                controls.push_back(Select(id.constData(), pick(2) ? "a" : "b", "a"));
                break;
            default:
                controls.push_back(Text(id.constData(), pick(2) ? "r" : "", "r"));
                break;
            }
        }
        const TCheckResult fast = CheckAnswers(controls, page, {}, {}, Opts());
        const TCheckResult slow = CheckAnswersSequential(controls, page, {}, {}, Opts());
        ASSERT_EQ(fast.Page, slow.Page) << "round " << round << "\n" << page.toStdString();
        ASSERT_EQ(fast.RightCount, slow.RightCount);
    }
}

TEST(FillRightAnswers, StatesForEveryKind) {
    std::vector<TFormControl> controls = {
        Radio("1", false, "1"), Radio("2", true, "0"),    Select("3", "x", "Волга"),
        Text("4", ""),          Text("5", "", "$1a,b#c"), Text("6", ""),
        TFormControl{}};
    const std::vector<TControlFill> fills = FillRightAnswers(controls, {"4"}, {"$2a#b"});
    ASSERT_EQ(fills.size(), 5u); // field 6 has no right answer, the other control is left
    EXPECT_TRUE(fills[0].Checked);
    EXPECT_FALSE(fills[1].Checked);
    EXPECT_EQ(fills[2].Text, "Волга");
    EXPECT_EQ(fills[3].Text, "a#b");
    EXPECT_EQ(fills[4].Text, "a,b");
    // Index is a position in controls, not in fills, so it holds even when controls without a fill
    // are left out.
    EXPECT_EQ(fills[4].Index, 4);
    for (const TControlFill& f : fills) {
        TFormControl& c = controls[size_t(f.Index)];
        c.Checked = f.Checked;
        if (c.kind != Kind::Radio)
            c.Text = f.Text;
    }
    const TCheckResult r = CheckAnswers(controls, "", {"4"}, {"$2a#b"}, Opts());
    EXPECT_EQ(r.RightCount, 4); // the right radio, the list and both filled text fields
}

// Unlike LearnerAnswer, this keeps the further "$1" alternatives and joins them with "или". The
// string is trimmed before the prefix is looked for. "$3" is cut as well, although CheckAnswer
// judges "xyz" wrong for "$3xyz".
TEST(ShownAnswer, AsALearnerTypesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"$1Москва#Москва-река", "Москва или Москва-река"},
        {" $1 Ока,Кама ", "Ока,Кама"},
        {"$1x,y#z##", "x,y или z"},             // empty alternatives are no answer
        {"Обь#Енисей#Лена", "Обь#Енисей#Лена"}, // every part is typed, "#" between
        {"$2a#b", "a#b"},
        {"$3xyz", "xyz"},
        {"Нева", "Нева"},
        {"$", "$"},
        {"$x", "$x"},
    };
    for (const auto& [right, shown] : cases)
        EXPECT_EQ(ShownAnswer(QString::fromUtf8(right)), QString::fromUtf8(shown)) << right;
}

// One chosen button or box, or one text that is not blank, is enough. Kind::Other is ignored even
// when checked and holding text.
TEST(AnswersGiven, AnyChoiceOrText) {
    auto control = [](Kind kind, bool checked, const char* text) {
        TFormControl c;
        c.kind = kind;
        c.Checked = checked;
        c.Text = QString::fromUtf8(text);
        return c;
    };
    EXPECT_FALSE(AnswersGiven({}));
    EXPECT_FALSE(AnswersGiven({control(Kind::Radio, false, ""), control(Kind::Text, false, "  "),
                               control(Kind::Select, false, ""), control(Kind::Other, true, "x")}));
    EXPECT_TRUE(AnswersGiven({control(Kind::Radio, true, "")}));
    EXPECT_TRUE(AnswersGiven({control(Kind::CheckBox, true, "")}));
    EXPECT_TRUE(AnswersGiven({control(Kind::Text, false, "Нева")}));
    EXPECT_TRUE(AnswersGiven({control(Kind::Select, false, "Ангара")}));
}
