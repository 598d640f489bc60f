// Tutor benchmark: a course of test files with 100 questions each (four options, or a text
// field), and in one run:
//
//   parse      reading and parsing every test file of the plan (LoadTestFile)   baseline
//   generate   GenerateTest: the same files read, questions drawn and built, pages joined
//   check      CheckTest on the generated page's controls: judging, marking the answer
//              page, the marks and the journal row
//
// for plans of 20 files x 10 questions (200), 40 files x 10 (400) and 20 files x 20 (400).
// It prints (generate + check) / parse for each plan, and how generate + check and the
// check alone grow when the plan doubles; linear work gives about 2 (files doubled) and
// well under 2 for generate + check with the same files (parsing stays the same).
//
// The exit status is 0 when every goal is met (see the end of main), 3 otherwise.
//
//   bench_tutor [--rounds N]

#include "tests/tutor/TutorFixture.h"
#include "tutor/uChecking.h"
#include "tutor/uGeneration.h"
#include "tutor/uTutor.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

template <class F> double timeIt(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString TestFile(int file, int questions) {
    QString xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                  "<LISTDATA title=\"title.htm\" template=\"q.htm\" rep_title=\"rtitle.htm\" "
                  "rep_body=\"rq.htm\">\r\n<variant1>\r\n";
    for (int q = 0; q < questions; ++q) {
        xml += QString("<quest><QUESTBLOCK1><TEXT>Вопрос %1 из файла %2: какой ответ верный?"
                       "</TEXT></QUESTBLOCK1>\r\n")
                   .arg(q)
                   .arg(file);
        if (q % 5 == 4) {
            xml += QString("<QUESTBLOCK2/><RIGHTANSWER separ=\",\">$1ответ%1,слово</RIGHTANSWER>"
                           "</quest>\r\n")
                       .arg(q);
            continue;
        }
        xml += "<QUESTBLOCK2>";
        for (int o = 0; o < 4; ++o)
            xml += QString("<text>Вариант %1 вопроса %2</text>").arg(o).arg(q);
        xml += "</QUESTBLOCK2></quest>\r\n";
    }
    return xml + "</variant1>\r\n</LISTDATA>\r\n";
}

// Every question template holds four numbered option places and a text field place; the
// places a question does not use are cut.
const char* kTest = "<table><tr><td><num>. <quest></td></tr>\r\n"
                    "<ans1><tr><td><input type=\"radio\" name=\"q<num>\" id=\"<id1>\" "
                    "need=\"<need1>\"> <answer1></td></tr></ans1>\r\n"
                    "<ans2><tr><td><input type=\"radio\" name=\"q<num>\" id=\"<id2>\" "
                    "need=\"<need2>\"> <answer2></td></tr></ans2>\r\n"
                    "<ans3><tr><td><input type=\"radio\" name=\"q<num>\" id=\"<id3>\" "
                    "need=\"<need3>\"> <answer3></td></tr></ans3>\r\n"
                    "<ans4><tr><td><input type=\"radio\" name=\"q<num>\" id=\"<id4>\" "
                    "need=\"<need4>\"> <answer4></td></tr></ans4>\r\n"
                    "<ans9><tr><td><input type=\"text\" id=\"<id_textfield>\"></td></tr></ans9>"
                    "</table>";
const char* kAnswer =
    "<table><tr><td><num>. <quest></td></tr>\r\n"
    "<ans1><tr><td><input type=\"radio\"><td tdparam1><answer1></td></tr></ans1>\r\n"
    "<ans2><tr><td><input type=\"radio\"><td tdparam2><answer2></td></tr></ans2>\r\n"
    "<ans3><tr><td><input type=\"radio\"><td tdparam3><answer3></td></tr></ans3>\r\n"
    "<ans4><tr><td><input type=\"radio\"><td tdparam4><answer4></td></tr></ans4>\r\n"
    "<tr><td><input type=\"text\" inputparam1> <input value=\"<need>\"></td></tr>"
    "</table>";

struct TResult {
    double parse, generate, check, mark;
};

TResult Measure(TTempCourse& course, int files, int count, int rounds) {
    QStringList names, counts;
    for (int f = 0; f < files; ++f) {
        names << QString("t\\test%1%2.xml").arg(f % 2 ? 'B' : 'A').arg(f, 3, 10, QChar('0'));
        counts << QString::number(count);
    }
    TKeepData options;
    options.SetLines({"dir_test=t\\", "timer=30", "cAnsverTemplate=<img src=\"%s\"> %s",
                      "true_ansv=t.gif", "false_ansv=f.gif", "def_ansv=d.gif",
                      "count_test=" + counts.join(';'), "file_test=" + names.join(';')});
    TTutor tutor;
    tutor.SetOptions(ReadTutorOptions(options, tutor.TestPlan));
    tutor.Journal.SetAppDataOverride(course.WinPath("appdata"));

    std::vector<double> parse, generate, check, mark;
    TScriptedRandom random({}, 42);
    for (int r = 0; r < rounds; ++r) {
        parse.push_back(timeIt([&] {
            for (const QString& name : names) {
                QDomDocument doc;
                LoadTestFile(name, doc);
            }
        }));
        TTutor::TTestScreen screen;
        generate.push_back(timeIt([&] { screen = tutor.GenerateTest(); }));
        std::vector<TFormControl> controls = ReadFormControls(screen.Html);
        for (const TControlFill& f : tutor.FillRightAnswers(controls)) {
            controls[size_t(f.Index)].Checked = f.Checked;
            controls[size_t(f.Index)].Text = f.Text;
        }
        TCheckOptions co;
        co.TrueAnsv = "t.gif";
        co.FalseAnsv = "f.gif";
        co.AnsverTemplate = "img src=\"%s\"> %s";
        mark.push_back(timeIt([&] {
            CheckAnswers(controls, tutor.AnswerPage.Text(), tutor.FieldIds, tutor.FieldAnswers, co);
        }));
        TTutor::TAnswerScreen answer;
        check.push_back(timeIt([&] { answer = tutor.CheckTest(controls); }));
        if (tutor.RightCount != files * count) {
            std::fprintf(stderr, "check found %d right of %d\n", tutor.RightCount, files * count);
            std::exit(1);
        }
    }
    return {median(parse), median(generate), median(check), median(mark)};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString(argv[i]) == "--rounds")
            rounds = std::max(1, QString(argv[i + 1]).toInt());

    TTempCourse course;
    course.Write("t\\header.htm", "<html><body><form>");
    course.Write("t\\footer.htm", "</form></body></html>");
    course.Write("t\\title.htm", "<h2>Часть</h2>");
    course.Write("t\\rtitle.htm", "<h2>Ответы</h2>");
    course.Write("t\\q.htm", kTest);
    course.Write("t\\rq.htm", kAnswer);
    course.Write("content\\Journal.htm", "<table>\r\n<insert>\r\n</table>");
    for (int f = 0; f < 40; ++f)
        course.Write(QString("t\\test%1%2.xml").arg(f % 2 ? 'B' : 'A').arg(f, 3, 10, QChar('0')),
                     TestFile(f, 100));

    struct Plan {
        const char* name;
        int files, count;
    };
    const Plan plans[] = {
        {"20 files x 10", 20, 10}, {"40 files x 10", 40, 10}, {"20 files x 20", 20, 20}};
    std::vector<TResult> results;
    std::printf("%-16s %10s %10s %10s %10s %22s\n", "plan", "parse ms", "generate", "check",
                "marking", "(generate+check)/parse");
    for (const Plan& p : plans) {
        const TResult r = Measure(course, p.files, p.count, rounds);
        results.push_back(r);
        std::printf("%-16s %10.2f %10.2f %10.2f %10.2f %22.2f\n", p.name, r.parse * 1e3,
                    r.generate * 1e3, r.check * 1e3, r.mark * 1e3,
                    (r.generate + r.check) / r.parse);
    }
    auto work = [](const TResult& r) { return r.generate + r.check; };
    const double filesGrowth = work(results[1]) / work(results[0]);
    const double countGrowth = work(results[2]) / work(results[0]);
    std::printf("\ngrowth when the plan doubles (linear: about 2 with twice the files)\n");
    std::printf("  40 files / 20 files   generate+check %.2f   check %.2f   marking %.2f\n",
                filesGrowth, results[1].check / results[0].check,
                results[1].mark / results[0].mark);
    std::printf("  20 per file / 10      generate+check %.2f   check %.2f   marking %.2f\n",
                countGrowth, results[2].check / results[0].check,
                results[2].mark / results[0].mark);

    // Goals: within 3 times the parse for every plan; doubling grows the work about twice
    // (a quadratic step would give about 4).
    bool met = filesGrowth <= 2.5 && countGrowth <= 2.5 &&
               results[1].mark / results[0].mark <= 2.5 && results[2].mark / results[0].mark <= 2.5;
    for (const TResult& r : results)
        met = met && (r.generate + r.check) / r.parse <= 3.0;
    std::printf("\ngoals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 3;
}
