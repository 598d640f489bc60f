/*
 * Holds the parts of a window's context that need no engine: error reports, the table of commands
 * its owner runs, and the shortcut from command text to an action. Registry misses and description
 * errors meet in `ReportError`, which takes its position from `ReportLine` and its file name from
 * `Window()`. Owner rows are filtered once, when set, so later lookups need no check against the
 * format table.
 */
#include "engine/skWindowContext.h"

#include "controls/skForm.h"
#include "util/uDialogs.h"
#include "util/uLogging.h"

int PlatformKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Escape:
        return 27;
    default:
        return qtKey;
    }
}

TSkWindowContext::TSkWindowContext() {
    FRegistry.OnMiss = [this](const QString& message) { ReportError(message); };
}

TSkWindowContext::~TSkWindowContext() = default;

void TSkWindowContext::RunCommand(const QString& text) {
    RHelpAction a;
    a.Command = text;
    RunAction(a);
}

void TSkWindowContext::SetOwnerCommands(format::TOwner owner, std::vector<TOwnerCommand> rows,
                                        TOwnerRun other) {
    // The format table is the one list of command names: a row it does not know would run
    // a command no author can look up.
    std::erase_if(rows, [owner](const TOwnerCommand& row) {
        // Owner and name must both match, and case counts; a name listed for another owner doesn't
        // save the row.
        for (const format::TCommandFormat& c : format::Commands())
            if (c.Owner == owner && qstrcmp(c.Name, row.Name) == 0)
                return false;
        qCWarning(lcEngine) << "an owner's command the format table does not list:" << row.Name;
        return true;
    });
    OwnerRows = std::move(rows);
    OwnerOther = std::move(other);
}

// The first row of that name wins. The pointer goes into `OwnerRows`, so the next
// `SetOwnerCommands` invalidates it.
const TOwnerCommand* TSkWindowContext::OwnerCommand(const QString& name) const {
    for (const TOwnerCommand& row : OwnerRows)
        if (name == QLatin1String(row.Name))
            return &row;
    return nullptr;
}

QStringList TSkWindowContext::OwnerCommandNames() const {
    QStringList names;
    for (const TOwnerCommand& row : OwnerRows)
        names << QString::fromLatin1(row.Name);
    return names;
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
    // Suppressed errors still reach the debug log, but open no box.
    if (!ShowErrors) {
        qCDebug(lcEngine).noquote() << "not shown:" << Where() + message;
        return;
    }
    qCWarning(lcEngine).noquote() << Where() + message;
    TSkForm* window = Window();
    // `Where()` is empty without a line, so the other branch names the file itself.
    if (ReportLine > 0)
        dialogs::ShowError(Where() + message);
    else
        dialogs::ShowError((window ? window->DescriptionFile : QString()) + QStringLiteral("\r\n") +
                           message);
}
