/*
 * Shows data as a stack of strip widgets, one per bar, held in FBars from top to bottom and
 * measured against one maximum. Loading goes from path to lines to parsed bars; the old strips are
 * deleted, new ones are added and the height becomes their count times the line height. A resize
 * places the strips again at the new width.
 */
#include "controls/skDiagram.h"

#include "controls/skControl.h"
#include "util/uDialogs.h"

#include <QResizeEvent>

TskDiagram::TskDiagram(QWidget* parent) : QWidget(parent) {
    resize(300, 200);
    SkCtl(this)->SetShowHint(true);
}

TskDiagram::~TskDiagram() {
    // The strips were given the addresses of CaptionFont and NumberFont, so they are deleted here,
    // before those members go; QWidget would delete its children only afterwards.
    ClearBars();
}

void TskDiagram::LoadData(const QString& path) {
    QStringList lines;
    QString error;
    if (!ReadDiagramFile(path, lines, error)) {
        dialogs::ShowMessage(error);
        return;
    }
    LoadFromList(lines);
}

void TskDiagram::LoadFromList(const QStringList& lines) {
    // Held from painting rather than hidden, so a diagram hidden by its section stays so.
    setUpdatesEnabled(false);
    ClearBars();
    const RDiagramData data = ReadDiagramLines(lines);
    // ClearBars has put the maximum back to 0, so a negative one is ignored. With a maximum of 50,
    // a bar of 80 raises it to 80 for the earlier strips too.
    SetMaxValue(data.MaxValue);
    FBars.reserve(data.Bars.size());
    for (const RDiagramBar& bar : data.Bars)
        AddBar(bar.Caption, bar.Value);
    // Counted in 64 bits and then capped at Qt's largest widget size, so many tall lines cannot
    // overflow int. Ten bars of 20 give 200.
    const qint64 h = qint64(FBars.size()) * FLineHeight;
    SkCtl(this)->SetHeight(int(qMin<qint64>(h, QWIDGETSIZE_MAX)));
    setUpdatesEnabled(true);
    if (parentWidget())
        parentWidget()->update();
    if (data.Dropped > 0)
        dialogs::ShowMessage(QStringLiteral("В диаграмме не больше %1 строк; %2 строк не показаны.")
                                 .arg(kMaxDiagramBars)
                                 .arg(data.Dropped));
}

TPoloska* TskDiagram::AddBar(const QString& caption, double value) {
    SetMaxValue(value);
    auto* p = new TPoloska(this);
    p->SetBackColor(BarBackColor);
    p->MaxValue = FMaxValue;
    p->SetBarValue(value);
    p->Caption = caption;
    p->BarColor = BarColor;
    p->StripColor = StripColor;
    p->StripHeight = StripHeight;
    p->Margin = Margin;
    p->SetFonts(&CaptionFont, &NumberFont);
    const qint64 y = qint64(FBars.size()) * FLineHeight;
    p->setGeometry(0, int(qMin<qint64>(y, QWIDGETSIZE_MAX)), width(), FLineHeight);
    FBars.push_back(p);
    p->show();
    p->UpdateBar();
    return p;
}

void TskDiagram::SetMaxValue(double value) {
    if (value < FMaxValue)
        return;
    FMaxValue = value;
    for (TPoloska* p : FBars)
        p->MaxValue = value;
}

void TskDiagram::SetLineHeight(int height) {
    FLineHeight = qMax(height, 0);
    PlaceBars();
}

void TskDiagram::ClearBars() {
    for (TPoloska* p : FBars)
        delete p;
    FBars.clear();
    FMaxValue = 0;
}

void TskDiagram::FontsChanged() {
    for (TPoloska* p : FBars)
        p->update();
}

// Top-aligned in order: every strip as wide as the diagram, one line high.
void TskDiagram::PlaceBars() {
    qint64 y = 0;
    for (TPoloska* p : FBars) {
        p->setGeometry(0, int(qMin<qint64>(y, QWIDGETSIZE_MAX)), width(), FLineHeight);
        y += FLineHeight;
    }
}

void TskDiagram::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    PlaceBars();
}
