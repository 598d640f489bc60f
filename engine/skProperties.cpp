/*
 * Applies the keys of a description section to the window or to a control. Values are first
 * clamped to a usable range and scaled to the desktop's text size, so that the passes that follow
 * work with the same numbers. A common pass then runs from the last key to the first, and a second
 * pass in file order handles the keys that belong to the form or to the control's kind. A value
 * that fails to convert is reported and costs only its own key.
 */
#include "engine/skProperties.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "archive/uPakIniFile.h"
#include "controls/skAccessible.h"
#include "controls/skControl.h"
#include "controls/skForm.h"
#include "controls/skSkin.h"
#include "controls/skWindowValues.h"
#include "engine/skFormat.h"
#include "engine/skKinds.h"
#include "engine/skWindowContext.h"
#include "html/uPageZoom.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uHostFs.h"
#include "util/uValues.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QSet>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace properties {

namespace {

// The application's hint colours, as the form keys last gave them (invalid: the skin's).
QColor HintBackColor, HintTextColor;

// Runs one key, turning a conversion error into its message, with the key's line, so the
// other keys go on.
template <class F> void guarded(const TSkWindowContext& engine, F&& f) {
    // Only conversion errors stop here; any other exception passes through. Where() is asked at
    // the moment of the error, so a TReportAt meant to supply the line must still be alive around
    // the call.
    try {
        f();
    } catch (const EConvertError& e) {
        dialogs::ShowError(engine.Where() + e.text());
    }
}

void applyCommonKey(const TKindModule* kind, QWidget* w, const QString& key, const QString& value) {
    // The kind has the first say; when it returns false the key gets the general reading below.
    if (kind && kind->CommonKey && kind->CommonKey(w, key, value))
        return;
    TSkControl* c = SkCtl(w);
    if (IsKey(key, "top"))
        c->SetTop(StrToInt(value));
    else if (IsKey(key, "left"))
        c->SetLeft(StrToInt(value));
    else if (IsKey(key, "width"))
        c->SetWidth(StrToInt(value));
    else if (IsKey(key, "height"))
        c->SetHeight(StrToInt(value));
    else if (IsKey(key, "enabled"))
        c->SetEnabled(ParseBool(value, true));
    else if (IsKey(key, "cursor"))
        SetControlCursor(w, ParseCursor(value));
    else if (IsKey(key, "visible"))
        c->SetVisible(ParseBool(value, true));
    else if (IsKey(key, "align"))
        c->SetAlign(ParseAlign(value));
    else if (IsKey(key, "anchor"))
        ApplyAnchorText(w, value);
}

// --- placement values --------------------------------------------------------------------

// One number field clamped to [lo, hi]; text that is not a number stays as it is.
QString clampField(const QString& field, qint64 lo, qint64 hi, bool& absurd) {
    // Read as 64 bits, so a number too large for an int can still be clamped. Text that is no
    // number goes back unchanged and fails later in StrToInt, where it is reported.
    qint64 v = 0;
    if (!TryStrToWide(field, v))
        return field;
    // The flag measures against kMaxExtent, not against lo and hi: a value between hi and
    // kMaxExtent is cut without a report. It is only ever set here, so several fields can share
    // one flag that the caller starts at false.
    if (v < -kMaxExtent || v > kMaxExtent)
        absurd = true;
    if (v >= lo && v <= hi)
        return field;
    return QString::number(std::clamp(v, lo, hi));
}

// `text` cut at `sep`, the fields from `first` to `last` clamped to ±kMaxExtent.
QString clampFields(const QString& text, QChar sep, int first, int last, bool& absurd) {
    QStringList fields = text.split(sep, Qt::KeepEmptyParts);
    // Fields that are missing are not added, and empty ones are kept, so the joined text has the
    // same number of fields in the same places.
    for (int i = first; i <= last && i < fields.size(); ++i)
        fields[i] = clampField(fields[i], -kMaxExtent, kMaxExtent, absurd);
    return fields.join(sep);
}

bool isPlacementKey(const QString& key) {
    // The common keys, then the kinds' own pixel sizes (diagram, grids, html views). Every key
    // of every section is asked: one look-up, not a comparison with each name.
    static const QSet<QString> names = {
        "left",        "top",           "width",      "height",      "min_width",
        "max_width",   "min_height",    "max_height", "height_line", "margin",
        "separate",    "width_fix",     "width_cell", "width_table", "height_table",
        "size_bordur", "width_one_row", "width_row",  "font_size"};
    return names.contains(key);
}

// A clamped key's report: the section, the key, the value written and the value taken.
void reportClamped(TSkWindowContext& e, const QString& section, const QString& key,
                   const QString& value, const QString& taken) {
    e.ReportError(QStringLiteral("SetProperty. %1: %2=%3 вне пределов экрана, взято %4")
                      .arg(section, key, value, taken));
}

// --- the window ----------------------------------------------------------------------------

void applyFormKey(TSkWindowContext& e, const QString& key, const QString& value) {
    TSkForm* f = e.Window();
    TTeForm* frame = f->SkinFrame;
    if (IsKey(key, "caption")) {
        f->setWindowTitle(value);
    } else if (IsKey(key, "title")) {
        QGuiApplication::setApplicationDisplayName(value);
    } else if (IsKey(key, "but_help")) {
        f->SetHelpButton(true);
        f->HelpCommand = value;
    } else if (IsKey(key, "const")) {
        f->Constants = TextToLines(LoadPackText(value));
    } else if (IsKey(key, "save_pos")) {
        e.SavePosition = ParseBool(value, false);
    } else if (IsKey(key, "min_width")) {
        frame->SetMinWidth(StrToInt(value));
    } else if (IsKey(key, "min_height")) {
        frame->SetMinHeight(StrToInt(value));
    } else if (IsKey(key, "action_resize")) {
        e.ResizeCommand = ParseBool(value, false);
    } else if (IsKey(key, "dialog")) {
        f->SetDialogMode(ParseBool(value, false));
    } else if (IsKey(key, "splash")) {
        e.ShowSplash(value);
    } else if (IsKey(key, "top")) {
        // Each of the four geometry keys changes one number and takes the other from the window as
        // it stands, so they do not depend on their order.
        f->move(f->x(), StrToInt(value));
    } else if (IsKey(key, "left")) {
        f->move(StrToInt(value), f->y());
    } else if (IsKey(key, "width")) {
        f->resize(StrToInt(value), f->height());
    } else if (IsKey(key, "height")) {
        f->resize(f->width(), StrToInt(value));
    } else if (IsKey(key, "action")) {
        f->FormAction = value;
    } else if (IsKey(key, "reg_dat")) {
        e.RegistryPath = value;
    } else if (IsKey(key, "visible")) {
        // The owner shows its window when it is ready; a description can only keep it hidden.
        if (!ParseBool(value, true))
            f->hide();
        // Recorded beside the hide, because a later show() would leave no trace of what the
        // description asked for.
        f->setProperty("descriptionVisible", ParseBool(value, true));
    } else if (IsKey(key, "size")) {
        f->SetSizeable(ParseBool(value, true));
    } else if (IsKey(key, "moving")) {
        f->Moving = ParseBool(value, false);
    } else if (IsKey(key, "esc_close")) {
        f->EscClose = ParseBool(value, false);
    } else if (IsKey(key, "splash_close_auto")) {
        e.SplashAutoClose = ParseBool(value, true);
    } else if (IsKey(key, "hint_color")) {
        // Starts from the present tool tip palette, which keeps a text colour set by
        // hint_font_color.
        QPalette p = QToolTip::palette();
        HintBackColor = KeyColor(value);
        p.setColor(QPalette::ToolTipBase, HintBackColor);
        QToolTip::setPalette(p);
        // SetHintColors takes both colours at once; the one not named by this key comes from the
        // value remembered at file level.
        TSkForm::SetHintColors(HintBackColor, HintTextColor);
    } else if (IsKey(key, "hint_font_color")) {
        QPalette p = QToolTip::palette();
        HintTextColor = KeyColor(value);
        p.setColor(QPalette::ToolTipText, HintTextColor);
        QToolTip::setPalette(p);
        TSkForm::SetHintColors(HintBackColor, HintTextColor);
    } else if (IsKey(key, "message_font")) {
        TFontSpec described;
        // The parse starts from the present message font. Only the font is taken back, so a colour
        // in the value has no effect here, unlike in ApplyFont.
        described.font = f->MessageFont;
        ParseFont(described, value);
        f->MessageFont = described.font;
    } else if (IsKey(key, "help_id")) {
        e.HelpTopic = value;
    } else if (IsKey(key, "effect")) {
        f->ShowEffect = value;
    } else if (IsKey(key, "but_max")) {
        // Both lists grow by one closed field per key, even when a field is empty, so their
        // entries stay in step.
        f->MaximizedButtons += StarField(value, 1) + QStringLiteral(";");
        f->NormalButtons += StarField(value, 2) + QStringLiteral(";");
    } else if (IsKey(key, "hide_caption")) {
        if (ParseBool(value, true))
            frame->SetCaptionVisible(false);
    } else if (IsKey(key, "ico")) {
        const QString icon = ProgramPath(value);
        const QString native = PackPathInside(icon) ? hostfs::resolveExisting(icon) : QString();
        if (!native.isEmpty())
            QApplication::setWindowIcon(QIcon(native));
    } else if (IsKey(key, "skin")) {
        const QString file = ProgramPath(StarField(value, 1));
        TSkSkin* skin = e.SkinLoader();
        // The link is looked up only once AddSkin has taken the file. If it has not, the frame
        // keeps its present link, and the object in the second field is applied all the same.
        if (skin->AddSkin(file)) {
            TTeThemeLink* link = skin->FindThemeLink(file);
            frame->SetThemeLink(link);
            e.ThemeEngine()->SetThemeFile(link->ThemeFile());
        }
        const QString object = StarField(value, 2);
        if (!object.isEmpty())
            frame->SetSkinObject(object);
    }
}

void applyFormKeys(TSkWindowContext& e, const QString& section) {
    TPakIniFile* ini = e.Reader();
    const QStringList keys = ini->ReadSection(section);
    const std::vector<int> lines = ini->KeyLines(section);
    // `lines` runs parallel to `keys`; 0 stands for a line that is not known.
    auto lineOf = [&lines](qsizetype i) { return size_t(i) < lines.size() ? lines[size_t(i)] : 0; };
    TSkForm* f = e.Window();
    const QRect desktop = DesktopRect();
    const double textScale = DesktopTextScale();
    // Placement values clamped once, as they are read, whichever pass applies them.
    QStringList values;
    for (const QString& k : keys) {
        const QString written = ini->ReadString(section, k, QString());
        bool absurd = false;
        // Values are appended in step with the keys, so values[i] belongs to keys[i]. f->size() is
        // still the size from before this section, as no key is applied until the loop is done.
        values << ScaleForText(
            k.toLower(), ClampWindowPlacement(k.toLower(), written, desktop, f->size(), &absurd),
            textScale);
        // The current value is already appended, hence size() - 1 as the index of its key.
        TSkWindowContext::TReportAt at(e, lineOf(values.size() - 1));
        if (absurd)
            reportClamped(e, section, k, written, values.last());
    }
    // Common pass, last key first; align and anchor mean nothing for a window.
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        const QString key = keys[i].toLower();
        const QString& value = values[i];
        TSkWindowContext::TReportAt at(e, lineOf(i));
        guarded(e, [&] {
            if (IsKey(key, "enabled"))
                f->setEnabled(ParseBool(value, true));
            else if (IsKey(key, "cursor"))
                f->setCursor(CursorFromNumber(ParseCursor(value)));
            else if (IsKey(key, "top") || IsKey(key, "left") || IsKey(key, "width") ||
                     IsKey(key, "height") || IsKey(key, "visible"))
                applyFormKey(e, key, value); // the same effect as in the window's own table
        });
    }
    // File order matters for keys that build on each other, such as repeated additions to the
    // caption buttons. A geometry key that FormKey also accepts is simply set again to the same
    // value.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (const QString key = keys[i].toLower(); format::FormKey(key)) {
            TSkWindowContext::TReportAt at(e, lineOf(i));
            guarded(e, [&] { applyFormKey(e, key, values[i]); });
        }
}

