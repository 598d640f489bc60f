#include "shell/uMain.h"

#include "archive/gPackArchive.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "controls/skWindowValues.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skCommand.h"
#include "engine/skFormat.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/uShockwaveEx.h"
#include "html/uTestForms.h"
#include "print/uPrintViewer.h"
#include "shell/uCourseMessage.h"
#include "shell/uMainPlacement.h"
#include "shell/uProgress.h"
#include "shell/uSchoolResults.h"
#include "shell/uSound.h"
#include "tutor/uChecking.h"
#include "tutor/uTutorText.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uLogging.h"
#include "util/uShell.h"
#include "util/uValues.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace {
// A page that never finishes loading must not keep the reading window from opening.
constexpr int kReadLoadWaitMs = 10000;
// The countdown's tick; tests of a running program may make it shorter.
constexpr int kTickMs = 1000;

// Lets the progress window paint while generation runs, without taking the learner's
// clicks: a click here would start a second generation or check inside the first.
void LetProgressPaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs a piece of tutor work the way the engine runs a command: a page the view cannot
// find or a malformed value ends it with the error box, never across the event loop.
template <class Fn> void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const EConvertError& e) {
        dialogs::ShowError(e.text());
    } catch (const EInOutError& e) {
        dialogs::ShowError(e.text());
    }
}
} // namespace

TfrmMain::TfrmMain(const QStringList& args, QWidget* parent) : TSkForm(parent) {
    FormCreate(args);
}

TfrmMain::~TfrmMain() {
    FormDestroy();
}

void TfrmMain::FormCreate(const QStringList& args) {
    StartMark("window frame made"); // its first caption connects the accessibility bridge
    // 1. State: the tutor starts out of a test with empty lists.
    FTutor.InTest = false;
    FTutor.VariantMode = false;
    FTutor.VariantNo = 0;
    Activated = false;
    // 2. The program to return to: the first argument after the program's own name that
    // is not an option.
    for (int i = 1; i < args.size(); ++i) {
        if (!args.at(i).startsWith(QLatin1String("--"))) {
            ReturnProgram = args.at(i);
            break;
        }
    }
    // 3. A missing archive means files from disk.
    MountArchive(CourseArchivePath());
    StartMark("archive mounted");
    // 4. Qt's hint font is Unicode: no character set to choose.
    // 5. The Flash player: the emulator beside the program; missing, it is passed over.
    PrepareFlashPlayer();
    // 6. Options and test plan.
    FTutor.ReadOptions();
    StartMark("options read");
    // 7, 8. The interface and the command handler.
    resize(800, 600);
    FEngine = std::make_unique<TSkStract>(this, QStringLiteral("struct_main.txt"));
    FEngine->Build();
    StartMark("window built");
    RegisterCommands();
    FKeepsPlacement = PlayerKeepsPlacement(*FEngine);
    if (FKeepsPlacement)
        RestoreMainPlacement(*FEngine);
    // 9, 10. Controls the tutor screens use; a course may leave any of them out.
    FEngine->ShowErrors = false;
    FHtml = FindHtml(*FEngine, QStringLiteral("html"));
    FHtmlMenu = FEngine->Registry().Find<TSkPopMenu>(QStringLiteral("menu_html"));
    FTimerLabel = FEngine->Registry().Find<TSkLabel>(QStringLiteral("label_timer"));
    FEngine->ShowErrors = true;
    if (FHtml) {
        FHtml->Viewer()->SetNoSelect(true);
        connect(FHtml->Viewer(), &THtmlViewer::LoadProgress, this, &TfrmMain::ShowLoadProgress);
    }
    FTimer.setInterval(kTickMs);
    connect(&FTimer, &QTimer::timeout, this, &TfrmMain::TimerTimer);
    CreateActions();
    // 11, 12.
    UpdateJournalButton();
    FResults = std::make_unique<TSchoolResults>(*FEngine, FTutor);
    FResults->Start();
    SetPrintMode(0);
    FEngine->CloseSplash();
    // 14. The sound window; 15. the first screen; 16. the progress window.
    // The sound and progress windows are built when first needed: the start waits for
    // neither.
    StartMark("controls found");
    ShowInstruction();
    StartMark("instruction asked");
}

