#include "controls/skWindowValues.h"

#include "controls/skForm.h"
#include "controls/skPanel.h"
#include "controls/skParentPanel.h"
#include "controls/skUtil.h"
#include "util/uValues.h"

#include <QHash>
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
    if (f == QLatin1String("*"))
        return false;
    v = skutil::ToInt(f);
    return true;
}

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
    QString f[4];
    for (QString& field : f)
        field = CutToken(rest, QStringLiteral(" "));
    int L = 0, T = 0, R = 0, B = 0;
    const bool hasL = Field(f[0], L), hasT = Field(f[1], T), hasR = Field(f[2], R),
               hasB = Field(f[3], B);
    TSkControl* c = TSkControl::Of(control);
    const QRect client = c->ParentClientRect();
    const int W = client.width(), H = client.height();
    const int w = c->Width(), h = c->Height();
    TAnchors anchors = c->Anchors();
    TSkPanelSizing* panel = PanelSizing(control);
    int left, right, top, bottom;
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
    const QRect r = window->NormalBounds();
    return QStringLiteral("%1#%2#%3#%4#%5")
        .arg(window->isMaximized() ? 1 : 0)
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height());
}

namespace {

QHash<int, QCursor>& ScreenCursors() {
    static QHash<int, QCursor> cursors;
    return cursors;
}

} // namespace

int ParseCursor(const QString& text) {
    static const struct {
        const char* name;
        int number;
    } names[] = {{"crDefault", 0},     {"crArrow", -2},      {"crCross", -3},
                 {"crIBeam", -4},      {"crSizeNESW", -6},   {"crSizeNS", -7},
                 {"crSizeNWSE", -8},   {"crSizeWE", -9},     {"crUpArrow", -10},
                 {"crHourGlass", -11}, {"crDrag", -12},      {"crNoDrop", -13},
                 {"crHSplit", -14},    {"crVSplit", -15},    {"crMultiDrag", -16},
                 {"crSQLWait", -17},   {"crNo", -18},        {"crAppStart", -19},
                 {"crHelp", -20},      {"crHandPoint", -21}, {"crSizeAll", -22}};
    for (const auto& n : names)
        if (text.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.number;
    return skutil::ToInt(text);
}

QCursor CursorFromNumber(int n) {
    switch (n) {
    case 0:
    case -2:
        return QCursor(Qt::ArrowCursor);
    case -1:
        return QCursor(Qt::BlankCursor);
    case -3:
        return QCursor(Qt::CrossCursor);
    case -4:
        return QCursor(Qt::IBeamCursor);
    case -6:
        return QCursor(Qt::SizeBDiagCursor);
    case -7:
        return QCursor(Qt::SizeVerCursor);
    case -8:
        return QCursor(Qt::SizeFDiagCursor);
    case -9:
        return QCursor(Qt::SizeHorCursor);
    case -10:
        return QCursor(Qt::UpArrowCursor);
    case -11:
    case -17:
        return QCursor(Qt::WaitCursor);
    case -12:
    case -16:
        return QCursor(Qt::DragCopyCursor);
    case -13:
    case -18:
        return QCursor(Qt::ForbiddenCursor);
    case -14:
        return QCursor(Qt::SplitHCursor);
    case -15:
        return QCursor(Qt::SplitVCursor);
    case -19:
        return QCursor(Qt::BusyCursor);
    case -20:
        return QCursor(Qt::WhatsThisCursor);
    case -21:
        return QCursor(Qt::PointingHandCursor);
    case -22:
        return QCursor(Qt::SizeAllCursor);
    default:
        break;
    }
    const auto& reg = ScreenCursors();
    const auto it = reg.constFind(n);
    return it != reg.constEnd() ? *it : QCursor(Qt::ArrowCursor);
}

void RegisterScreenCursor(int n, const QCursor& c) {
    ScreenCursors().insert(n, c);
}

bool IsScreenCursorRegistered(int n) {
    return ScreenCursors().contains(n);
}

void SetControlCursor(QWidget* control, int n) {
    if (control)
        TSkControl::Of(control)->SetCursorNumber(n);
}