// A key of a control's section: its name as written and in lower case, and its value.
struct TKeyLine {
    QString Written;
    QString Key;
    QString Value;
    int Line = 0; // in the description file
};

// The section's lines with each key's value as a lookup by name answers it.
std::vector<TKeyLine> readSection(const TMemIniFile& ini, const QString& section) {
    std::vector<TKeyLine> out;
    const std::vector<int> lines = ini.KeyLines(section);
    for (auto& [key, value] : ini.SectionLookups(section)) {
        // Taken before the push, so it is the index of the current key in `lines`.
        const size_t at = out.size();
        out.push_back({key, key.toLower(), std::move(value), at < lines.size() ? lines[at] : 0});
    }
    return out;
}

// The keys that the common pass gathers into a single SetBounds.
bool isBoundsKey(const QString& key) {
    return IsKey(key, "left") || IsKey(key, "top") || IsKey(key, "width") || IsKey(key, "height");
}

} // namespace

// Applies one window key just as given: no clamping, no scaling and no catching, so a conversion
// error reaches the caller.
void ApplyFormKey(TSkWindowContext& e, const QString& key, const QString& value) {
    applyFormKey(e, key, value);
}

void Apply(TSkWindowContext& e, QObject* control, const QString& section, const QString& type) {
    // Comes before the early returns, so sections without keys move the splash progress too.
    e.StepSplashProgress();
    TPakIniFile* ini = e.Reader();
    const TKind kind = KindOfType(type);
    if (kind == TKind::Form) {
        if (!ini->SectionValues(section).empty())
            applyFormKeys(e, section);
        return;
    }
    std::vector<TKeyLine> keys = readSection(*ini, section);
    if (keys.empty())
        return;
    auto* w = qobject_cast<QWidget*>(control);
    // Keys are applied to widgets only; a null control or an object of another sort ends here.
    if (!w)
        return;
    // Null for a kind without a record: the common keys still apply and the kind's own pass is
    // skipped.
    const TKindModule* module = KindModule(kind);
    TSkControl* c = SkCtl(w);
    // Placement values clamped once, as they are read, whichever pass applies them.
    const double textScale = DesktopTextScale();
    for (TKeyLine& k : keys) {
        bool absurd = false;
        QString clamped = ClampPlacement(k.Key, k.Value, &absurd);
        TSkWindowContext::TReportAt at(e, k.Line);
        // Reports the clamped value before it is scaled, so the message speaks in the same units
        // as the description.
        if (absurd)
            reportClamped(e, section, k.Written, k.Value, clamped);
        k.Value = ScaleForText(k.Key, clamped, textScale);
    }
    const TAnchors remembered = c->Anchors();
    // The anchors are lifted while the keys move and size the control; the end of the function
    // gives them back unless a key has set new ones.
    c->SetAnchors(0);
    // Common pass, last key first. A run of left, top, width and height keys places the
    // control once, as the last of them would have left it: each alone would move and size
    // it anew, with a resize event at every step.
    std::optional<QRect> bounds;
    auto place = [&] {
        if (bounds)
            c->SetBounds(*bounds);
        // Marks the run as applied, so calling place() with nothing gathered does nothing.
        bounds.reset();
    };
    // A kind with its own reading of common keys has to be offered each bounds key, so for such
    // kinds nothing is gathered and applyCommonKey gets them one by one.
    const bool ownCommonKeys = module && module->CommonKey;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        const QString& key = it->Key;
        const QString& value = it->Value;
        if (!ownCommonKeys && isBoundsKey(key)) {
            guarded(e, [&] {
                const int v = StrToInt(value);
                // The first key of a run starts from the control's present bounds, the next ones
                // from the rectangle gathered so far. With bounds 0,0 50x20 and the lines left=10
                // and width=80, the backward walk makes 0,0 80x20 and then 10,0 80x20, set in one
                // call. moveLeft and moveTop keep the size, which setLeft and setTop would change.
                QRect r = bounds.value_or(c->Bounds());
                if (IsKey(key, "left"))
                    r.moveLeft(v);
                else if (IsKey(key, "top"))
                    r.moveTop(v);
                else if (IsKey(key, "width"))
                    r.setWidth(v);
                else
                    r.setHeight(v);
                // Stored as the last step, so a value that does not convert leaves the gathered
                // rectangle as it was.
                bounds = r;
            });
            continue;
        }
        // Any other key ends the run: align or anchor, for example, must find the control where
        // the bounds keys already read would have put it.
        place();
        TSkWindowContext::TReportAt at(e, it->Line);
        guarded(e, [&] { applyCommonKey(module, w, key, value); });
    }
    // A run that reaches the top of the section has no further key to end it.
    place();
    // Only the keys the format gives the kind reach it.
    if (module && module->ApplyKey)
        for (const TKeyLine& k : keys)
            if (format::KindKey(kind, k.Key)) {
                TSkWindowContext::TReportAt at(e, k.Line);
                guarded(e, [&] { module->ApplyKey(e, w, k.Key, k.Value); });
            }
    // Anchors set by a key win over the remembered ones.
    if (remembered != 0 && c->Anchors() == 0)
        c->SetAnchors(remembered);
}