// Ctrl+1..Ctrl+9 and Ctrl+O work whichever control of the window has the focus, the
// page included.
void TfrmMain::CreateActions() {
    for (int tag = 1; tag <= 9; ++tag) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tag)));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, tag] { ActionVariantExecute(tag); });
        addAction(a);
    }
    auto* fill = new QAction(this);
    // The key of O is Щ on the Russian layout (Qt codes letters by their capital).
    fill->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_O),
                                           QKeySequence(Qt::CTRL | Qt::Key(0x0429))});
    fill->setShortcutContext(Qt::WindowShortcut);
    connect(fill, &QAction::triggered, this, &TfrmMain::ActionSetAnversExecute);
    addAction(fill);
}

// The main window's commands, by the names the format table gives them. Only the first
// command of an action runs: the rest of the string is the main window's and it drops it.
void TfrmMain::RegisterCommands() {
    using C = TCommandCall;
    auto testStart = [this] {
        FEngine->ActivatePage();
        SetButton("but_examen", -1, -1, 1);
        ShowInstruction();
    };
    // A new test replaces the one on screen, so does the instruction: the learner is asked.
    auto newTest = [this](C&) {
        if (ConfirmLeaveTest())
            GenerateTest();
    };
    auto instruction = [this](C&) {
        if (ConfirmLeaveTest())
            ShowInstruction();
    };
    // A bare name in a box ("exec") tells the learner nothing.
    auto unknown = [](C& c) {
        dialogs::ShowMessage(QStringLiteral("Неизвестная команда: ") + c.Command.Name);
    };
    FEngine->SetOwnerCommands(
        format::TOwner::MainWindow,
        {
            {"resize_form",
             [this](C&) {
                 if (FHtml)
                     FHtml->update(); // repaint what the resize left invalid, now
             }},
            {"go_examen", newTest},
            {"test_rep", newTest},
            {"act_instruction", instruction},
            {"test_go", instruction},
            {"more_time", [this](C&) { MoreTime(); }},
            {"goto",
             [testStart, unknown](C& c) {
                 if (c.A0 == QLatin1String("2"))
                     testStart();
                 else
                     unknown(c);
             }},
            {"show_test", [testStart](C&) { testStart(); }},
            {"play", [this](C& c) { PlaySound(c.A0); }},
            {"clear_diary", [this](C&) { ClearJournal(); }},
            {"read", [this](C& c) { ReadPage(c.A0); }},
            {"go_diary",
             [this](C&) {
                 if (ConfirmLeaveTest())
                     ShowJournal();
             }},
            {"diary_csv", [this](C&) { FResults->SaveTable(); }},
            {"print", [this](C&) { PrintPage(); }},
            {"test_examen", [this](C&) { CheckTest(); }},
            {"show_main",
             [this](C&) {
                 // named on the command line
                 ShellStartTrusted(ReturnProgram, WindowPlacementText(this));
                 close();
             }},
        },
        unknown);
}

// --- buttons and labels ----------------------------------------------------------------

// -1 leaves a state alone. The buttons are optional: a course may leave any out.
void TfrmMain::SetButton(const char* name, int visible, int enabled, int down) {
    FEngine->ShowErrors = false;
    TSkSpeedButton* b = FEngine->Registry().Find<TSkSpeedButton>(QLatin1String(name));
    FEngine->ShowErrors = true;
    if (!b)
        return;
    if (visible >= 0)
        TSkControl::Of(b)->SetVisible(visible != 0);
    if (enabled >= 0)
        TSkControl::Of(b)->SetEnabled(enabled != 0);
    if (down >= 0)
        b->SetDown(down != 0);
}

void TfrmMain::HideTitle() {
    FEngine->ShowErrors = false;
    TSkLabel* title = FEngine->Registry().Find<TSkLabel>(QStringLiteral("label_title"));
    FEngine->ShowErrors = true;
    if (!title)
        return;
    TSkControl::Of(title)->SetVisible(false);
    title->SetFullCaption(QString());
}

static void ShowLabel(TSkLabel* label, bool visible) {
    if (label)
        TSkControl::Of(label)->SetVisible(visible);
}

void TfrmMain::SetPrintMode(int mode) {
    FPrintMode = mode;
    SetButton("but_print", -1, mode != 0, -1);
}

void TfrmMain::PrintPage() {
    if (FPrintMode != 2)
        return;
    FEngine->ShowErrors = false;
    TSkHtml* html = FindHtml(*FEngine, QStringLiteral("html"));
    FEngine->ShowErrors = true;
    if (html)
        PreviewViewer(this, html->Viewer());
}

