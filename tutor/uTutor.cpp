#include "tutor/uTutor.h"

#include "tutor/uChecking.h"
#include "tutor/uTutorText.h"
#include "util/uAppDir.h"
#include "util/uRandomClock.h"

#include <QLocale>

void TTutor::ReadOptions(const QString& path) {
    TKeepData data;
    data.Load(path);
    Opt = ReadTutorOptions(data, TestPlan);
    TimerMinutes = Opt.TimerMinutes;
    Journal.SetDirJournal(Opt.DirJournal);
}

void TTutor::SetOptions(const TTutorOptions& options) {
    Opt = options;
    TimerMinutes = Opt.TimerMinutes;
    Journal.SetDirJournal(Opt.DirJournal);
}

QString TTutor::ShowInstruction() {
    InTest = false;
    return Opt.BeforeTest;
}

bool TTutor::Tick() {
    if (Timed()) {
        --SecondsLeft;
        return SecondsLeft <= 0;
    }
    ++Elapsed;
    return false;
}

QString TTutor::TimerText() const {
    return FormatSeconds(Timed() ? SecondsLeft : Elapsed);
}

int TTutor::SecondsUsed() const {
    if (Timed())
        return qBound(0, TimerMinutes * 60 - SecondsLeft, TimerMinutes * 60);
    return qMax(Elapsed, 0);
}

TTutor::TAnswerScreen TTutor::CheckTest(const std::vector<TFormControl>& controls) {
    InTest = false;
    TCheckOptions co;
    co.TrueAnsv = Opt.TrueAnsv;
    co.FalseAnsv = Opt.FalseAnsv;
    co.DefAnsv = Opt.DefAnsv;
    co.AnsverTemplate = Opt.AnsverTemplate;
    co.DefTextAnsver = Opt.DefTextAnsver;
    const TCheckResult result =
        CheckAnswers(controls, AnswerPage.Text(), FieldIds, FieldAnswers, co);
    RightCount = result.RightCount;

    TAnswerScreen screen;
    screen.Html = result.Page;
    screen.BaseFolder = AppDir() + Opt.DirTest;
    screen.Mark = TestMark(MarkFor(result.RightA, CountA), MarkFor(result.RightB, CountB),
                           RightCount, QuestionCount);
    const QString date =
        QLocale::system().toString(sources::clock().Now().date(), QLocale::ShortFormat);
    screen.JournalRow =
        QStringLiteral("<tr align=\"center\"> <td>%1/%2</td> <td>%3</td> <td>%4</td> "
                       "<td>%5</td> </tr>\r\n<insert>")
            .arg(RightCount)
            .arg(QuestionCount)
            .arg(screen.Mark, date, FormatSeconds(SecondsUsed()));
    screen.JournalWritten = Journal.AppendJournal(screen.JournalRow);
    return screen;
}

std::vector<TControlFill>
TTutor::FillRightAnswers(const std::vector<TFormControl>& controls) const {
    if (!InTest)
        return {};
    return ::FillRightAnswers(controls, FieldIds, FieldAnswers);
}
