// The dispatcher: built-in commands act on the window's controls; the first command
// that is not built in goes, with the commands after it, to the owner's OnAction.
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skForm.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skPanel.h"
#include "controls/skParentPanel.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skSplitter.h"
#include "engine/skUseStract.h"
#include "html/skHtmlEngine.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uHostFs.h"
#include "util/uShell.h"
#include "util/uValues.h"

#include <QDir>
#include <memory>

namespace {

// One command being run.
struct TCall {
    TSkStract& E;
    const RHelpAction& Action;
    const RCommand& Cmd;
    QString A0, A1;
};

using CommandFn = void (*)(TCall&);

// Screen position of a control's client area and its height, for menus opened under it.
void placeAt(RHelpAction& a, QWidget* w) {
    const QPoint p = w->mapToGlobal(w->contentsRect().topLeft());
    a.X = p.x();
    a.Y = p.y();
    a.Height = w->height();
}

void clickBut(TCall& c) {
    if (QObject* b = c.E.FindButton(c.A0))
        c.E.OnControlClick(b);
}

void clickSpBut(TCall& c) {
    if (QObject* b = c.E.FindSpeedButton(c.A0))
        c.E.OnControlClick(b);
}

void spbuttonDown(TCall& c) {
    if (TSkSpeedButton* b = c.E.FindSpeedButton(c.A0)) {
        b->Pressed = ParseBool(c.A1, true);
        b->SetDown(b->Pressed);
    }
}

void formClose(TCall& c) {
    // A malformed result fails before anything changed: the window stays as it was.
    const int result = c.A0.isEmpty() ? 0 : StrToInt(c.A0);
    c.E.SuspendImageScaling();
    TSkForm* f = c.E.Window();
    if (c.A0.isEmpty()) {
        f->close();
        TSkForm::ExitProgram(0);
        return;
    }
    f->setProperty("tag", result);
    f->SetModalResult(result);
    f->close();
}

void formMini(TCall& c) {
    c.E.Window()->SkinFrame->Minimize();
}

void formMaxi(TCall& c) {
    c.E.SuspendImageScaling();
    c.E.Window()->SkinFrame->MaximizeOrRestore();
    c.E.ResumeImageScaling();
    c.E.Window()->update();
}

void formShow(TCall& c) {
    if (c.A0.isEmpty())
        return;
    // A blank skinned window of this one; its engine has no owner callback.
    auto window = std::make_unique<TSkForm>(c.E.Window());
    auto engine = std::make_unique<TSkStract>(window.get(), c.A0);
    engine->Build();
    window->setObjectName(engine->FormName); // the name the dialog seam knows it by
    engine->ActivatePage();
    window->ShowModal();
    engine.reset();
}

void menuShow(TCall& c) {
    TSkPopMenu* menu = c.E.FindPopMenu(c.A0);
    if (!menu)
        return;
    RHelpAction at = c.Action;
    if (at.X == 0 && at.Y == 0 && at.Height == 0 && !c.A1.isEmpty()) {
        QWidget* w = c.E.FindButton(c.A1);
        if (!w)
            w = c.E.FindSpeedButton(c.A1);
        if (w)
            placeAt(at, w);
        else
            dialogs::ShowMessage(QStringLiteral("menu_show. Не найден контрол ") + c.A1);
    }
    menu->Popup(at.X, at.Y + at.Height);
}

// The program or document starts with its own folder as the working folder.
void run(TCall& c) {
    const QString file = ProgramPath(c.A0);
    const QString folder = hostfs::resolveExisting(file.left(file.lastIndexOf(u'\\') + 1));
    const QString previous = QDir::currentPath();
    const bool moved = !folder.isEmpty() && QDir::setCurrent(folder);
    ShellOpen(file, c.A1, QStringLiteral("open"));
    if (moved)
        QDir::setCurrent(previous);
}

void label(TCall& c) {
    if (TSkLabel* l = c.E.FindLabel(c.A0))
        l->SetFullCaption(c.A1);
}

void comboLoad(TCall& c) {
    if (TSkComboBox* b = c.E.FindComboBox(c.A0)) {
        b->LoadItems(c.A1);
        b->setCurrentIndex(-1);
        if (b->count() > 0) {
            b->setCurrentIndex(0);
            if (!b->ChangeDetached())
                c.E.OnControlClick(b); // the new selection is a change like the user's
        }
    }
}

void setVisible(TCall& c) {
    if (auto* w = qobject_cast<QWidget*>(c.E.FindControl(c.A0)))
        SkCtl(w)->SetVisible(ParseBool(c.A1, true));
}

void setEnabled(TCall& c) {
    if (auto* w = qobject_cast<QWidget*>(c.E.FindControl(c.A0)))
        SkCtl(w)->SetEnabled(ParseBool(c.A1, true));
}

void splitShowOrHide(TCall& c) {
    if (TSkSplitter* s = c.E.FindSplitter(c.A0))
        s->ToggleVisible();
}

void panelShowOrHide(TCall& c) {
    if (TSkPanel* p = c.E.FindPanel(c.A0))
        p->ToggleVisible();
}

void parpanelShowOrHide(TCall& c) {
    if (TParentPanel* p = c.E.FindParentPanel(c.A0))
        p->ToggleVisible();
}

void spbuttonShowOrHide(TCall& c) {
    if (TSkSpeedButton* b = c.E.FindSpeedButton(c.A0))
        b->ToggleVisible();
}

void buttonShowOrHide(TCall& c) {
    if (TSkButton* b = c.E.FindButton(c.A0))
        b->ToggleVisible();
}

void sbuttonDown(TCall& c) {
    if (TSkSpeedButton* b = c.E.FindSpeedButton(c.A0))
        b->ToggleDown();
}

void helpId(TCall& c) {
    c.E.HelpTopic = c.A0;
}

// The help file goes to the shell, which opens it with whatever reads it; the topic
// travels as the parameter.
void help(TCall& c) {
    ShellOpen(ProgramPath(c.A0), c.A1.isEmpty() ? c.E.HelpTopic : c.A1, QStringLiteral("open"));
}

void test(TCall& c) {
    dialogs::ShowMessage(c.A0 + QStringLiteral("*") + c.A1);
}

void html(TCall& c) {
    RunHtmlCommand(c.E, c.Cmd.Name, c.A0, c.A1);
}

struct TCommandRow {
    const char* Name;
    CommandFn Run;
};

// One row per built-in command. The html, tree, media, flash, image and grid commands
// and the favourites join when their kinds land.
const TCommandRow CommandRows[] = {
    {"click_but", clickBut},
    {"click_spbut", clickSpBut},
    {"spbutton_down", spbuttonDown},
    {"form_close", formClose},
    {"form_mini", formMini},
    {"form_maxi", formMaxi},
    {"form_show", formShow},
    {"menu_show", menuShow},
    {"run", run},
    {"label", label},
    {"combo_load", comboLoad},
    {"visible", setVisible},
    {"enabled", setEnabled},
    {"split_show_or_hide", splitShowOrHide},
    {"panel_show_or_hide", panelShowOrHide},
    {"parpanel_show_or_hide", parpanelShowOrHide},
    {"spbutton_show_or_hide", spbuttonShowOrHide},
    {"button_show_or_hide", buttonShowOrHide},
    {"sbutton_down", sbuttonDown},
    {"help_id", helpId},
    {"help", help},
    {"test", test},
    {"html_load", html},
    {"html_back", html},
    {"html_forward", html},
    {"html_copy", html},
    {"html_sel_all", html},
    {"html_go_top", html},
    {"html_go_history", html},
};

CommandFn builtIn(const QString& name) {
    for (const TCommandRow& r : CommandRows)
        if (name == QLatin1String(r.Name))
            return r.Run;
    return nullptr;
}

} // namespace

