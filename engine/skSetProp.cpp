// The property pass: a section's keys applied to its control or to the window.
//
// Order: the splash steps; the control's anchors are remembered and cleared; the common
// keys go from the last key of the section to the first; the kind's keys go in file
// order (one table per kind below); anchors that no key replaced come back. A malformed
// number or colour fails its own key only: its conversion error is shown and the next
// key goes on.
#include "archive/gPack.h"
#include "archive/uPakIniFile.h"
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
#include "controls/skPic.h"
#include "controls/skPopMenu.h"
#include "controls/skProgressBar.h"
#include "controls/skRadioButton.h"
#include "controls/skSkin.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skSplitter.h"
#include "controls/skTrackBar.h"
#include "controls/skWindowValues.h"
#include "engine/skScrollBox.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/skHtmlEngine.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uHostFs.h"
#include "util/uValues.h"

#include <QApplication>
#include <QIcon>
#include <QToolTip>

// The engine's insides the key tables use.
struct TStractAccess {
    // Returns a borrowed pointer: the engine owns the skin and resets it in its destructor, so
    // callers must not keep or delete it.
    static TSkSkin* Skin(TSkStract& e) { return e.Skin.get(); }
};

namespace {

// The application's hint colours, as the form keys last gave them (invalid: the skin's).
QColor HintBackColor, HintTextColor;

using KeyFn = void (*)(TSkStract&, QWidget*, const QString& key, const QString& value);

// The comparison is case sensitive. It works for keys in any case because both passes lower-case
// the key before they hand it on; names in the tables must therefore be written in lower case.
bool is(const QString& key, const char* name) {
    return key == QLatin1String(name);
}

// --- shared key effects ----------------------------------------------------------------

void font(QWidget* w, const QString& value) {
    TSkControl* c = SkCtl(w);
    TFontSpec described;
    // The description starts from the control's present font and colour, so whatever ParseFont
    // leaves untouched is written back as it was.
    described.font = c->Font();
    // A control without a colour of its own reports an invalid one. The palette's text colour then
    // stands in, and unless ParseFont replaces it, it becomes the control's own colour below.
    described.color =
        c->FontColor().isValid() ? c->FontColor() : w->palette().color(QPalette::WindowText);
    ParseFont(described, value);
    c->SetFont(described.font);
    c->SetFontColor(described.color);
}

void skinObject(QWidget* w, const QString& value) {
    // Field 1 is the skin object and field 2 (see skinLink) the file. The window's own skin key
    // has them the other way round: file first, object second. An empty object leaves the present
    // one in place.
    const QString object = StarField(value, 1);
    if (!object.isEmpty())
        SkCtl(w)->SetSkinObject(object);
}

// The second field names a skin file of the control's own; only the first control that
// brings a file in is bound to it.
void skinLink(TSkStract& e, QWidget* w, const QString& value) {
    const QString file = StarField(value, 2);
    TSkSkin* skin = TStractAccess::Skin(e);
    if (skin->AddSkin(file))
        SkCtl(w)->SetThemeLink(skin->FindThemeLink(file));
}

void dragWhenMoving(TSkStract& e, QWidget* w) {
    // Moving comes from the form's keys, which Build applies before it makes any control, so the
    // flag is settled by now. Tables that call this at their end do so for each key: a panel
    // section of five keys binds the same widget five times.
    if (e.Window()->Moving)
        e.Window()->BindDrag(w);
}

QColor color(const QString& value) {
    // A malformed colour leaves here as an EConvertError, before the caller has changed anything,
    // and is caught by guarded around the whole key.
    return ColorToQColor(ParseColor(value));
}

// Keys nearly every kind shares. True when the key was one of them.
bool shared(TSkStract& e, QWidget* w, const QString& key, const QString& value, QString* action) {
    // The common pass has applied the anchor text once already; this second run in file order sets
    // the same value again. Kinds without an Action field pass a null pointer, and for them an
    // action key falls through and reports false.
    if (is(key, "anchor")) {
        ApplyAnchorText(w, value);
    } else if (is(key, "action") && action) {
        *action = value;
    } else if (is(key, "hint")) {
        SkCtl(w)->SetHint(value);
    } else {
        return false;
    }
    return true;
}

// --- the kind tables ---------------------------------------------------------------------

void keysButton(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    // The cast is unchecked, here and in the tables below. It holds because KeyRows pairs each
    // function with the one kind whose class it casts to.
    auto* b = static_cast<TSkButton*>(w);
    if (shared(e, w, key, value, &b->Action))
        return;
    if (is(key, "text_align"))
        b->SetTextAlign(TextAlignToQt(ParseTextAlign(value)));
    else if (is(key, "transparent"))
        SkCtl(w)->SetTransparent(ParseBool(value, true));
    else if (is(key, "word_wrap"))
        b->SetWordWrap(ParseBool(value, false));
    else if (is(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (is(key, "font"))
        font(w, value);
    else if (is(key, "skin")) {
        // The object name and the file are taken from the same value: the object is set whenever
        // it is given, while the theme link changes only when AddSkin accepts the file.
        skinObject(w, value);
        skinLink(e, w, value);
    }
}

void keysSpeedButton(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* b = static_cast<TSkSpeedButton*>(w);
    if (shared(e, w, key, value, &b->Action))
        return;
    if (is(key, "bmp")) {
        b->LoadGlyph(value);
    } else if (is(key, "transparent")) {
        SkCtl(w)->SetTransparent(ParseBool(value, true));
    } else if (is(key, "hint_down")) {
        b->HintDown = value;
    } else if (is(key, "hint_up")) {
        b->HintUp = value;
    } else if (is(key, "caption")) {
        SkCtl(w)->SetCaption(value);
    } else if (is(key, "group")) {
        b->SetGroupIndex(StrToInt(value));
    } else if (is(key, "but_next_tree") || is(key, "but_prev_tree")) {
        // The tree takes the button once trees exist; until then the name cannot be found.
        e.FindOfKind(value, TKind::Tree);
    } else if (is(key, "down")) {
        // Pressed and the widget's down state are set together so that the two start out equal.
        b->Pressed = ParseBool(value, false);
        b->SetDown(b->Pressed);
    } else if (is(key, "font")) {
        font(w, value);
    } else if (is(key, "menu")) {
        // Build makes the pop-up menus in a pass before the controls, so a menu named here already
        // exists wherever it stands in the file. An unknown name leaves the button without a
        // change.
        if (TSkPopMenu* m = e.FindPopMenu(value))
            b->SetDropDownMenu(m);
    } else if (is(key, "skin")) {
        skinObject(w, value);
    }
}

void keysPanel(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* p = static_cast<TSkPanel*>(w);
    if (is(key, "visible_ex")) {
        // This toggles rather than sets, so the result depends on what came before: MakeObject has
        // shown the panel and the common pass has applied any visible key. A false value does
        // nothing at all.
        if (ParseBool(value, true))
            p->ToggleVisible();
    } else if (is(key, "anchor") || is(key, "action")) {
        // Only these two keys are passed on to the shared handler, so a hint key has no effect on
        // a panel.
        shared(e, w, key, value, &p->Action);
    } else if (is(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (is(key, "max_width")) {
        SkCtl(w)->SetMaxWidth(StrToInt(value));
    } else if (is(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (is(key, "caption")) {
        p->SetCaption(value);
    } else if (is(key, "skin")) {
        skinObject(w, value);
    }
    // A panel shows no caption of its own, whatever its keys.
    p->SetCaption(QString());
    dragWhenMoving(e, w);
}

void keysParentPanel(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* p = static_cast<TParentPanel*>(w);
    if (is(key, "anchor") || is(key, "action")) {
        // The shared handler sees only anchor and action, which leaves hint without effect here.
        // These keys also skip the drag binding in the last branch.
        shared(e, w, key, value, &p->Action);
    } else if (is(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (is(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (is(key, "max_width")) {
        SkCtl(w)->SetMaxWidth(StrToInt(value));
    } else if (is(key, "color")) {
        SkCtl(w)->SetColor(color(value));
        p->update();
    } else {
        // Reached only by keys this table has no branch for, such as width or top, which the
        // common pass has already handled. They serve here as the occasion to bind the drag.
        dragWhenMoving(e, w);
    }
}

void keysSplitter(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    // No shared keys are read here: a splitter's anchor comes from the common pass alone, and a
    // hint key does nothing.
    auto* s = static_cast<TSkSplitter*>(w);
    if (is(key, "action"))
        s->Action = value;
    else if (is(key, "skin"))
        skinObject(w, value);
}

void keysLabel(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* l = static_cast<TSkLabel*>(w);
    // The empty branch is deliberate in effect: a shared key is finished but must still reach the
    // drag binding at the end, so there is no early return as in the button tables.
    if (shared(e, w, key, value, &l->Action)) {
    } else if (is(key, "url")) {
        l->SetUrlStyle(ParseBool(value, false));
    } else if (is(key, "cut_length")) {
        l->SetCutLength(ParseBool(value, false));
    } else if (is(key, "caption")) {
        l->SetFullCaption(value);
    } else if (is(key, "font")) {
        font(w, value);
    } else if (is(key, "text_align")) {
        l->setAlignment(TextAlignToQt(ParseTextAlign(value)));
    } else if (is(key, "html_title")) {
        // The link is held by the html control, which keeps a pointer to this label. If no such
        // control is found the label stays unlinked and no error is raised here.
        if (TSkHtml* h = FindHtml(e, value))
            h->TitleLabel = l;
    } else if (is(key, "word_wrap")) {
        l->setWordWrap(ParseBool(value, false));
    } else if (is(key, "auto_size")) {
        // The size hint is taken at the moment this key runs, and kind keys run in file order.
        // With caption, font, auto_size the label fits its final text; keys that stand after
        // auto_size do not resize it. The position is kept, but width and height from the common
        // pass are overwritten.
        if (ParseBool(value, false))
            SkCtl(w)->SetBounds(SkCtl(w)->Left(), SkCtl(w)->Top(), l->sizeHint().width(),
                                l->sizeHint().height());
    } else if (is(key, "skin")) {
        skinObject(w, value);
    }
    dragWhenMoving(e, w);
}

void keysTrackBar(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* t = static_cast<TSkTrackBar*>(w);
    // The shared handler runs first, and skin is tested only when it did not take the key.
    if (!shared(e, w, key, value, &t->Action) && is(key, "skin"))
        skinObject(w, value);
}

void keysComboBox(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* c = static_cast<TSkComboBox*>(w);
    if (is(key, "anchor") || is(key, "action")) {
        shared(e, w, key, value, &c->Action);
    } else if (is(key, "count_line")) {
        c->SetDropDownCount(StrToInt(value));
    } else if (is(key, "load")) {
        // Loading comes first, then the first item is selected; a list that turns out empty keeps
        // whatever index it has.
        c->LoadItems(value);
        if (c->count() > 0)
            c->setCurrentIndex(0);
    } else if (is(key, "read_only")) {
        c->SetReadOnly(ParseBool(value, false));
    } else if (is(key, "skin")) {
        skinObject(w, value);
        skinLink(e, w, value);
    }
}

void keysListBox(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* l = static_cast<TSkListBox*>(w);
    if (is(key, "anchor") || is(key, "action"))
        shared(e, w, key, value, &l->Action);
    else if (is(key, "load"))
        l->LoadItems(value);
    else if (is(key, "multiselect"))
        l->SetMultiSelect(ParseBool(value, false));
    else if (is(key, "skin"))
        skinObject(w, value);
}

void keysScrollBox(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    // Everything goes through the skin control interface, so no cast to the box's class is needed.
    // Action and hint are not read for this kind.
    if (is(key, "color"))
        SkCtl(w)->SetColor(color(value));
    else if (is(key, "anchor"))
        ApplyAnchorText(w, value);
    else if (is(key, "skin"))
        skinObject(w, value);
}

void keysEditBox(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* b = static_cast<TSkEditBox*>(w);
    // Handled shared keys end here; the two names below are the only ones this table adds.
    if (shared(e, w, key, value, &b->Action))
        return;
    if (is(key, "only_number"))
        b->SetOnlyNumber(ParseBool(value, false));
    else if (is(key, "min_link"))
        b->SetMinLink(e.FindEditBox(value));
}

void keysCheckBox(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* c = static_cast<TSkCheckBox*>(w);
    if (shared(e, w, key, value, &c->Action))
        return;
    if (is(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (is(key, "check"))
        c->setChecked(ParseBool(value, false));
    else if (is(key, "enable_control"))
        c->SetEnableList(value);
}

void keysRadioButton(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* r = static_cast<TSkRadioButton*>(w);
    if (shared(e, w, key, value, &r->Action))
        return;
    if (is(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (is(key, "check"))
        r->setChecked(ParseBool(value, false));
}

void keysProgressBar(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    // The null pointer means there is nowhere to store an action, so anchor and hint are the only
    // keys that act here. The return value is of no interest, as nothing else is tried.
    shared(e, w, key, value, nullptr);
}

void keysSpinEdit(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    auto* s = static_cast<TSkSpinEdit*>(w);
    if (shared(e, w, key, value, &s->Action))
        return;
    if (is(key, "max"))
        s->SetMaximum(StrToInt(value));
    else if (is(key, "min"))
        s->SetMinimum(StrToInt(value));
}

void keysPic(TSkStract& e, QWidget* w, const QString& key, const QString& value) {
    if (is(key, "anchor"))
        ApplyAnchorText(w, value);
    else if (is(key, "skin"))
        skinObject(w, value);
    // Runs after every key, matched or not, so any key in the section is enough to make the
    // picture drag the window.
    dragWhenMoving(e, w);
}

// Pairs a kind with the function for its keys. The function casts the widget without a check, so a
// row must name the kind whose module really makes that class.
struct TKeyRow {
    TKind Kind;
    KeyFn Keys;
};

// One row per kind; html, tree, tree_ex, flash, media, image, gif, list_img, grid,
// html_grid and diagram add theirs when their controls land.
const TKeyRow KeyRows[] = {
    {TKind::Button, keysButton},       {TKind::SpButton, keysSpeedButton},
    {TKind::Panel, keysPanel},         {TKind::ParentPanel, keysParentPanel},
    {TKind::Split, keysSplitter},      {TKind::Label, keysLabel},
    {TKind::TrackBar, keysTrackBar},   {TKind::ComboBox, keysComboBox},
    {TKind::ListBox, keysListBox},     {TKind::ScrollBox, keysScrollBox},
    {TKind::EditBox, keysEditBox},     {TKind::CheckBox, keysCheckBox},
    {TKind::RButton, keysRadioButton}, {TKind::ProgressBar, keysProgressBar},
    {TKind::SpinEdit, keysSpinEdit},   {TKind::Pic, keysPic},
    {TKind::Html, ApplyHtmlKey},
};

// Runs one key, turning a conversion error into its message so the other keys go on.
template <class F> void guarded(F&& f) {
    // Only conversion errors stop here; any other exception leaves the whole pass. For a section
    // with a malformed width followed by a height of 30, the width shows its message and the
    // height is still set. What a key did before it threw is not undone.
    try {
        f();
    } catch (const EConvertError& e) {
        dialogs::ShowError(e.text());
    }
}

} // namespace

// MakeObject calls this after the widget is made and shown, and before it is added to the
// registry, so a control is not yet registered while its own keys run.
void TSkStract::SetProperty(QObject* control, const QString& section, const QString& type) {
    // The step is taken before the test for an empty section, so sections without keys move the
    // bar too. Without a splash bar it does nothing.
    StepSplashProgress();
    const QStringList keys = Ini->ReadSection(section);
    if (keys.isEmpty())
        return;
    const TKind kind = KindOfType(type);
    // The form goes its own way before the cast: its keys are applied to FWindow, and the control
    // argument is not looked at.
    if (kind == TKind::Form) {
        SetFormProperty(section);
        return;
    }
    // A null control or one that is not a widget ends the pass without a message.
    auto* w = qobject_cast<QWidget*>(control);
    if (!w)
        return;
    TSkControl* c = SkCtl(w);
    // Anchors are cleared so that a non-zero value at the end can only come from this pass. That
    // is how the last step tells replaced anchors from untouched ones.
    const TAnchors remembered = c->Anchors();
    c->SetAnchors(0);
    // Running backwards means the key that stands first in the section is applied last and has the
    // final word where keys affect each other: left, width, align are applied as align, width,
    // left. The index is signed, so the loop ends at -1.
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        // The value is read with the key as spelled in the file; only the copy used for matching
        // is lower-cased.
        const QString value = Ini->ReadString(section, keys[i], QString());
        guarded([&] { ApplyCommonKey(w, kind, keys[i].toLower(), value); });
    }
    // Every key is offered again, including those the common pass took. A table ignores names it
    // does not know, while a name in both, such as anchor or a panel's caption-free width limits,
    // acts according to its table.
    for (const QString& k : keys) {
        const QString value = Ini->ReadString(section, k, QString());
        guarded([&] { ApplyKindKey(w, kind, k.toLower(), value); });
    }
    // An anchor text that comes out as no anchors at all counts as none given, so the remembered
    // set returns in that case too.
    if (remembered != 0 && c->Anchors() == 0)
        c->SetAnchors(remembered);
}

void TSkStract::ApplyCommonKey(QWidget* w, TKind kind, const QString& key, const QString& value) {
    TSkControl* c = SkCtl(w);
    // Stays null for all kinds but the two panels. It needs the cast through the concrete class,
    // since a plain QWidget pointer says nothing about the sizing part.
    TSkPanelSizing* sizing = nullptr;
    if (kind == TKind::Panel)
        sizing = static_cast<TSkPanel*>(w);
    else if (kind == TKind::ParentPanel)
        sizing = static_cast<TParentPanel*>(w);
    // In this chain width and height take two routes: a panel gets the raw text and interprets it
    // itself, while other controls get a number, and a malformed one throws. The setters run one
    // key at a time, so each changes a single edge or dimension.
    if (is(key, "top"))
        c->SetTop(StrToInt(value));
    else if (is(key, "left"))
        c->SetLeft(StrToInt(value));
    else if (is(key, "width"))
        sizing ? sizing->SetWidthText(value) : c->SetWidth(StrToInt(value));
    else if (is(key, "height"))
        sizing ? sizing->SetHeightText(value) : c->SetHeight(StrToInt(value));
    else if (is(key, "enabled"))
        c->SetEnabled(ParseBool(value, true));
    else if (is(key, "cursor"))
        SetControlCursor(w, ParseCursor(value));
    else if (is(key, "visible"))
        c->SetVisible(ParseBool(value, true));
    else if (is(key, "align"))
        c->SetAlign(ParseAlign(value));
    else if (is(key, "anchor"))
        ApplyAnchorText(w, value);
}

void TSkStract::ApplyKindKey(QWidget* w, TKind kind, const QString& key, const QString& value) {
    // A kind without a row falls out of the loop and does nothing, so such a control still has its
    // common keys. The search stops at the first match, so a second row for the same kind would
    // never run.
    for (const TKeyRow& r : KeyRows)
        if (r.Kind == kind) {
            r.Keys(*this, w, key, value);
            return;
        }
}

// --- the window ----------------------------------------------------------------------------

void TSkStract::SetFormProperty(const QString& section) {
    const QStringList keys = Ini->ReadSection(section);
    TSkForm* f = FWindow;
    // Common pass, last key first; align and anchor mean nothing for a window.
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        const QString key = keys[i].toLower();
        const QString value = Ini->ReadString(section, keys[i], QString());
        guarded([&] {
            // Keys repeated from the window's table must give the same result when run twice.
            // Setting a position, size or visibility does; but_max, which appends, must not be
            // added here.
            if (is(key, "enabled"))
                f->setEnabled(ParseBool(value, true));
            else if (is(key, "cursor"))
                f->setCursor(CursorFromNumber(ParseCursor(value)));
            else if (is(key, "top") || is(key, "left") || is(key, "width") || is(key, "height") ||
                     is(key, "visible"))
                ApplyFormKey(key, value); // the same effect as in the window's own table
        });
    }
    // This pass has the last word, in file order. A top of 10 is thus applied in both passes and
    // ends at 10 either way, while keys like splash or but_max run here only.
    for (const QString& k : keys) {
        const QString value = Ini->ReadString(section, k, QString());
        guarded([&] { ApplyFormKey(k.toLower(), value); });
    }
}

void TSkStract::ApplyFormKey(const QString& key, const QString& value) {
    TSkForm* f = FWindow;
    // Minimum size, caption bar and skin belong to the frame; the title, position and behaviour
    // flags belong to the window itself.
    TTeForm* frame = f->SkinFrame;
    if (is(key, "caption")) {
        f->setWindowTitle(value);
    } else if (is(key, "title")) {
        // This name is application-wide, so a later window whose description has the key replaces
        // it for all.
        QGuiApplication::setApplicationDisplayName(value);
    } else if (is(key, "but_help")) {
        // The presence of the key is enough to turn the button on, even with an empty value; the
        // value itself is the command.
        f->SetHelpButton(true);
        f->HelpCommand = value;
    } else if (is(key, "const")) {
        // The value is a file name, not the constants: its text is loaded and split into lines
        // that replace the previous list.
        f->Constants = TextToLines(LoadPackText(value));
    } else if (is(key, "save_pos")) {
        SavePosition = ParseBool(value, false);
    } else if (is(key, "min_width")) {
        frame->SetMinWidth(StrToInt(value));
    } else if (is(key, "min_height")) {
        frame->SetMinHeight(StrToInt(value));
    } else if (is(key, "action_resize")) {
        // When set, FormSized runs a command for each size it is told of: a client size of 800 by
        // 600 gives resize_form*800*600.
        ResizeCommand = ParseBool(value, false);
    } else if (is(key, "dialog")) {
        f->SetDialogMode(ParseBool(value, false));
    } else if (is(key, "splash")) {
        // This call handles events and may wait up to two seconds for the picture to appear, so
        // the keys after it are applied only then. The bar it makes is what StepSplashProgress
        // advances for later sections.
        ShowSplash(value);
    } else if (is(key, "top")) {
        // Each of the four geometry keys changes one value and reads the other back from the
        // window, so they can come in any order or alone.
        f->move(f->x(), StrToInt(value));
    } else if (is(key, "left")) {
        f->move(StrToInt(value), f->y());
    } else if (is(key, "width")) {
        f->resize(StrToInt(value), f->height());
    } else if (is(key, "height")) {
        f->resize(f->width(), StrToInt(value));
    } else if (is(key, "action")) {
        // Only stored here. Build runs it once every control is made and the tab order is set, so
        // it may name controls that do not exist yet.
        f->FormAction = value;
    } else if (is(key, "reg_dat")) {
        RegistryPath = value;
    } else if (is(key, "visible")) {
        // The owner shows its window when it is ready; a description can only keep it hidden.
        if (!ParseBool(value, true))
            f->hide();
        // Written for true as well as false, because a true value does nothing else here and would
        // otherwise leave no trace.
        f->setProperty("descriptionVisible", ParseBool(value, true));
    } else if (is(key, "size")) {
        f->SetSizeable(ParseBool(value, true));
    } else if (is(key, "moving")) {
        // Binds nothing by itself: Build reads it when it first creates the pages, and
        // dragWhenMoving reads it for each control made later.
        f->Moving = ParseBool(value, false);
    } else if (is(key, "esc_close")) {
        f->EscClose = ParseBool(value, false);
    } else if (is(key, "splash_close_auto")) {
        // True is the default from the constructor. With false, Build fills the bar to its maximum
        // and leaves the splash open.
        SplashAutoClose = ParseBool(value, true);
    } else if (is(key, "hint_color")) {
        // The present tooltip palette is copied, one role is changed and the copy is set back, so
        // the text colour given by the other key survives. A malformed colour throws before either
        // the palette or the remembered colour changes.
        QPalette p = QToolTip::palette();
        HintBackColor = color(value);
        p.setColor(QPalette::ToolTipBase, HintBackColor);
        QToolTip::setPalette(p);
        // Both colours go together each time, which is why they are kept between keys. With only
        // hint_color given, the text colour passed is still invalid and means the skin's.
        TSkForm::SetHintColors(HintBackColor, HintTextColor);
    } else if (is(key, "hint_font_color")) {
        QPalette p = QToolTip::palette();
        HintTextColor = color(value);
        p.setColor(QPalette::ToolTipText, HintTextColor);
        QToolTip::setPalette(p);
        TSkForm::SetHintColors(HintBackColor, HintTextColor);
    } else if (is(key, "message_font")) {
        TFontSpec described;
        // Starts from the present message font, so parts the value leaves out are kept. Any colour
        // that ParseFont reads is dropped, as only the font is stored.
        described.font = f->MessageFont;
        ParseFont(described, value);
        f->MessageFont = described.font;
    } else if (is(key, "help_id")) {
        HelpTopic = value;
    } else if (is(key, "effect")) {
        f->ShowEffect = value;
    } else if (is(key, "but_max")) {
        // Names are appended with a closing ";", since pages of one window share these lists:
        // fields a and b add "a;" and "b;". An empty field adds a lone ";", which ShowMaxButtons
        // skips when it cuts the list.
        f->MaximizedButtons += StarField(value, 1) + QStringLiteral(";");
        f->NormalButtons += StarField(value, 2) + QStringLiteral(";");
    } else if (is(key, "hide_caption")) {
        // Works in one direction: a false value does not bring a hidden caption back.
        if (ParseBool(value, true))
            frame->SetCaptionVisible(false);
    } else if (is(key, "ico")) {
        // The path is resolved to a file that exists on disk; when there is none, the icon stays
        // as it was. The icon is set for the whole application, not just this window.
        const QString native = hostfs::resolveExisting(ProgramPath(value));
        if (!native.isEmpty())
            QApplication::setWindowIcon(QIcon(native));
    } else if (is(key, "skin")) {
        const QString file = ProgramPath(StarField(value, 1));
        // When AddSkin returns false the frame keeps its link and the theme engine its file, but
        // the object name below is still applied. Unlike a control's own skin file, this one also
        // becomes the theme engine's.
        if (Skin->AddSkin(file)) {
            TTeThemeLink* link = Skin->FindThemeLink(file);
            frame->SetThemeLink(link);
            Theme->SetThemeFile(link->ThemeFile());
        }
        // Applied after the link, so the object name is set on a frame that already has its new
        // theme.
        const QString object = StarField(value, 2);
        if (!object.isEmpty())
            frame->SetSkinObject(object);
    }
}
