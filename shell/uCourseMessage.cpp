#include "shell/uCourseMessage.h"

#include "archive/gPackPaths.h"
#include "controls/skLabel.h"
#include "engine/skUseStract.h"
#include "shell/uProgress.h"

#include <QApplication>
#include <QFont>
#include <memory>

namespace {

const char kDescription[] = "struct_message.txt";

// The application's main window: the parentless window the active one belongs to, else
// the first shown parentless skinned window.
QWidget* MainWindow() {
    if (QWidget* w = QApplication::activeWindow()) {
        while (w->parentWidget())
            w = w->parentWidget()->window();
        return w;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget() && w->isVisible() && qobject_cast<TSkForm*>(w))
            return w;
    return nullptr;
}

// The course's message window; false when its description has no label for the text,
// so the caller can still show it.
bool ShowInMessageWindow(const QString& text) {
    auto window = std::make_unique<TfrmFORM>(MainWindow());
    auto engine = std::make_unique<TSkStract>(window.get(), QString::fromLatin1(kDescription));
    engine->Build();
    if (!engine->FormName.isEmpty())
        window->setObjectName(engine->FormName); // the name the dialog seam knows it by
    engine->ActivatePage();
    engine->ShowErrors = false;
    TSkLabel* label = engine->Registry().Find<TSkLabel>(QStringLiteral("label_messge"));
    engine->ShowErrors = true;
    if (!label)
        return false;
    label->SetFullCaption(text); // its own shortening rules apply to the whole text
    window->ShowModal();
    engine.reset(); // its controls go before the window
    return true;
}

void ShowWindowOrBox(const QString& text, const QFont* font) {
    if (PackFileExists(QString::fromLatin1(kDescription)) && ShowInMessageWindow(text))
        return;
    ShowCourseMessageBox(text, font);
}

} // namespace

TCourseMessageShower InstallCourseMessage() {
    return SetCourseMessageShower(ShowWindowOrBox);
}
