#include "engine/skDispatch.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skPopMenu.h"
#include "engine/skCommand.h"
#include "engine/skKinds.h"
#include "engine/skNavigation.h"
#include "engine/skWindowContext.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uHostFs.h"
#include "util/uShell.h"
#include "util/uValues.h"

#include <QDir>
#include <QHash>
#include <QThread>
#include <memory>
#include <vector>

namespace {

using CommandFn = void (*)(TCommandCall&);

// --- the window's commands -----------------------------------------------------------------

void formClose(TCommandCall& c) {
    // A malformed result fails before anything changed: the window stays as it was.
    const int result = c.A0.isEmpty() ? 0 : StrToInt(c.A0);
    c.Engine.SuspendImageScaling();
    TSkForm* f = c.Engine.Window();
    if (c.A0.isEmpty()) {
        // A window may refuse to close (a test left unchecked): the program goes on then.
        if (f->close())
            TSkForm::ExitProgram(0);
        return;
    }
    f->setProperty("tag", result);
    f->SetModalResult(result);
    f->close();
}

void formMini(TCommandCall& c) {
    c.Engine.Window()->SkinFrame->Minimize();
}

void formMaxi(TCommandCall& c) {
    c.Engine.SuspendImageScaling();
    c.Engine.Window()->SkinFrame->MaximizeOrRestore();
    c.Engine.ResumeImageScaling();
    c.Engine.Window()->update();
}

void formShow(TCommandCall& c) {
    if (c.A0.isEmpty())
        return;
    c.Engine.ShowModalWindow(c.A0);
}

void menuShow(TCommandCall& c) {
    TSkPopMenu* menu = c.Engine.Registry().Find<TSkPopMenu>(c.A0);
    if (!menu)
        return;
    navigation::FillHistoryMenu(c.Engine, menu);
    RHelpAction at = c.Action;
    if (at.X == 0 && at.Y == 0 && at.Height == 0 && !c.A1.isEmpty()) {
        auto* w = qobject_cast<QWidget*>(c.Engine.Registry().FindOfKind(c.A1, TKind::Button));
        if (!w)
            w = qobject_cast<QWidget*>(c.Engine.Registry().FindOfKind(c.A1, TKind::SpButton));
        if (w)
            dispatch::PlaceAt(at, w);
        else
            dialogs::ShowMessage(QStringLiteral("menu_show. Не найден контрол ") + c.A1);
    }
    menu->Popup(at.X, at.Y + at.Height);
}

void menuDelFavore(TCommandCall& c) {
    navigation::DeleteFavorite(c.Engine, c.Command.ArgText);
}

// The program or document starts with its own folder as the working folder.
void run(TCommandCall& c) {
    const QString file = ProgramPath(c.A0);
    const QString folder = hostfs::resolveExisting(file.left(file.lastIndexOf(u'\\') + 1));
    const QString previous = QDir::currentPath();
    const bool moved = !folder.isEmpty() && QDir::setCurrent(folder);
    ShellOpen(file, c.A1, QStringLiteral("open"));
    if (moved)
        QDir::setCurrent(previous);
}

void setVisible(TCommandCall& c) {
    if (auto* w = qobject_cast<QWidget*>(c.Engine.Registry().FindControl(c.A0)))
        SkCtl(w)->SetVisible(ParseBool(c.A1, true));
}

void setEnabled(TCommandCall& c) {
    if (auto* w = qobject_cast<QWidget*>(c.Engine.Registry().FindControl(c.A0)))
        SkCtl(w)->SetEnabled(ParseBool(c.A1, true));
}

void helpId(TCommandCall& c) {
    c.Engine.HelpTopic = c.A0;
}

// The help file goes to the shell, which opens it with whatever reads it; the topic
// travels as the parameter.
void help(TCommandCall& c) {
    ShellOpen(ProgramPath(c.A0), c.A1.isEmpty() ? c.Engine.HelpTopic : c.A1,
              QStringLiteral("open"));
}

void test(TCommandCall& c) {
    dialogs::ShowMessage(c.A0 + QStringLiteral("*") + c.A1);
}

// Commands of no kind (menu_del_favore: a favourite of any menu). The tree, media, flash,
// image and grid commands and the trees' favourites come with their kinds.
const TCommandRow WindowCommands[] = {
    {"form_close", formClose},
    {"form_mini", formMini},
    {"form_maxi", formMaxi},
    {"form_show", formShow},
    {"menu_show", menuShow},
    {"menu_del_favore", menuDelFavore},
    {"run", run},
    {"visible", setVisible},
    {"enabled", setEnabled},
    {"help_id", helpId},
    {"help", help},
    {"test", test},
};

// Every built-in command by name: the window's, then each kind's (the first row of a name
// wins).
QHash<QString, CommandFn> commandTable() {
    QHash<QString, CommandFn> table;
    auto add = [&table](std::span<const TCommandRow> rows) {
        for (const TCommandRow& r : rows) {
            const QString name = QString::fromLatin1(r.Name);
            if (!table.contains(name))
                table.insert(name, r.Run);
        }
    };
    add(WindowCommands);
    for (const TKindModule* m : KindModules())
        add(m->Commands);
    return table;
}

CommandFn builtIn(const QString& name) {
    static const QHash<QString, CommandFn> table = commandTable();
    return table.value(name, nullptr);
}

// --- nesting ------------------------------------------------------------------------------

// Runs inside runs: a click that clicks, an action that runs an action, a window whose
// building opens a window. A course can make the chain endless, so it is cut at a depth no
// sane course reaches, reported once, and the player goes on.
constexpr int kMaxRunDepth = 32;
constexpr int kShownCommandLength = 120;

struct TRunFrame {
    QString Command;
    int LoopLevel; // the event loop it runs in: a modal window's loop starts a new chain
};

struct TRunNesting {
    std::vector<TRunFrame> Frames;
    bool Cut = false; // a chain was cut and is being unwound: nothing more runs in it
    int CutLevel = 0;
    QString Report;
};

TRunNesting& nesting() {
    static TRunNesting n;
    return n;
}

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

QString shortCommand(const QString& text) {
    return text.size() > kShownCommandLength ? text.left(kShownCommandLength) + u'…' : text;
}

// The commands that went round, from the first repetition of the last one; the last
// frames when nothing repeated.
QString loopedChain(const std::vector<TRunFrame>& frames, const QString& next) {
    QStringList chain;
    for (const TRunFrame& f : frames)
        chain << shortCommand(f.Command);
    chain << shortCommand(next);
    qsizetype from = chain.lastIndexOf(chain.last(), chain.size() - 2);
    if (from < 0)
        from = std::max<qsizetype>(0, chain.size() - 4);
    return chain.mid(from).join(QStringLiteral("\r\n→ "));
}

QString LoopMessage(const QString& chain) {
    return QStringLiteral("Команды курса вызывают друг друга без конца; действие прервано:\r\n") +
           chain;
}

// One run on the chain; the chain is cut and reported when it is too deep.
class TRunScope {
public:
    explicit TRunScope(const QString& command) {
        TRunNesting& n = nesting();
        const int level = loopLevel();
        if (n.Cut && level > n.CutLevel)
            n.Cut = false; // a modal window opened meanwhile runs its own chains
        if (n.Cut)
            return;
        if (int(n.Frames.size()) >= kMaxRunDepth) {
            n.Cut = true;
            n.CutLevel = level;
            n.Report = LoopMessage(loopedChain(n.Frames, command));
            return;
        }
        n.Frames.push_back({command, level});
        Entered = true;
    }
    ~TRunScope() {
        TRunNesting& n = nesting();
        if (Entered)
            n.Frames.pop_back();
        // Back at the first run of the chain's event loop: the cut chain is told of once.
        if (!n.Cut || (!n.Frames.empty() && n.Frames.back().LoopLevel >= n.CutLevel))
            return;
        n.Cut = false;
        const QString report = std::exchange(n.Report, QString());
        if (!report.isEmpty())
            dialogs::ShowError(report);
    }
    bool Runs() const { return Entered; }
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

private:
    bool Entered = false;
};

} // namespace