// --- placement values ----------------------------------------------------------------------

QString ClampPlacement(const QString& key, const QString& value, bool* absurd) {
    bool beyond = false;
    QString out = value;
    if (IsKey(key, "anchor")) {
        // An anchor value holds numbers separated by spaces; the first four are clamped and
        // anything behind them is kept.
        out = clampFields(value, QLatin1Char(' '), 0, 3, beyond);
    } else if (isPlacementKey(key)) {
        const qsizetype pc = value.indexOf(QLatin1Char('%'));
        if (pc >= 0 && (IsKey(key, "width") || IsKey(key, "height"))) {
            bool percentBeyond = false;
            // Only the number before the percent sign is clamped, to ±kMaxPercent, and the rest is
            // put back as written. The flag that clampField fills measures pixels, so it is
            // ignored, and a changed text counts as out of range instead.
            out = clampField(value.left(pc), -kMaxPercent, kMaxPercent, percentBeyond) +
                  value.mid(pc);
            beyond = out != value;
        } else {
            out = clampField(value, -kMaxExtent, kMaxExtent, beyond);
        }
    }
    if (absurd)
        *absurd = beyond;
    return out;
}

QString ClampWindowPlacement(const QString& key, const QString& value, const QRect& desktop,
                             const QSize& size, bool* absurd) {
    bool beyond = false;
    QString out = value;
    if (IsKey(key, "splash")) {
        // Indexes count from 0, so the third to the sixth field are clamped and the first two pass
        // unchanged.
        out = clampFields(value, QLatin1Char('*'), 2, 5, beyond);
    } else if (IsKey(key, "width") || IsKey(key, "min_width")) {
        // The desktop's width is the upper limit, but the caller learns of a cut only for a number
        // beyond ±kMaxExtent.
        out = clampField(value, -kMaxExtent, desktop.width(), beyond);
    } else if (IsKey(key, "height") || IsKey(key, "min_height")) {
        out = clampField(value, -kMaxExtent, desktop.height(), beyond);
    } else if (IsKey(key, "left") || IsKey(key, "top")) {
        // This first clamp serves to find absurd numbers. A position off the desktop but within
        // kMaxExtent is kept as written.
        out = clampField(value, -kMaxExtent, kMaxExtent, beyond);
        if (beyond) {
            // Still on the desktop, whole where it fits.
            const bool left = IsKey(key, "left");
            const int lo = left ? desktop.left() : desktop.top();
            const int room =
                left ? desktop.width() - size.width() : desktop.height() - size.height();
            // Clamps the original value again, which keeps its direction. On a desktop from 0 to
            // 1920 with a window 800 wide the range is 0 to 1120: a huge left gives 1120, a hugely
            // negative one 0. A window wider than the desktop has negative room, and the max keeps
            // the upper limit from falling below lo; the window then starts at lo.
            out = clampField(value, lo, lo + std::max(room, 0), beyond);
        }
    }
    if (absurd)
        *absurd = beyond;
    return out;
}

