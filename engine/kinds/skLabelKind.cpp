// The label (type label): a caption that may be cut to fit, look like a link or follow an
// html view's title.
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skWindowValues.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/skHTML.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* l = new TSkLabel(parent);
    // Set before any key is applied, so a `skin` key in the section replaces this default.
    SkCtl(l)->SetSkinObject(QStringLiteral("default"));
    return l;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* l = static_cast<TSkLabel*>(w);
    // The empty branch is deliberate: a key the shared handler accepts ends the chain here. It
    // gets the address of Action, the field click reads later.
    if (properties::ApplySharedKey(w, key, value, &l->Action)) {
    } else if (IsKey(key, "url")) {
        l->SetUrlStyle(ParseBool(value, false));
    } else if (IsKey(key, "cut_length")) {
        l->SetCutLength(ParseBool(value, false));
    } else if (IsKey(key, "caption")) {
        l->SetFullCaption(value);
    } else if (IsKey(key, "font")) {
        properties::ApplyFont(w, value);
    } else if (IsKey(key, "text_align")) {
        l->setAlignment(TextAlignToQt(ParseTextAlign(value)));
    } else if (IsKey(key, "html_title")) {
        // The link is stored in the view, not in the label. The view is looked up at this moment,
        // so it must already be registered; when none is found the label is left as it was.
        if (TSkHtml* h = FindHtml(e, value))
            h->TitleLabel = l;
    } else if (IsKey(key, "word_wrap")) {
        l->setWordWrap(ParseBool(value, false));
    } else if (IsKey(key, "auto_size")) {
        // Sizes the label once, from the size hint it has now, and keeps its corner: at left 10,
        // top 20 with a hint of 80 by 15 it becomes 80 by 15 at the same place. A caption or font
        // applied later is not measured again here.
        if (ParseBool(value, false))
            SkCtl(w)->SetBounds(SkCtl(w)->Left(), SkCtl(w)->Top(), l->sizeHint().width(),
                                l->sizeHint().height());
    } else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
    }
}

// Hands over the stored action unchanged and accepts the click even when that action is empty.
bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    a.Command = static_cast<TSkLabel*>(control)->Action;
    return true;
}

// A0 names the label and A1 is its new text, set through the same call as the `caption` key.
void label(TCommandCall& c) {
    if (TSkLabel* l = c.Engine.Registry().Find<TSkLabel>(c.A0))
        l->SetFullCaption(c.A1);
}

const TCommandRow Commands[] = {
    {"label", label},
};

} // namespace

extern const TKindModule LabelKind = {
    .Kind = TKind::Label,
    .Make = make,
    .Prepare = properties::DragWhenMoving, // after its keys, whichever they were
    .ApplyKey = applyKey,
    .Click = click,
    .Commands = Commands,
};
