#include "shell/main_window.h"

#include "archive/gPack.h"
#include "engine/skCommand.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/skHtmlEngine.h"
#include "util/uDialogs.h"
#include "util/uHelpers.h"
#include "util/uWinHelpers.h"

#include <QEventLoop>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {
// A page that never finishes loading must not keep the reading window from opening.
constexpr int kReadLoadWaitMs = 10000;
} // namespace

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
        // Loading is asynchronous: measure the new page, not the empty one before it.
        if (view->Viewer()->IsLoading()) {
            QEventLoop wait;
            connect(view->Viewer(), &THtmlViewer::DocumentLoaded, &wait, &QEventLoop::quit);
            QTimer::singleShot(kReadLoadWaitMs, &wait, &QEventLoop::quit);
            wait.exec();
        }
        window->SyncGeometry();
        view->SyncScrollBars();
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

void TfrmMain::FormDestroy() {
    FEngine.reset();
    CloseArchive();
}
