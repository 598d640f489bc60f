/*
 * Turns the words and numbers of description files into alignments, bounds, anchors and cursors,
 * and writes a window's placement back as text. The parsers fall back to a default for an unknown
 * word, while placement fields must convert or raise. Placement reads its fields first, then works
 * out each axis on its own, and applies bounds and anchors together at the end.
 */
#include "controls/skWindowValues.h"

#include "controls/skForm.h"
#include "controls/skPanel.h"
#include "controls/skParentPanel.h"
#include "controls/skUtil.h"
#include "util/uValues.h"

#include <QWidget>

TTextAlign ParseTextAlign(const QString& text) {
    const QString t = text.toLower();
    if (t == QLatin1String("left"))
        return TTextAlign::taLeftJustify;
    if (t == QLatin1String("right"))
        return TTextAlign::taRightJustify;
    return TTextAlign::taCenter;
}

Qt::Alignment TextAlignToQt(TTextAlign a) {
    // Text starts at the top, as labels of description files expect (buttons take the
    // horizontal part only and centre vertically themselves).
    switch (a) {
    case TTextAlign::taLeftJustify:
        return Qt::AlignLeft | Qt::AlignTop;
    case TTextAlign::taRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignHCenter | Qt::AlignTop;
    }
}

TAlign ParseAlign(const QString& text) {
    static const struct {
        const char* name;
        TAlign align;
    } names[] = {{"none", TAlign::alNone},     {"top", TAlign::alTop},
                 {"bottom", TAlign::alBottom}, {"left", TAlign::alLeft},
                 {"right", TAlign::alRight},   {"client", TAlign::alClient},
                 {"custom", TAlign::alCustom}};
    for (const auto& n : names)
        if (text.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.align;
    return TAlign::alNone;
}

namespace {

// One placement field: "*" (not given) or an integer.
bool Field(const QString& f, int& v) {
    // On "*" the output keeps its old value, so the caller has to test the result before using it.
    if (f == QLatin1String("*"))
        return false;
    v = skutil::ToInt(f);
    return true;
}

// The casts reach the sizing interface the two panel classes share; null for other widgets, which
// then have no centring to switch on.
TSkPanelSizing* PanelSizing(QWidget* w) {
    if (auto* p = qobject_cast<TSkPanel*>(w))
        return p;
    if (auto* p = qobject_cast<TParentPanel*>(w))
        return p;
    return nullptr;
}

} // namespace

void ApplyAnchorText(QWidget* control, const QString& text) {
    if (!control)
        return;
    // Cut at single spaces: four fields, missing ones empty (which do not convert).
    QString rest = text;
    // Text after the fourth field stays in the remainder and is ignored.
    QString f[4];
    for (QString& field : f)
        field = CutToken(rest, QStringLiteral(" "));
    int L = 0, T = 0, R = 0, B = 0;
    // All four fields are converted before the control is touched, so a bad one raises with
    // bounds, anchors and centring unchanged.
    const bool hasL = Field(f[0], L), hasT = Field(f[1], T), hasR = Field(f[2], R),
               hasB = Field(f[3], B);
    TSkControl* c = TSkControl::Of(control);
    const QRect client = c->ParentClientRect();
    const int W = client.width(), H = client.height();
    const int w = c->Width(), h = c->Height();
    // Starts from the present anchors: the branches below only add sides, so an anchor set earlier
    // survives a "*".
    TAnchors anchors = c->Anchors();
    TSkPanelSizing* panel = PanelSizing(control);
    int left, right, top, bottom;
    // Both distances stretch the control: in a parent 400 wide, L = 10 and R = 20 give edges 10
    // and 380, a width of 370. With R alone, a control 100 wide keeps its width and runs from 280
    // to 380.
    if (hasL && hasR) {
        left = L;
        right = W - R;
        anchors |= akLeft | akRight;
    } else if (hasL) {
        left = L;
        right = L + w;
        anchors |= akLeft;
    } else if (hasR) {
        left = W - R - w;
        right = W - R;
        anchors |= akRight;
    } else {
        if (panel)
            panel->SetCenterHorz(true);
        // Without a distance the present position and width go into SetBounds unchanged.
        left = c->Left();
        right = left + w;
    }
    if (hasT && hasB) {
        top = T;
        bottom = H - B;
        anchors |= akTop | akBottom;
    } else if (hasT) {
        top = T;
        bottom = T + h;
        anchors |= akTop;
    } else if (hasB) {
        top = H - B - h;
        bottom = H - B;
        anchors |= akBottom;
    } else {
        if (panel)
            panel->SetCenterVert(true);
        top = c->Top();
        bottom = top + h;
    }
    c->SetBounds(left, top, right - left, bottom - top);
    c->SetAnchors(anchors);
}

QString WindowPlacementText(const TSkForm* window) {
    if (!window)
        return QString();
    // A maximised flag of 1 with bounds at 10, 20, sized 300 by 200, gives "1#10#20#300#200".
    const QRect r = window->NormalBounds();
    return QStringLiteral("%1#%2#%3#%4#%5")
        .arg(window->isMaximized() ? 1 : 0)
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height());
}

void SetControlCursor(QWidget* control, int n) {
    if (control)
        TSkControl::Of(control)->SetCursorNumber(n);
}
