// Tutor benchmark: a course of 20 test files with 1,000 questions each (four of five
// questions with four options, every fifth a text field with a right answer), and in one run:
//
//   parse      reading and parsing every test file of the plan (LoadTestFile)   baseline
//              (timed after an untimed parse, so it starts as warm as the generation)
//   generate   GenerateTest: the same files read, questions drawn and built, pages joined
//   fill       FillRightAnswers on the generated page's controls
//   marking    what CheckTest does apart from the journal write: CheckAnswers (judging,
//              marking the answer page) and the marks
//   check      CheckTest itself, journal row written (shown, not a goal: mostly a file sync)
//
// for plans of 20 files x 10 questions (200), x 100 (2,000) and x 1,000 (20,000: every
// question of every file). The work is generate + fill + marking; it prints work / parse for
// each plan and how the work and fill + marking grow per tenfold step.
//
// The exit status is 0 when every goal is met (see the end of main), 3 otherwise.
//
//   bench_tutor [--rounds N] [--sizes 10,100,1000]   (questions drawn per file)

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

constexpr int kFiles = 20;
constexpr int kQuestionsPerFile = 1000;

QString FileName(int f) {
    return QString("t\\test%1%2.xml").arg(f % 2 ? 'B' : 'A').arg(f, 3, 10, QChar('0'));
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
    double parse, generate, fill, mark, check;
    double work() const { return generate + fill + mark; }
};

// The baseline, a function of its own so that an instruction profile shows it apart.
[[gnu::noinline]] void ParsePlan(const QStringList& names) {
    for (const QString& name : names) {
        QDomDocument doc;
        LoadTestFile(name, doc);
    }
}

