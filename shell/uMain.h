#pragma once
// The main window: mounts the course archive, reads the tutor's options, builds itself
// from struct_main.txt and runs the commands its description hands on: the shell's own
// (sound, reading window, return to the calling program) and the tutor's screens
// (instruction, test, check, journal).
//
// The tutor's logic is TTutor's; this window only shows its pages in the html view "html"
// and shows, hides, presses and enables the buttons the description names. The check is
// asynchronous (the page's form controls are read from the event loop); a check or a
// generation asked for while one runs is ignored, so one test never writes two rows.

#include "controls/skForm.h"
#include "tutor/uTutor.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class TSkHtml;
class TSkLabel;
class TSkPopMenu;
class TSkStract;
class TfrmProgress;
class TfrmSound;
class TSchoolResults;

class TfrmMain : public TSkForm {
    Q_OBJECT
public:
    // The tutor screen on show; Other is a course page reached by the course's own commands.
    enum class TScreen { None, Instruction, Test, Answer, Journal };
    Q_ENUM(TScreen)

    explicit TfrmMain(const QStringList& args, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // --- the tutor screens ---
    void ShowInstruction();
    void GenerateTest();
    // Reads the learner's answers from the page and, from the event loop, shows the answer
    // page and writes the journal row. Ignored while a check is already running.
    void CheckTest();
    void ShowJournal();
    void ClearJournal();
    bool UpdateJournalButton();
    void SetPrintMode(int mode);
    int PrintMode() const { return FPrintMode; }

    // --- the shell's commands ---
    void PlaySound(const QString& name);
    // The command read: the page in a reading window built from struct_read.txt, modally.
    // `titleFromPage`: the window takes the page's title (the course's help) instead of
    // the reading window's caption.
    void ReadPage(const QString& page, bool titleFromPage = false);
    // The preview of the html view's page, on a printable screen (PrintMode 2).
    void PrintPage();
    void ShowLoadProgress(int percent);
    void TimerTimer();
    // more_time: the learner asks for more time (options more_time_count, more_time).
    void MoreTime();
    // The learner leaves the running test (Отказаться, closing the window): once an
    // answer is given, asks first. True when the test may be left.
    bool ConfirmLeaveTest();
    void ActionVariantExecute(int tag); // Ctrl+1..Ctrl+9
    void ActionSetAnversExecute();      // Ctrl+O

    // --- what tests and the screenshot tool look at ---
    TSkStract* Engine() const { return FEngine.get(); }
    TTutor& Tutor() { return FTutor; }
    TSkHtml* Html() const { return FHtml; }
    QTimer& Timer() { return FTimer; }
    TfrmSound* SoundWindow() const { return FSoundWindow.get(); }
    TfrmProgress* ProgressWindow() const { return FProgressWindow; }
    TScreen Screen() const { return FScreen; }
    // A generation or a check is between its start and its page being shown, or the right
    // answers are on their way into the page.
    bool Busy() const { return FBusy || FFilling; }
    // The listens left per sound name (lower-cased, trimmed).
    const QMap<QString, int>& PlayCounts() const { return FPlayCounts; }

    QString ReturnProgram;
    bool Activated = false;
    bool Moved = false;

signals:
    // A tutor screen's page has loaded in the html view.
    void ScreenShown(TfrmMain::TScreen screen);
    // The time left is said aloud ("Осталось 5 минут"): the timer label's alert to
    // assistive technology and the page's live region carry it.
    void TimeAnnounced(const QString& text);

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void RegisterCommands();
    bool FKeepsPlacement = false; // the player, not the course, keeps the window's place
    void FormCreate(const QStringList& args);
    void FormDestroy();
    void FormActivate();
    void FormResize();
    void CreateActions();
    void ShowPageThen(TScreen screen);
    void FinishCheck(const std::vector<TFormControl>& controls);
    void SetButton(const char* name, int visible, int enabled, int down);
    void HideTitle();
    // The timer label's spoken time and the page's announcements after a tick.
    void SpeakTimeLeft(bool announce);
    // After a test or answer page has loaded: names for its controls and marks.
    void NamePageControls(std::function<void()> then);

    std::unique_ptr<TSkStract> FEngine;
    TTutor FTutor;
    QTimer FTimer;
    QMap<QString, int> FPlayCounts;
    std::unique_ptr<TfrmSound> FSoundWindow;
    std::unique_ptr<TSchoolResults> FResults;
    TfrmProgress* FProgressWindow = nullptr; // owned by this window as its Qt child
    TSkHtml* FHtml = nullptr;
    TSkLabel* FTimerLabel = nullptr;
    TSkPopMenu* FHtmlMenu = nullptr;
    int FPrintMode = 0;
    TScreen FScreen = TScreen::None;
    bool FBusy = false;
    bool FFilling = false;        // Ctrl+O's answers are on their way into the page
    bool FCheckAfterFill = false; // a check asked for meanwhile reads the filled page
    quint64 FLoadSerial = 0;      // the newest screen asked for; older loads show nothing
};