bool TfrmMain::UpdateJournalButton() {
    const bool exists = FTutor.Journal.UpdateJournalButton();
    SetButton("but_diary", -1, exists, -1);
    return exists;
}

// Emits ScreenShown once the page asked for last has loaded; a newer screen asked for
// meanwhile supersedes it.
void TfrmMain::ShowPageThen(TScreen screen) {
    FScreen = screen;
    FBusy = false; // whatever was on its way is superseded
    FFilling = false;
    FCheckAfterFill = false;
    const quint64 serial = ++FLoadSerial;
    if (!FHtml) {
        FBusy = false;
        emit ScreenShown(screen);
        return;
    }
    FHtml->Viewer()->WhenLoaded([this, serial, screen] {
        if (serial != FLoadSerial)
            return;
        FHtml->SyncScrollBars();
        auto done = [this, serial, screen] {
            if (serial != FLoadSerial)
                return;
            FBusy = false;
            emit ScreenShown(screen);
        };
        if (screen == TScreen::Answer)
            NamePageControls(done);
        else
            done();
    });
}

void TfrmMain::NamePageControls(std::function<void()> then) {
    if (!FHtml) {
        then();
        return;
    }
    NameTestControls(*FHtml->Viewer(), FTutor.Options().TrueAnsv, FTutor.Options().FalseAnsv,
                     std::move(then));
}

// --- the tutor screens -----------------------------------------------------------------

void TfrmMain::ShowInstruction() {
    const QString page = FTutor.ShowInstruction();
    if (FHtml)
        FHtml->Viewer()->SetPopupMenu(nullptr);
    FTimer.stop();
    ShowLabel(FTimerLabel, false);
    HideTitle();
    SetButton("but_test_go", 1, -1, -1);
    SetButton("but_no_test", 0, -1, -1);
    SetButton("but_test_examen", 0, -1, -1);
    SetButton("but_rep_test", 0, -1, -1);
    SetButton("but_examen", -1, -1, 0);
    SetButton("but_diary", -1, -1, 0);
    SetButton("but_instruction", -1, 0, -1);
    UpdateJournalButton();
    SetPrintMode(2);
    if (FHtml)
        Guarded([&] { FHtml->LoadPage(page); });
    ShowPageThen(TScreen::Instruction);
}

void TfrmMain::GenerateTest() {
    if (FBusy)
        return; // a generation or check runs: its page comes first
    FBusy = true;
    FFilling = false; // a fill still on its way belongs to the old page
    FCheckAfterFill = false;
    SetButton("but_examen", -1, -1, 1);
    if (!FProgressWindow)
        FProgressWindow = new TfrmProgress(this);
    if (FProgressWindow) {
        FProgressWindow->SetProgress(0);
        FProgressWindow->show();
        LetProgressPaint();
        FProgressWindow->RepaintLabel();
    }
    FTimer.stop();
    HideTitle();
    SetButton("but_examen", -1, 1, -1);
    SetButton("but_instruction", -1, 1, -1);
    SetButton("but_rep_test", 0, -1, -1);
    SetButton("but_test_go", 0, -1, -1);
    SetButton("but_no_test", 0, -1, -1);
    SetButton("but_test_examen", 0, -1, -1);
    ShowLabel(FTimerLabel, true);
    if (FHtml)
        FHtml->Viewer()->SetNoSelect(true);

    TTutor::TTestScreen screen;
    SetBusyCursor(true);
    Guarded([&] {
        screen = FTutor.GenerateTest([this](int percent) {
            if (FProgressWindow) {
                FProgressWindow->SetProgress(percent);
                FProgressWindow->RepaintLabel();
                LetProgressPaint();
            }
        });
    });
    SetBusyCursor(false);
    if (FTimerLabel)
        FTimerLabel->SetFullCaption(FTutor.TimerText());
    SpeakTimeLeft(false);
    if (FHtml)
        FHtml->Viewer()->LoadFromString(screen.Html, screen.BaseFolder);
    FTimer.start();
    if (FProgressWindow)
        FProgressWindow->hide();

    FScreen = TScreen::Test;
    const quint64 serial = ++FLoadSerial;
    if (!FHtml) {
        FBusy = false;
        emit ScreenShown(TScreen::Test);
        return;
    }
    // A template may check an option itself: the learner starts from none chosen.
    THtmlViewer* viewer = FHtml->Viewer();
    ReadTestControls(*viewer, [this, serial, viewer](const std::vector<TFormControl>& controls) {
        if (serial != FLoadSerial)
            return;
        std::vector<TControlFill> fills;
        for (size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].kind != TFormControl::Kind::Radio || !controls[i].Checked)
                continue;
            TControlFill f;
            f.Index = int(i);
            f.Id = controls[i].Id;
            f.kind = TFormControl::Kind::Radio;
            f.Checked = false;
            fills.push_back(f);
        }
        auto shown = [this, serial, viewer] {
            if (serial != FLoadSerial)
                return;
            SetButton("but_test_examen", 1, -1, -1);
            SetButton("but_no_test", 1, -1, -1);
            viewer->SetScroll(0, 0);
            FHtml->SyncScrollBars();
            NamePageControls([this, serial] {
                if (serial != FLoadSerial)
                    return;
                FBusy = false;
                emit ScreenShown(TScreen::Test);
            });
        };
        if (fills.empty())
            shown();
        else
            FillTestControls(*viewer, fills, shown);
    });
}

