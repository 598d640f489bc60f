#include "engine/kinds/skHtmlKind.h"

#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skPopMenu.h"
#include "controls/skWindowValues.h"
#include "engine/kinds/skTreeKind.h"
#include "engine/skKinds.h"
#include "engine/skPrintDescription.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/skHTML.h"
#include "print/uPrintViewer.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <QMouseEvent>

using properties::IsKey;

namespace {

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

// Its links' actions go to the engine's RunAction.
QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* h = new TSkHtml(parent);
    h->OnAction = [&e](const RHelpAction& a) { e.RunAction(a); };
    h->show(); // visible by default, also under a window that is already shown
    return h;
}

// A page that cannot be found is reported and the other keys go on.
void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* h = static_cast<TSkHtml*>(w);
    if (IsKey(key, "anchor")) {
        ApplyAnchorText(w, value);
    } else if (IsKey(key, "action")) {
        h->ActionPrefix = value;
    } else if (IsKey(key, "move_cursor")) {
        h->SetDragScroll(ParseBool(value, false));
    } else if (IsKey(key, "load")) {
        try {
            h->LoadPage(value);
        } catch (const EInOutError& err) {
            dialogs::ShowError(err.text());
        }
    } else if (IsKey(key, "menu")) {
        h->Viewer()->SetPopupMenu(e.Registry().Find<TSkPopMenu>(value));
    } else if (IsKey(key, "color")) {
        h->Viewer()->SetDefBackground(properties::KeyColor(value));
    } else if (IsKey(key, "link_tree_ex")) {
        if (QObject* t = e.Registry().FindOfKind(value, TKind::TreeEx))
            LinkTreeToHtml(h, t, true);
    } else if (IsKey(key, "link_tree")) {
        if (QObject* t = e.Registry().FindOfKind(value, TKind::Tree))
            LinkTreeToHtml(h, t, false);
    } else if (IsKey(key, "label_title")) {
        h->TitleLabel = qobject_cast<QWidget*>(e.Registry().FindOfKind(value, TKind::Label));
    } else if (IsKey(key, "font_name")) {
        h->Viewer()->SetDefFontName(value);
    } else if (IsKey(key, "font_size")) {
        h->Viewer()->SetDefFontSize(StrToInt(value));
    } else if (IsKey(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (IsKey(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (IsKey(key, "move")) {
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

// A page that cannot be found raises EInOutError, which ends the action.
void htmlLoad(TCommandCall& c) {
    if (TSkHtml* h = FindHtml(c.Engine, c.A0)) {
        h->SyncLinkedTree(c.A1);
        h->LoadPage(c.A1);
    }
}

void htmlBack(TCommandCall& c) {
    TSkHtml* h = FindHtml(c.Engine, c.A0);
    if (shown(h)) {
        h->GoBack();
        followHistory(h);
    }
}

void htmlForward(TCommandCall& c) {
    TSkHtml* h = FindHtml(c.Engine, c.A0);
    if (shown(h)) {
        h->GoForward();
        followHistory(h);
    }
}

void htmlCopy(TCommandCall& c) {
    TSkHtml* h = FindHtml(c.Engine, c.A0);
    if (shown(h))
        h->Viewer()->CopyToClipboard();
}

void htmlSelAll(TCommandCall& c) {
    TSkHtml* h = FindHtml(c.Engine, c.A0);
    if (shown(h))
        h->Viewer()->SelectAll();
}

void htmlGoTop(TCommandCall& c) {
    if (TSkHtml* h = FindHtml(c.Engine, c.A0))
        h->SetDocPosition(0);
}

// A history menu's item: the linked trees follow as they do for back and forward.
void htmlGoHistory(TCommandCall& c) {
    if (TSkHtml* h = FindHtml(c.Engine, c.A0)) {
        h->GoHistory(StrToInt(c.A1));
        followHistory(h);
    }
}

void htmlPrint(TCommandCall& c) {
    if (TSkHtml* h = FindHtml(c.Engine, c.A0))
        PrintViewer(h->Viewer());
}

void htmlPreview(TCommandCall& c) {
    if (TSkHtml* h = FindHtml(c.Engine, c.A0))
        PreviewViewer(c.Engine.Window(), h->Viewer());
}

// Needs no printer: a teacher without one can still hand a page out.
void htmlSavePdf(TCommandCall& c) {
    if (TSkHtml* h = FindHtml(c.Engine, c.A0))
        SaveViewerPdf(c.Engine.Window(), h->Viewer());
}

const TCommandRow Commands[] = {
    {"html_load", htmlLoad},
    {"html_back", htmlBack},
    {"html_forward", htmlForward},
    {"html_copy", htmlCopy},
    {"html_sel_all", htmlSelAll},
    {"html_go_top", htmlGoTop},
    {"html_go_history", htmlGoHistory},
    {"html_print", htmlPrint},
    {"html_preview", htmlPreview},
    {"html_save_pdf", htmlSavePdf},
};

} // namespace

TSkHtml* FindHtml(TSkWindowContext& e, const QString& name) {
    return e.Registry().Find<TSkHtml>(name);
}

extern const TKindModule HtmlKind = {
    .Kind = TKind::Html,
    .Make = make,
    .ApplyKey = applyKey,
    .Commands = Commands,
};