TResult Measure(TTempCourse& course, int count, int rounds) {
    QStringList names, counts;
    for (int f = 0; f < kFiles; ++f) {
        names << FileName(f);
        counts << QString::number(count);
    }
    TKeepData options;
    options.SetLines({"dir_test=t\\", "timer=30", "cAnsverTemplate=<img src=\"%s\"> %s",
                      "true_ansv=t.gif", "false_ansv=f.gif", "def_ansv=d.gif",
                      "count_test=" + counts.join(';'), "file_test=" + names.join(';')});
    TTutor tutor;
    tutor.SetOptions(ReadTutorOptions(options, tutor.TestPlan));
    tutor.Journal.SetAppDataOverride(course.WinPath("appdata"));
    // the options CheckTest passes on
    TCheckOptions co;
    co.TrueAnsv = tutor.Options().TrueAnsv;
    co.FalseAnsv = tutor.Options().FalseAnsv;
    co.DefAnsv = tutor.Options().DefAnsv;
    co.AnsverTemplate = tutor.Options().AnsverTemplate;
    co.DefTextAnsver = tutor.Options().DefTextAnsver;

    std::vector<double> parse, generate, fill, mark, check;
    TScriptedRandom random({}, 42);
    for (int r = 0; r < rounds; ++r) {
        // The generation reads the files right after the parse did, with the files, the
        // caches and the allocator warm from it; the baseline gets the same start: a parse
        // untimed, then the timed one.
        ParsePlan(names);
        parse.push_back(timeIt([&] { ParsePlan(names); }));
        TTutor::TTestScreen screen;
        generate.push_back(timeIt([&] { screen = tutor.GenerateTest(); }));
        std::vector<TFormControl> controls = ReadFormControls(screen.Html);
        std::vector<TControlFill> fills;
        fill.push_back(timeIt([&] { fills = tutor.FillRightAnswers(controls); }));
        for (const TControlFill& f : fills) {
            controls[size_t(f.Index)].Checked = f.Checked;
            controls[size_t(f.Index)].Text = f.Text;
        }
        TCheckResult marked;
        QString testMark;
        mark.push_back(timeIt([&] {
            marked = CheckAnswers(controls, tutor.AnswerPage.Text(), tutor.FieldIds,
                                  tutor.FieldAnswers, co);
            testMark =
                TestMark(MarkFor(marked.RightA, tutor.CountA), MarkFor(marked.RightB, tutor.CountB),
                         marked.RightCount, tutor.QuestionCount);
        }));
        TTutor::TAnswerScreen answer;
        check.push_back(timeIt([&] { answer = tutor.CheckTest(controls); }));
        const int total = kFiles * count;
        if (tutor.QuestionCount != total || tutor.RightCount != total ||
            marked.RightCount != total || testMark != answer.Mark || answer.Html != marked.Page) {
            std::fprintf(
                stderr, "%d questions, check found %d right, marking %d, mark %s (check %s)%s\n",
                tutor.QuestionCount, tutor.RightCount, marked.RightCount, qPrintable(testMark),
                qPrintable(answer.Mark), answer.Html == marked.Page ? "" : ", pages differ");
            std::exit(1);
        }
    }
    return {median(parse), median(generate), median(fill), median(mark), median(check)};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 5;
    std::vector<int> perFile = {10, 100, 1000};
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString(argv[i]) == "--rounds")
            rounds = std::max(1, QString(argv[i + 1]).toInt());
        if (QString(argv[i]) == "--sizes") {
            perFile.clear();
            for (const QString& n : QString(argv[i + 1]).split(','))
                if (const int v = n.toInt(); v > 0 && v <= kQuestionsPerFile)
                    perFile.push_back(v);
            if (perFile.empty())
                perFile = {10, 100, 1000};
        }
    }

    TTempCourse course;
    course.Write("t\\header.htm", "<html><body><form>");
    course.Write("t\\footer.htm", "</form></body></html>");
    course.Write("t\\title.htm", "<h2>Часть</h2>");
    course.Write("t\\rtitle.htm", "<h2>Ответы</h2>");
    course.Write("t\\q.htm", kTest);
    course.Write("t\\rq.htm", kAnswer);
    course.Write("content\\Journal.htm", "<table>\r\n<insert>\r\n</table>");
    for (int f = 0; f < kFiles; ++f)
        course.Write(FileName(f), TestFile(f, kQuestionsPerFile));

    std::vector<TResult> results;
    std::printf("%-18s %9s %9s %9s %9s %9s %9s %12s\n", "plan", "parse ms", "generate", "fill",
                "marking", "work", "check", "work/parse");
    for (int count : perFile) {
        const TResult r = Measure(course, count, rounds);
        results.push_back(r);
        const QString plan = QString("%1 x %2 = %3").arg(kFiles).arg(count).arg(kFiles * count);
        std::printf("%-18s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %12.2f\n", qPrintable(plan),
                    r.parse * 1e3, r.generate * 1e3, r.fill * 1e3, r.mark * 1e3, r.work() * 1e3,
                    r.check * 1e3, r.work() / r.parse);
    }

    // Goals: the work within 3 times the parse of the same files at every size, and at most
    // 12 times per tenfold step of the questions (a quadratic step gives about 100). Fill and
    // marking alone are shown: they are small beside generation, and past the processor's
    // caches their cost per control grows somewhat, so they are not held to 12.
    bool met = true;
    for (const TResult& r : results)
        met = met && r.work() / r.parse <= 3.0;
    std::printf("\ngrowth per tenfold step (goal for the work: at most 12)\n");
    for (size_t i = 1; i < results.size(); ++i) {
        const TResult &a = results[i - 1], &b = results[i];
        const double work = b.work() / a.work();
        std::printf("  %5d -> %5d   work %.2f   fill + marking %.2f   generate above parse %.2f\n",
                    kFiles * perFile[i - 1], kFiles * perFile[i], work,
                    (b.fill + b.mark) / (a.fill + a.mark),
                    (b.generate - b.parse) / std::max(a.generate - a.parse, 1e-6));
        met = met && work <= 12.0;
    }
    std::printf("\ngoals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 3;
}
