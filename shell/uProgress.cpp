#include "shell/uProgress.h"

#include "controls/skLabel.h"
#include "controls/skProgressBar.h"
#include "engine/skUseStract.h"

#include <QCloseEvent>

namespace {
const char kDescription[] = "struct_progress.txt";
constexpr int kRefreshMs = 30;
} // namespace

TfrmProgress::TfrmProgress(QWidget* owner) : TSkForm(owner) {
    // Above its owner and other windows, without taking the keyboard from the main window
    // while the tutor works behind it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowTitle(QStringLiteral("Выполнение"));
    setObjectName(QStringLiteral("progress"));
    FormCreate();
}

TfrmProgress::~TfrmProgress() {
    FRefreshTimer.stop();
    FEngine.reset();
}

void TfrmProgress::FormCreate() {
    FEngine = std::make_unique<TSkStract>(this, QString::fromLatin1(kDescription));
    FEngine->Build();
    FEngine->OnAction = [this](const RHelpAction& a) { HandleAction(a); };
    if (!FEngine->FormName.isEmpty())
        setObjectName(FEngine->FormName);
    FEngine->ActivatePage();
    FRefreshTimer.setInterval(kRefreshMs);
    connect(&FRefreshTimer, &QTimer::timeout, this, &TfrmProgress::RepaintLabel);
    FRefreshTimer.start();
}

// The named controls, when the description has them (no report when it does not).
TSkProgressBar* TfrmProgress::Bar() const {
    if (!FEngine)
        return nullptr;
    const bool report = FEngine->ShowErrors;
    FEngine->ShowErrors = false;
    TSkProgressBar* bar = FEngine->Registry().Find<TSkProgressBar>(QStringLiteral("progress"));
    FEngine->ShowErrors = report;
    return bar;
}

TSkLabel* TfrmProgress::Label() const {
    if (!FEngine)
        return nullptr;
    const bool report = FEngine->ShowErrors;
    FEngine->ShowErrors = false;
    TSkLabel* label = FEngine->Registry().Find<TSkLabel>(QStringLiteral("label_massage"));
    FEngine->ShowErrors = report;
    return label;
}

void TfrmProgress::SetProgress(int percent) {
    if (TSkProgressBar* bar = Bar())
        bar->SetPosition(percent);
}

int TfrmProgress::Progress() const {
    TSkProgressBar* bar = Bar();
    return bar ? bar->Position() : 0;
}

void TfrmProgress::RepaintLabel() {
    if (TSkLabel* label = Label())
        label->repaint();
}

void TfrmProgress::HandleAction(const RHelpAction&) {}

void TfrmProgress::closeEvent(QCloseEvent* e) {
    // The window is made once and shown around each piece of work: closing only hides it.
    e->ignore();
    hide();
}

void TfrmProgress::changeEvent(QEvent* e) {
    TSkForm::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        RepaintLabel();
}
