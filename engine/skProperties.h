#pragma once
// The property pass: a section's keys applied to its control or to the window, and the key
// effects several kinds share.
//
// Order: the splash steps; the control's anchors are remembered and cleared; the common
// keys go from the last key of the section to the first; the kind's keys go in file order
// (its ApplyKey, engine/skKinds.h); anchors that no key replaced come back. A malformed
// number or colour fails its own key only: its conversion error is shown and the next key
// goes on.

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class TSkWindowContext;

namespace properties {

// Applies the keys of `section` to `control`, or (type "form") to the engine's window.
void Apply(TSkWindowContext& engine, QObject* control, const QString& section, const QString& type);
// One key of the window's own table (lower case), as the form pass applies it.
void ApplyFormKey(TSkWindowContext& engine, const QString& key, const QString& value);

// --- placement values ----------------------------------------------------------------------
//
// Placement keys hold pixels: left, top, width, height, min_width, max_width, min_height,
// max_height, the four distances of anchor, the bar fields (x*y*w*h) of splash and the
// kinds' own sizes (the diagram's height_line, margin and separate, the grids' widths and
// spacing, the html views' font_size). A number
// beyond any screen would overflow the sums made of it and ask Qt for a window no memory
// holds, so each is clamped when its key is read, before any widget sees it: to
// ±kMaxExtent for controls (percent sizes of panels to ±kMaxPercent), and for the window
// its sizes to the desktop's and an absurd position onto it. Numbers beyond ±kMaxExtent
// (or the int range) are absurd and reported; a window larger than the desktop is only made
// to fit, as the desktop's own window manager would. Text that is not a number is left for
// the key's own conversion error.

inline constexpr int kMaxExtent = 16384;
inline constexpr int kMaxPercent = 1000;

// The value of a control's key `key` (lower case) with its numbers clamped; `absurd` is set
// when one lay beyond ±kMaxExtent. Other keys come back as they are.
QString ClampPlacement(const QString& key, const QString& value, bool* absurd = nullptr);
// The same for a key of the window, whose size is `size` and whose desktop is `desktop`.
QString ClampWindowPlacement(const QString& key, const QString& value, const QRect& desktop,
                             const QSize& size, bool* absurd = nullptr);
// The desktop of every screen; kMaxExtent square where there is no screen.
QRect DesktopRect();
// A placement value in pixels of 96 dpi, as descriptions are written, for a desktop whose
// text is `scale` times larger (its fonts at more than 96 dpi without scaling): the
// positions, sizes, size limits and anchor distances grow with the text, so captions keep
// their room. Percentages and other keys come back as they are.
QString ScaleForText(const QString& key, const QString& value, double scale);
// The desktop's text scale (1 at 96 dpi or less).
double DesktopTextScale();

// --- shared key effects ----------------------------------------------------------------

// While set, every name a key is compared with is noted: a test lists the keys a kind's
// chain handles by running it on a key that matches none.
inline QStringList* KeyProbe = nullptr;
inline bool IsKey(const QString& key, const char* name) {
    if (KeyProbe) [[unlikely]]
        KeyProbe->append(QLatin1String(name));
    return key == QLatin1String(name);
}
// anchor, action (into `action` when given) and hint; true when the key was one of them.
bool ApplySharedKey(QWidget* control, const QString& key, const QString& value, QString* action);
// font: the font text over the control's font and text colour.
void ApplyFont(QWidget* control, const QString& value);
// skin, first field: the control's skin object.
void ApplySkinObject(QWidget* control, const QString& value);
// skin, second field: a skin file of the control's own; only the first control that brings
// a file in is bound to it.
void ApplySkinLink(TSkWindowContext& engine, QWidget* control, const QString& value);
// A control of a window that moves by its body drags the window.
void DragWhenMoving(TSkWindowContext& engine, QWidget* control);
// A colour key's value (raises EConvertError).
QColor KeyColor(const QString& value);

} // namespace properties