void TfrmMain::TimerTimer() {
    if (!FTutor.InTest) {
        FTimer.stop();
        return;
    }
    if (FTutor.Tick()) {
        CheckTest();
        return;
    }
    if (FTimerLabel)
        FTimerLabel->SetFullCaption(FTutor.TimerText());
    SpeakTimeLeft(true);
    if (FTutor.WarningDue() && FHtml) {
        QString link;
        if (const int m = FTutor.Options().MoreTimeMinutes; FTutor.MoreTimeLeft() > 0)
            link = QStringLiteral("Добавить ") + QString::number(m) + QLatin1Char(' ') +
                   RussianPlural(m, QStringLiteral("минуту"), QStringLiteral("минуты"),
                                 QStringLiteral("минут"));
        ShowTimeWarning(*FHtml->Viewer(),
                        TimeLeftPhrase(FTutor.SecondsLeft) +
                            QStringLiteral(". Проверьте ответы, пока идёт время."),
                        link, QStringLiteral("$more_time"));
    }
}

void TfrmMain::MoreTime() {
    if (FScreen != TScreen::Test || FBusy || !FTutor.AddTime())
        return;
    if (FTimerLabel)
        FTimerLabel->SetFullCaption(FTutor.TimerText());
    if (FHtml) {
        HideTimeWarning(*FHtml->Viewer());
        AnnounceInPage(*FHtml->Viewer(), TimeLeftPhrase(FTutor.SecondsLeft));
    }
    SpeakTimeLeft(false);
}

