// Reads the input as a test file, builds every question into test and answer templates that
// hold every marker, judges the controls of the page, and requires the one-pass marking to
// agree with marking control by control. The input's first line also serves as a right
// answer and a given answer for CheckAnswer.

#include "fuzz/FuzzSupport.h"

#include "tests/tutor/TutorFixture.h"
#include "tutor/uChecking.h"
#include "tutor/uGeneration.h"
#include "tutor/uTutor.h"
#include "util/uTextEncoding.h"

#include <cstddef>
#include <cstdint>

namespace {

const QString kTest =
    "<num>. <quest> <hrefText> <hrefSound> <title1> <title2>\r\n"
    "<ansver><input type=\"radio\" id=\"<id1>\" need=\"<need1>\"><answer1></ansver>12345678"
    "<ansver_place>\r\n"
    "<ans1><input type=\"radio\" id=\"<id1>\" need=\"<need1>\"><answer1></ans1>"
    "<ans2><input type=\"radio\" id=\"<id2>\" need=\"<need2>\"><answer2></ans2>"
    "<ans3><input type=\"radio\" id=\"<id3>\" need=\"<need3>\"><answer3></ans3>"
    "<select id=\"<id4>\" need=\"<answer2_1>\"><ans2_1><option><answer2_1></ans2_1>"
    "<ans2_2><option><answer2_2></ans2_2></select>"
    "<input type=\"text\" id=\"<id_textfield>\" testtype=\"B\">";
const QString kAnswer =
    "<num>. <quest>\r\n<ansver><input><td tdparam1><answer1></ansver>abcdefgh<ansver_place>"
    "<ans1><input><td tdparam1><answer1></ans1><ans2><input><td tdparam2><answer2></ans2>"
    "<ans3><input><td tdparam3><answer3></ans3>"
    "<select ID=\"<id4>\"><option><answer2_1></select>"
    "<input inputparam1> <rans>(<rightanswer>)</rans> <input value=\"<need>\"> <separ>";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TScriptedRandom random({}, 1);

    const QString text = coursetext::Decode(bytes);
    const QString line = text.section(QLatin1Char('\n'), 0, 0);
    const QString given = line.section(QLatin1Char('|'), 1);
    const QString right = line.section(QLatin1Char('|'), 0, 0);
    CheckAnswer(right, given, line.section(QLatin1Char('|'), 2, 2));
    CheckAnswer(right, LearnerAnswer(right), QString());
    MarkFor(int(size % 7), int(size % 5));

    QDomDocument doc;
    if (!ParseTestXml(bytes, doc, nullptr))
        return 0;
    TTutor tutor;
    TTutorOptions o;
    o.DirTest = QStringLiteral("t\\");
    o.ReadLink = QStringLiteral("<a href=\"%s\">%s</a>");
    o.AnsverTemplate = QStringLiteral("img src=\"%s\"> %s");
    tutor.SetOptions(o);
    tutor.TestPlan.Add(1);
    ReadGenQuest(doc.documentElement());
    QString page, answers;
    int budget = 200; // questions per input
    for (const QDomElement& group : ChildElements(doc.documentElement()))
        for (const QDomElement& q : ChildElements(group)) {
            if (--budget < 0)
                break;
            QString t = kTest, r = kAnswer;
            tutor.BuildQuestion(q, t, r, 0, QLatin1Char('A'));
            page += t;
            answers += r;
        }
    std::vector<TFormControl> controls = ReadFormControls(page);
    for (size_t i = 0; i < controls.size(); ++i) {
        controls[i].Checked = i % 2 == 0;
        controls[i].Text = given;
    }
    const TCheckResult fast =
        CheckAnswers(controls, answers, tutor.FieldIds, tutor.FieldAnswers, TCheckOptions{});
    const TCheckResult slow = CheckAnswersSequential(controls, answers, tutor.FieldIds,
                                                     tutor.FieldAnswers, TCheckOptions{});
    if (fast.Page != slow.Page || fast.RightCount != slow.RightCount)
        __builtin_trap();
    FillRightAnswers(controls, tutor.FieldIds, tutor.FieldAnswers);
    return 0;
}