void TSkStract::RunAction(const RHelpAction& action) {
    const RHelpAction act = action;
    const TSkCommand commands(act.Command);
    QPointer<TSkStract> alive(this);
    try {
        for (int i = 0; i < commands.Count() && !TSkForm::ProgramEnding; ++i) {
            const RCommand& cmd = commands[i];
            TCall call{*this, act, cmd, CommandArg(cmd.Args, 0), CommandArg(cmd.Args, 1)};
            if (CommandFn fn = builtIn(cmd.Name)) {
                fn(call);
                if (!alive)
                    return;
                continue;
            }
            if (cmd.Name == QLatin1String("nil"))
                continue;
            if (!OnAction)
                continue; // nobody to hand it to: dropped
            RHelpAction out = act;
            out.Command = commands.CommandText(i);
            if (!cmd.Rest.isEmpty())
                out.Command += QStringLiteral("//") + cmd.Rest;
            const TActionEvent owner = OnAction; // the owner may replace it meanwhile
            owner(out);
            return;
        }
    } catch (const EConvertError& e) {
        dialogs::ShowError(e.text());
    } catch (const EInOutError& e) {
        dialogs::ShowError(e.text()); // a page the view cannot find ends the action
    }
}

void TSkStract::RunCommand(const QString& text) {
    RHelpAction a;
    a.Command = text;
    RunAction(a);
}

