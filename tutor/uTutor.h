#pragma once
// TTutor: the tutor's state and its screens' logic, without any window. The main window
// holds one, calls it for each tutor command and shows what it returns:
//
//   tutor.ReadOptions();                       at start-up
//   screen = tutor.GenerateTest(progress);     go_examen, test_rep, Ctrl+1..9
//   if (tutor.Tick()) -> check                 every second while InTest
//   answer = tutor.CheckTest(controls);        test_examen, or when Tick() says so
//   fills = tutor.FillRightAnswers(controls);  Ctrl+O
//   tutor.Journal.ShowText() ...               go_diary, clear_diary
//
// The screen work stays with the window: after GenerateTest it loads Html with BaseFolder,
// unchecks every radio button, shows the check and abandon buttons and starts its 1 s
// timer; after CheckTest it loads the answer page the same way, sets printing off and
// shows the repeat button; the journal button follows Journal.UpdateJournalButton().
// Messages go through util/uDialogs.h, randomness and "today" through util/uRandomClock.h.

#include "tutor/uArrayInt.h"
#include "tutor/uArrayStr.h"
#include "tutor/uFormControl.h"
#include "tutor/uGeneration.h"
#include "tutor/uJournal.h"
#include "tutor/uKeepData.h"
#include "tutor/uQuestion.h"
#include "tutor/uStatements.h"

#include <QDomElement>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TOutbox;

class TTutor {
public:
    // What the main window shows after GenerateTest.
    struct TTestScreen {
        QString Html;       // the test page
        QString BaseFolder; // program folder + dir_test, for relative links and pictures
        QString TimerText;  // the label's first text
        bool Timed = true;  // false: the options give no positive time limit
    };
    // What the main window shows after CheckTest.
    struct TAnswerScreen {
        QString Html; // the marked answer page
        QString BaseFolder;
        QString JournalRow; // the row added to the journal
        QString Mark;       // the test mark
        bool JournalWritten = false;
    };

    // Reads the options file (through the virtual file access) into the option values and
    // the test plan.
    void ReadOptions(const QString& path = QStringLiteral("options.txt"));
    void SetOptions(const TTutorOptions& options);
    const TTutorOptions& Options() const { return Opt; }

    // The instruction screen: leaves the test and gives the page to show (option
    // before_test).
    QString ShowInstruction();

    // Builds a new test page and answer page from the plan. `progress` (may be empty) is
    // called with a percentage between files so the window can stay alive.
    TTestScreen GenerateTest(const std::function<void(int)>& progress = {});
    // Fills a question's two template copies in place (see uGeneration.h for the markers).
    void BuildQuestion(const QDomElement& question, QString& test, QString& answer, int planIndex,
                       QChar fifth);

    // One second of the running test. True when the time is up: the caller then runs
    // CheckTest. A test without a time limit counts the time used instead.
    bool Tick();
    // Seconds left at which the learner is warned that time runs out: a minute, or 20
    // seconds when the whole test is no longer than a minute. 0 without a time limit.
    int WarningSeconds() const;
    // The tick just taken brought the time left to the warning.
    bool WarningDue() const { return Timed() && InTest && SecondsLeft == WarningSeconds(); }
    // The time left to announce after the tick just taken ("Осталось 5 минут"), "" when
    // this tick announces nothing: at 10, 5 and 1 minutes left and at the warning.
    QString Announcement() const;
    // Asks for more time (option more_time_count, more_time): true when it was added.
    // Never once the time is up or the test is checked.
    bool AddTime();
    // How many more times AddTime may add time in the running test.
    int MoreTimeLeft() const { return Timed() && Opt.MoreTimeMinutes > 0 ? FMoreTimeLeft : 0; }
    // The timer label's text: the time left, or the time used without a limit.
    QString TimerText() const;
    // Seconds used so far in the running (or just checked) test.
    int SecondsUsed() const;

    // Judges the test page's controls (in page order), marks the answer page, computes
    // the mark and appends the journal row.
    TAnswerScreen CheckTest(const std::vector<TFormControl>& controls);
    // The right answers to put into the controls; nothing outside a test.
    std::vector<TControlFill> FillRightAnswers(const std::vector<TFormControl>& controls) const;

    // State shared by the tutor screens, as the main window knows it.
    QStringList FieldIds;
    QStringList FieldAnswers;
    bool InTest = false;
    bool VariantMode = false;
    int VariantNo = 0;
    int CountA = 0, CountB = 0;
    // Questions put on the current test page (a fixed variant or a first/last window can
    // make it differ from the plan's total); the journal row counts against it.
    int QuestionCount = 0;
    int SecondsLeft = 0;
    int TimerMinutes = 0;
    int FieldNo = 0;
    TDatGenQuest GenQuest;
    TArrayInt TestPlan;
    TArrayStr TestPage, AnswerPage;
    int RightCount = 0;
    TJournal Journal;

    // Results beyond the journal: the questions of the page and the attempt's
    // registration (made by GenerateTest), the learner's name from the course's field ("":
    // the account's full name), and the outbox when a record store is configured. A check
    // writes its statements to the results log and the outbox with its journal row.
    std::vector<TAskedQuestion> Asked;
    QString Registration;
    int AttemptVariant = 0;
    QString LearnerName;
    QString HomePage;
    TOutbox* Outbox = nullptr;
    // The statements of the last check (empty when it wrote none).
    QJsonArray LastStatements;

private:
    bool Timed() const { return TimerMinutes > 0; }
    // Reads what `question` puts into the templates and makes its random choices: 0, or 1
    // without QUESTBLOCK1, 2 without QUESTBLOCK2 (no choices made then).
    int ReadQuestion(const QDomElement& question, int planIndex, bool blockMode,
                     TQuestionParts& parts) const;
    // The text field and its right answer, the last edits of a question.
    void FinishQuestion(QString& test, QString& answer, const TQuestionParts& parts);
    TCheckRecord MakeCheckRecord(int mark) const;
    TTutorOptions Opt;
    int Elapsed = 0;
    int FMoreTimeLeft = 0;
    int AddedSeconds = 0; // time given on the learner's asking in the running test
};