QString ScaleForText(const QString& key, const QString& value, double scale) {
    static const QSet<QString> scaled = {"left",       "top",        "width",
                                         "height",     "min_width",  "max_width",
                                         "min_height", "max_height", "anchor"};
    // Values are enlarged, never shrunk. A percentage follows its parent's size and needs no
    // scaling. The key must come in lower case, as the set compares exactly.
    if (scale <= 1.0 || !scaled.contains(key) || value.contains(QLatin1Char('%')))
        return value;
    QStringList fields = value.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (QString& f : fields) {
        bool ok = false;
        // Each field is scaled on its own and one that is no whole number stays: "10 20 x" at 1.5
        // becomes "15 30 x". The product is rounded to 64 bits before the clamp, so it cannot
        // overflow an int.
        const int v = f.trimmed().toInt(&ok);
        if (ok)
            f = QString::number(std::clamp<qint64>(qRound64(v * scale), -kMaxExtent, kMaxExtent));
    }
    return fields.join(QLatin1Char(' '));
}

double DesktopTextScale() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the factor is 1.0, at which ScaleForText returns values unchanged.
    return s ? pagezoom::TextScale(s->logicalDotsPerInchY()) : 1.0;
}

QRect DesktopRect() {
    // The virtual geometry spans the screens joined into one desktop, so a window on a second
    // monitor counts as on it, and its left or top can be negative.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        if (!s->virtualGeometry().isEmpty())
            return s->virtualGeometry();
    // With no usable screen, the limits derived from this rectangle still form a valid range.
    return QRect(0, 0, kMaxExtent, kMaxExtent);
}

