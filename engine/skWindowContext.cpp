#include "engine/skWindowContext.h"

#include "controls/skForm.h"
#include "util/uDialogs.h"

TSkWindowContext::TSkWindowContext() {
    FRegistry.OnMiss = [this](const QString& message) { ReportError(message); };
}

TSkWindowContext::~TSkWindowContext() = default;

void TSkWindowContext::RunCommand(const QString& text) {
    RHelpAction a;
    a.Command = text;
    RunAction(a);
}

const TOwnerCommand* TSkWindowContext::OwnerCommand(const QString& name) const {
    for (const TOwnerCommand& row : OwnerRows)
        if (row.Name == name)
            return &row;
    return nullptr;
}

QString TSkWindowContext::Where() const {
    if (ReportLine <= 0)
        return {};
    TSkForm* window = Window();
    return QStringLiteral("%1:%2: ")
        .arg(window ? window->DescriptionFile : QString())
        .arg(ReportLine);
}

void TSkWindowContext::ReportError(const QString& message) {
    if (!ShowErrors)
        return;
    TSkForm* window = Window();
    if (ReportLine > 0)
        dialogs::ShowError(Where() + message);
    else
        dialogs::ShowError((window ? window->DescriptionFile : QString()) + QStringLiteral("\r\n") +
                           message);
}