void TSkStract::OnControlClick(QObject* component) {
    RHelpAction a;
    a.Sender = component;
    if (auto* item = qobject_cast<TSkItem*>(component)) {
        a.Command = item->Action;
        RunAction(a);
        return;
    }
    switch (KindOf(component)) {
    case TKind::SpinEdit: {
        auto* s = static_cast<TSkSpinEdit*>(component);
        a.Command = InsertArg(s->Action, s->Text(), false);
        break;
    }
    case TKind::ComboBox: {
        auto* c = static_cast<TSkComboBox*>(component);
        if (c->ReadOnly && c->currentIndex() < 0)
            return;
        a.Command = InsertArg(c->Action, c->SelectedValue(), false);
        break;
    }
    case TKind::ListBox: {
        auto* l = static_cast<TSkListBox*>(component);
        const int i = l->ItemIndex();
        if (i < 0 || l->ItemValue(i).isEmpty())
            return;
        a.Command = InsertArg(l->Action, l->ItemValue(i), true);
        break;
    }
    case TKind::Button: {
        auto* b = static_cast<TSkButton*>(component);
        a.Command = b->Action;
        placeAt(a, b);
        break;
    }
    case TKind::SpButton: {
        auto* b = static_cast<TSkSpeedButton*>(component);
        a.Command = b->Action;
        placeAt(a, b);
        break;
    }
    case TKind::Panel:
        a.Command = static_cast<TSkPanel*>(component)->Action;
        break;
    case TKind::ParentPanel:
        a.Command = static_cast<TParentPanel*>(component)->Action;
        break;
    case TKind::Label:
        a.Command = static_cast<TSkLabel*>(component)->Action;
        break;
    case TKind::CheckBox: {
        auto* c = static_cast<TSkCheckBox*>(component);
        a.Command = InsertArg(c->Action, c->CheckedText(), true);
        const bool on = c->isChecked();
        for (const QString& name : c->EnableList) {
            if (auto* w = qobject_cast<QWidget*>(FindControl(name)))
                SkCtl(w)->SetEnabled(on);
            else
                ReportError(QStringLiteral("Проверте параметр enable_control для чекьокса ") +
                            c->objectName());
        }
        break;
    }
    default:
        break; // nothing to run
    }
    RunAction(a);
}

void TSkStract::OnControlKey(QObject* component, int key) {
    RHelpAction a;
    a.Sender = component;
    if (KindOf(component) == TKind::EditBox && key == 13)
        a.Command = static_cast<TSkEditBox*>(component)->Action;
    RunAction(a);
}

void TSkStract::OnTreeExSelect(QObject* tree, bool selected) {
    if (selected)
        OnControlClick(tree);
}