// --- shared key effects ----------------------------------------------------------------

bool ApplySharedKey(QWidget* w, const QString& key, const QString& value, QString* action) {
    // True means the key was dealt with. A caller that passes no `action` gets false for the
    // action key and has to handle it itself.
    if (IsKey(key, "anchor")) {
        ApplyAnchorText(w, value);
    } else if (action && IsKey(key, "action")) {
        *action = value;
        // The command goes both to the caller's string and to the widget.
        SetCommandAction(w, value);
    } else if (IsKey(key, "hint")) {
        SkCtl(w)->SetHint(value);
    } else {
        return false;
    }
    return true;
}

void ApplyFont(QWidget* w, const QString& value) {
    TSkControl* c = SkCtl(w);
    TFontSpec described;
    described.font = c->Font();
    // A control without a colour of its own starts from its palette's text colour, so the parse
    // begins with a valid one. The result is then set on the control, which from here on has its
    // own colour.
    described.color =
        c->FontColor().isValid() ? c->FontColor() : w->palette().color(QPalette::WindowText);
    ParseFont(described, value);
    c->SetFont(described.font);
    c->SetFontColor(described.color);
}

void ApplySkinObject(QWidget* w, const QString& value) {
    // An empty first field leaves the present skin object, so a value can name just a file for
    // ApplySkinLink.
    const QString object = StarField(value, 1);
    if (!object.isEmpty())
        SkCtl(w)->SetSkinObject(object);
}

void ApplySkinLink(TSkWindowContext& e, QWidget* w, const QString& value) {
    // In a control's value the object comes first and the file second, the reverse of the form's
    // skin key.
    const QString file = StarField(value, 2);
    TSkSkin* skin = e.SkinLoader();
    // When the file is not taken the control keeps its present theme link.
    if (skin->AddSkin(file))
        SkCtl(w)->SetThemeLink(skin->FindThemeLink(file));
}

void DragWhenMoving(TSkWindowContext& e, QWidget* w) {
    // Moving is read at the time of the call, so the form's moving key must have been applied
    // before the controls that ask for this.
    if (e.Window()->Moving)
        e.Window()->BindDrag(w);
}

QColor KeyColor(const QString& value) {
    return ColorToQColor(ParseColor(value));
}

} // namespace properties
