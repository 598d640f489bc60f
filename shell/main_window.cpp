#include "shell/main_window.h"

#include "archive/gPack.h"
#include "engine/skCommand.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/skHtmlEngine.h"
#include "util/uDialogs.h"
#include "util/uHelpers.h"
#include "util/uWinHelpers.h"

#include <QScreen>
#include <QScrollBar>

TfrmMain::TfrmMain(const QStringList& args, QWidget* parent) : TSkForm(parent) {
    FormCreate(args);
}

TfrmMain::~TfrmMain() {
    FormDestroy();
}

void TfrmMain::FormCreate(const QStringList& args) {
    ReturnProgram = args.size() > 1 ? args.at(1) : QString();
    MountArchive(ProgramPath("interface.dat")); // a missing archive means files from disk
    resize(800, 600);
    FEngine = std::make_unique<TSkStract>(this, QStringLiteral("struct_main.txt"));
    FEngine->Build();
    FEngine->OnAction = [this](const RHelpAction& a) { HandleAction(a); };
    FEngine->CloseSplash();
}

void TfrmMain::HandleAction(const RHelpAction& action) {
    const TSkCommand commands(action.Command);
    if (commands.Count() == 0)
        return;
    const QString name = commands[0].Name;
    if (name == QLatin1String("resize_form")) {
        FEngine->ShowErrors = false;
        TSkHtml* view = FindHtml(*FEngine, QStringLiteral("html"));
        FEngine->ShowErrors = true;
        if (view)
            view->update(); // repaint what the resize left invalid, now
    } else if (name == QLatin1String("read")) {
        ReadPage(commands[0].Args.value(0));
    } else if (name == QLatin1String("show_main")) {
        ShellOpen(ReturnProgram, WindowPlacementText(this), QStringLiteral("open"));
        close();
    } else {
        dialogs::ShowMessage(name);
    }
}

// A page alone in a window of its own, widened until the page fits its width.
void TfrmMain::ReadPage(const QString& page) {
    auto window = std::make_unique<TSkForm>(this);
    auto engine = std::make_unique<TSkStract>(window.get(), QStringLiteral("struct_read.txt"));
    engine->ResizeCommand = true;
    engine->Build();
    window->setObjectName(engine->FormName);
    engine->ShowErrors = false;
    TSkHtml* view = FindHtml(*engine, QStringLiteral("html"));
    engine->ShowErrors = true;
    if (view) {
        view->LoadPage(page);
        view->SyncScrollBars();
        QScrollBar* bar = view->HBar();
        const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
        while (bar && bar->pageStep() < bar->maximum() - 20 &&
               (screen.isEmpty() || window->width() + 5 <= screen.width())) {
            window->resize(window->width() + 5, window->height());
            view->SyncScrollBars();
        }
    }
    window->ShowModal();
}

void TfrmMain::FormDestroy() {
    FEngine.reset();
    CloseArchive();
}
