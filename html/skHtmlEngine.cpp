#include "html/skHtmlEngine.h"

#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skPopMenu.h"
#include "controls/skWindowValues.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <QMouseEvent>

namespace {

bool is(const QString& key, const char* name) {
    return key == QLatin1String(name);
}

ILinkedTree* linkedTree(QObject* o) {
    return dynamic_cast<ILinkedTree*>(o);
}

// The view's own visibility, as the history and clipboard commands ask for it.
bool shown(TSkHtml* h) {
    return h && SkCtl(h)->Visible();
}

// The linked trees follow the page of the history entry the view moved to.
void followHistory(TSkHtml* h) {
    const THtmlViewer* v = h->Viewer();
    if (v->History().IsValid(v->HistoryIndex()))
        h->SyncLinkedTree(v->History().Item(v->HistoryIndex()).Name);
}

} // namespace

TSkHtml* FindHtml(TSkStract& e, const QString& name) {
    return qobject_cast<TSkHtml*>(e.FindOfKind(name, TKind::Html));
}

QWidget* MakeHtmlControl(TSkStract& e, QWidget* parent) {
    auto* h = new TSkHtml(parent);
    h->OnAction = [&e](const RHelpAction& a) { e.RunAction(a); };
    h->show(); // visible by default, also under a window that is already shown
    return h;
}

void ApplyHtmlKey(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* h = static_cast<TSkHtml*>(w);
    if (is(key, "anchor")) {
        ApplyAnchorText(w, value);
    } else if (is(key, "action")) {
        h->ActionPrefix = value;
    } else if (is(key, "move_cursor")) {
        h->SetDragScroll(ParseBool(value, false));
    } else if (is(key, "load")) {
        try {
            h->LoadPage(value);
        } catch (const EInOutError& err) {
            dialogs::ShowError(err.text());
        }
    } else if (is(key, "menu")) {
        h->Viewer()->SetPopupMenu(e.FindPopMenu(value));
    } else if (is(key, "color")) {
        h->Viewer()->SetDefBackground(ColorToQColor(ParseColor(value)));
    } else if (is(key, "link_tree_ex")) {
        h->LinkedTreeEx = linkedTree(e.FindOfKind(value, TKind::TreeEx));
    } else if (is(key, "link_tree")) {
        h->LinkedTree = linkedTree(e.FindOfKind(value, TKind::Tree));
    } else if (is(key, "label_title")) {
        h->TitleLabel = qobject_cast<QWidget*>(e.FindOfKind(value, TKind::Label));
    } else if (is(key, "font_name")) {
        h->Viewer()->SetDefFontName(value);
    } else if (is(key, "font_size")) {
        h->Viewer()->SetDefFontSize(StrToInt(value));
    } else if (is(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (is(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (is(key, "move")) {
        if (ParseBool(value, false)) {
            QPointer<TSkForm> form = e.Window();
            h->OnWindowDrag = [form, h](QMouseEvent* m) {
                if (form)
                    form->StartDrag(h, m->button(), m->modifiers(), int(m->position().x()),
                                    int(m->position().y()));
            };
        }
    }
}

bool RunHtmlCommand(TSkStract& e, const QString& name, const QString& a0, const QString& a1) {
    if (!name.startsWith(QLatin1String("html_")))
        return false;
    if (is(name, "html_load")) {
        if (TSkHtml* h = FindHtml(e, a0)) {
            h->SyncLinkedTree(a1);
            h->LoadPage(a1);
        }
    } else if (is(name, "html_back")) {
        TSkHtml* h = FindHtml(e, a0);
        if (shown(h)) {
            h->GoBack();
            followHistory(h);
        }
    } else if (is(name, "html_forward")) {
        TSkHtml* h = FindHtml(e, a0);
        if (shown(h)) {
            h->GoForward();
            followHistory(h);
        }
    } else if (is(name, "html_copy")) {
        TSkHtml* h = FindHtml(e, a0);
        if (shown(h))
            h->Viewer()->CopyToClipboard();
    } else if (is(name, "html_sel_all")) {
        TSkHtml* h = FindHtml(e, a0);
        if (shown(h))
            h->Viewer()->SelectAll();
    } else if (is(name, "html_go_top")) {
        if (TSkHtml* h = FindHtml(e, a0))
            h->SetDocPosition(0);
    } else if (is(name, "html_go_history")) {
        if (TSkHtml* h = FindHtml(e, a0))
            h->GoHistory(StrToInt(a1));
    } else {
        return false;
    }
    return true;
}