namespace dispatch {

QStringList BuiltInNames() {
    QStringList names;
    for (const TCommandRow& r : WindowCommands)
        names << QString::fromLatin1(r.Name);
    for (const TKindModule* m : KindModules())
        for (const TCommandRow& r : m->Commands)
            names << QString::fromLatin1(r.Name);
    return names;
}

void PlaceAt(RHelpAction& a, QWidget* w) {
    const QPoint p = w->mapToGlobal(w->contentsRect().topLeft());
    a.X = p.x();
    a.Y = p.y();
    a.Height = w->height();
}

void Run(TSkWindowContext& e, const RHelpAction& action) {
    const RHelpAction act = action;
    const TRunScope scope(act.Command);
    if (!scope.Runs())
        return;
    const TSkCommand commands(act.Command);
    QPointer<TSkWindowContext> alive(&e);
    try {
        for (int i = 0; i < commands.Count() && !TSkForm::ProgramEnding; ++i) {
            if (nesting().Cut)
                return; // a run inside this one went round without end
            const RCommand cmd = commands[i];
            TCommandCall call{e, act, cmd, CommandArg(cmd.Args, 0), CommandArg(cmd.Args, 1)};
            if (CommandFn fn = builtIn(cmd.Name)) {
                fn(call);
                if (!alive)
                    return;
                continue;
            }
            if (cmd.Name == QLatin1String("nil"))
                continue;
            // The owner's commands end the action: it gets the command and what follows
            // it, and runs what it will of that.
            const TOwnerCommand* row = e.OwnerCommand(cmd.Name);
            if (!row && !e.OnAction && !e.OtherCommand())
                continue; // nobody to hand it to: dropped
            RHelpAction out = act;
            out.Command = commands.CommandText(i);
            if (const QString rest = commands.Rest(i); !rest.isEmpty())
                out.Command += QStringLiteral("//") + rest;
            // A copy: the owner may replace its rows meanwhile.
            if (const TOwnerRun run = row ? row->Run : e.OtherCommand()) {
                TCommandCall handed{e, out, cmd, call.A0, call.A1};
                run(handed);
                return;
            }
            const TActionEvent owner = e.OnAction; // the owner may replace it meanwhile
            if (owner)
                owner(out);
            return;
        }
    } catch (const EConvertError& err) {
        dialogs::ShowError(err.text());
    } catch (const EInOutError& err) {
        dialogs::ShowError(err.text()); // a page the view cannot find ends the action
    }
}

void Click(TSkWindowContext& e, QObject* component) {
    RHelpAction a;
    a.Sender = component;
    if (auto* item = qobject_cast<TSkItem*>(component)) {
        a.Command = item->Action;
        e.RunAction(a);
        return;
    }
    const TKindModule* kind = KindModule(e.Registry().KindOf(component));
    if (kind && kind->Click && !kind->Click(e, component, a))
        return;
    e.RunAction(a);
}

void Key(TSkWindowContext& e, QObject* component, int key) {
    RHelpAction a;
    a.Sender = component;
    const TKindModule* kind = KindModule(e.Registry().KindOf(component));
    if (kind && kind->KeyPress)
        kind->KeyPress(component, key, a);
    e.RunAction(a);
}

} // namespace dispatch