// The timer label reads as the time left in words, a whole minute at a time; the moments
// worth saying aloud go to the page's live region too.
void TfrmMain::SpeakTimeLeft(bool announce) {
    if (!FTimerLabel || !FTutor.InTest || FTutor.WarningSeconds() == 0)
        return;
    const int left = FTutor.SecondsLeft;
    const QString said = announce ? FTutor.Announcement() : QString();
    // Whole minutes rounded up, the last minute in tens of seconds, the last ten exactly.
    const int shown = left > 60 ? (left + 59) / 60 * 60 : left > 10 ? (left + 9) / 10 * 10 : left;
    const QString name = said.isEmpty() ? TimeLeftPhrase(shown) : said;
    if (FTimerLabel->accessibleName() != name)
        FTimerLabel->setAccessibleName(name);
    if (said.isEmpty())
        return;
    QAccessibleEvent alert(FTimerLabel, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit TimeAnnounced(said);
    if (FHtml && !FTutor.WarningDue())
        AnnounceInPage(*FHtml->Viewer(), said); // the warning is an alert of its own
}

bool TfrmMain::ConfirmLeaveTest() {
    if (!FTutor.InTest || FScreen != TScreen::Test || !FHtml)
        return true;
    // The answers are in the page: wait for them, without taking the learner's input. The
    // answer may come after the wait gave up, so it goes to a state that outlives it.
    struct TRead {
        bool read = false, given = false;
        QEventLoop wait;
    };
    auto state = std::make_shared<TRead>();
    ReadTestControls(*FHtml->Viewer(), [state](const std::vector<TFormControl>& controls) {
        state->read = true;
        state->given = AnswersGiven(controls);
        state->wait.quit();
    });
    if (!state->read) {
        QTimer::singleShot(kReadLoadWaitMs, &state->wait, &QEventLoop::quit);
        state->wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const bool read = state->read, given = state->given;
    if (!read || !given || !FTutor.InTest)
        return true;
    return dialogs::current().question(QStringLiteral("Тест не проверен. Прервать тест?"),
                                       windowTitle()) == dialogs::mrYes;
}

void TfrmMain::CheckTest() {
    // Only a test on screen is checked, and only once: the check button's click during
    // the last tick and the tick itself must not write two rows.
    if (!FTutor.InTest || FScreen != TScreen::Test || FBusy)
        return;
    if (FFilling) {
        FCheckAfterFill = true; // the page answers in order: check what the fill put there
        return;
    }
    FTimer.stop();
    FTutor.InTest = false;
    FBusy = true;
    if (!FProgressWindow)
        FProgressWindow = new TfrmProgress(this);
    if (FProgressWindow) {
        FProgressWindow->SetProgress(0);
        FProgressWindow->RepaintLabel();
        FProgressWindow->show();
        LetProgressPaint();
    }
    ShowLabel(FTimerLabel, false);
    SetButton("but_test_examen", 0, -1, -1);
    SetButton("but_no_test", 0, -1, -1);
    SetButton("but_examen", -1, -1, 0);
    const quint64 serial = ++FLoadSerial;
    if (!FHtml) {
        FinishCheck({});
        return;
    }
    // The answers come back from the page; the rest runs from the event loop.
    ReadTestControls(*FHtml->Viewer(), [this, serial](const std::vector<TFormControl>& controls) {
        if (serial != FLoadSerial)
            return; // the learner left the test meanwhile: it is abandoned
        QTimer::singleShot(0, this, [this, serial, controls] {
            if (serial == FLoadSerial)
                FinishCheck(controls);
        });
    });
}

void TfrmMain::FinishCheck(const std::vector<TFormControl>& controls) {
    TTutor::TAnswerScreen screen;
    FResults->BeforeCheck();
    Guarded([&] { screen = FTutor.CheckTest(controls); });
    FResults->AfterCheck(screen.JournalWritten);
    FTutor.InTest = false;
    if (FHtml) {
        FHtml->Viewer()->LoadFromString(screen.Html, screen.BaseFolder);
        FHtml->Viewer()->SetScroll(0, 0);
    }
    SetPrintMode(0);
    if (FProgressWindow)
        FProgressWindow->hide();
    SetButton("but_examen", -1, 1, -1);
    SetButton("but_rep_test", 1, -1, -1);
    UpdateJournalButton();
    ShowPageThen(TScreen::Answer);
}

void TfrmMain::ActionVariantExecute(int tag) {
    if (!ConfirmLeaveTest())
        return;
    FTutor.VariantMode = true;
    FTutor.VariantNo = tag;
    GenerateTest();
}

void TfrmMain::ActionSetAnversExecute() {
    if (!FTutor.InTest || FScreen != TScreen::Test || !FHtml)
        return;
    if (FFilling || FBusy)
        return;
    THtmlViewer* viewer = FHtml->Viewer();
    const quint64 serial = FLoadSerial;
    FFilling = true;
    auto done = [this, serial] {
        if (serial != FLoadSerial)
            return;
        FFilling = false;
        if (std::exchange(FCheckAfterFill, false))
            CheckTest();
    };
    ReadTestControls(*viewer,
                     [this, viewer, serial, done](const std::vector<TFormControl>& controls) {
                         if (serial != FLoadSerial)
                             return;
                         if (!FTutor.InTest) {
                             done();
                             return;
                         }
                         FillTestControls(*viewer, FTutor.FillRightAnswers(controls), done);
                     });
}

void TfrmMain::ShowJournal() {
    FTutor.InTest = false;
    SetButton("but_instruction", -1, 1, -1);
    if (FHtml && FHtmlMenu)
        FHtml->Viewer()->SetPopupMenu(FHtmlMenu);
    FTimer.stop();
    HideTitle();
    SetButton("but_no_test", 0, -1, -1);
    SetButton("but_test_examen", 0, -1, -1);
    SetButton("but_rep_test", 0, -1, -1);
    SetButton("but_test_go", 0, -1, -1);
    if (FHtml)
        FHtml->Viewer()->SetNoSelect(true);
    ShowLabel(FTimerLabel, false);
    SetPrintMode(2);
    if (FHtml)
        FHtml->LoadHtmlLines(FTutor.Journal.ShowJournal().split(QStringLiteral("\r\n")));
    FResults->JournalShown();
    ShowPageThen(TScreen::Journal);
}

void TfrmMain::ClearJournal() {
    FTutor.Journal.ClearJournal();
    UpdateJournalButton();
    ShowJournal();
}

// --- the shell's commands --------------------------------------------------------------

void TfrmMain::PlaySound(const QString& name) {
    const QString key = name.trimmed().toLower();
    auto it = FPlayCounts.find(key);
    if (it == FPlayCounts.end())
        it = FPlayCounts.insert(key, 2);
    if (it.value() <= 0) {
        dialogs::ShowWarning(QStringLiteral("Количество прослушиваний закончилось"));
        return;
    }
    if (!FSoundWindow)
        FSoundWindow = std::make_unique<TfrmSound>(this);
    FSoundWindow->SetFileName(AppDir() + name);
    FSoundWindow->ListensLeft = it.value();
    FSoundWindow->RefreshListens();
    FSoundWindow->ShowModal();
    FPlayCounts[key] = FSoundWindow->ListensLeft;
}

void TfrmMain::ShowLoadProgress(int percent) {
    if (!FProgressWindow)
        return;
    FProgressWindow->SetProgress(percent);
    FProgressWindow->RepaintLabel();
}

// A page alone in a window of its own, widened until the page fits its width.
void TfrmMain::ReadPage(const QString& page, bool titleFromPage) {
    auto window = std::make_unique<TfrmFORM>(this);
    auto engine = std::make_unique<TSkStract>(window.get(), QStringLiteral("struct_read.txt"));
    engine->ResizeCommand = true;
    engine->Build();
    window->setObjectName(engine->FormName);
    engine->ShowErrors = false;
    TSkHtml* view = FindHtml(*engine, QStringLiteral("html"));
    engine->ShowErrors = true;
    if (view) {
        view->LoadPage(page);
        // Loading is asynchronous: measure the new page, not the empty one before it.
        if (view->Viewer()->IsLoading()) {
            QEventLoop wait;
            connect(view->Viewer(), &THtmlViewer::DocumentLoaded, &wait, &QEventLoop::quit);
            QTimer::singleShot(kReadLoadWaitMs, &wait, &QEventLoop::quit);
            wait.exec();
        }
        window->SyncGeometry();
        view->SyncScrollBars();
        // The course's help says what it is in its own title, not the reading window's.
        if (titleFromPage && !view->Viewer()->DocumentTitle().trimmed().isEmpty())
            window->setWindowTitle(view->Viewer()->DocumentTitle().trimmed());
        // Grow in 5-pixel steps while the page is wider than the view beside a vertical bar
        // (the viewer's large step, its width less 25, short of the document less 20). The
        // steps are counted at once: a hidden window lays out its page view only when shown.
        if (view->HBar()->isVisibleTo(view)) {
            const int vbar = view->VBar()->isVisibleTo(view) ? view->VBar()->width() : 0;
            const int deficit = view->Viewer()->DocumentSize().width() + 5 - (view->width() - vbar);
            int grow = (deficit + 4) / 5 * 5;
            const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
            if (!screen.isEmpty())
                grow = std::min(grow, (screen.width() - window->width()) / 5 * 5);
            if (grow > 0) {
                window->resize(window->width() + grow, window->height());
                window->SyncGeometry();
            }
        }
    }
    window->ShowModal();
}

// --- window events ---------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent* e) {
    if (!ConfirmLeaveTest()) {
        e->ignore();
        return;
    }
    TSkForm::closeEvent(e);
}

void TfrmMain::changeEvent(QEvent* e) {
    TSkForm::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmMain::FormActivate() {
    if (!Moved) {
        move(x(), y() - 11);
        FitToScreen(); // never up off the screen's top
        Moved = true;
    }
    Activated = true;
}

void TfrmMain::resizeEvent(QResizeEvent* e) {
    TSkForm::resizeEvent(e);
    FormResize();
}

void TfrmMain::FormResize() {
    if (Activated && FHtml)
        FHtml->Viewer()->update();
}

void TfrmMain::FormDestroy() {
    FTimer.stop();
    ++FLoadSerial; // page answers still on their way find nothing to do
    FSoundWindow.reset();
    FResults.reset(); // it reads the engine's labels
    if (FEngine && FKeepsPlacement)
        SaveMainPlacement(*FEngine);
    FEngine.reset();
    CloseArchive();
}
