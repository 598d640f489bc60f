#pragma once
// The bar strip of a diagram: its caption at the left, its value at the right and a
// coloured bar whose length is the value against the strip's maximum, over a separator
// along the bottom edge. Drawn by itself, without the skin; the arithmetic is
// controls/uDiagramData.h (PoloskaLayout).

#include "controls/uDiagramData.h"
#include "util/uValues.h"

#include <QColor>
#include <QString>
#include <QWidget>

class TPoloska : public QWidget {
    Q_OBJECT
public:
    explicit TPoloska(QWidget* parent = nullptr);

    double PixelsPerUnit() const { return Layout.PixelsPerUnit; }
    double Value() const { return FValue; }
    void SetBarValue(double value) { FValue = value; }
    QString Caption = QStringLiteral("TPoloska");
    // The fonts drawn with: the strip's own unless set to another's (a diagram shares its
    // two fonts with all its strips; they must outlive the strip).
    const TFontSpec* CaptionFont() const { return FCaptionFont; }
    const TFontSpec* NumberFont() const { return FNumberFont; }
    void SetFonts(const TFontSpec* caption, const TFontSpec* number);
    QColor BarColor = Qt::red;
    QColor StripColor = QColor(0xC0, 0xC0, 0xC0); // silver
    int StripHeight = 2;
    int Margin = 2;
    double MaxValue = 100.0;
    // The background (grey for a new strip).
    QColor BackColor() const;
    void SetBackColor(const QColor& c);

    // Recomputes the scale and the three rectangles for a strip w x h pixels.
    void Relayout(int width, int height);
    // Relayout at the current size, then an immediate repaint.
    void UpdateBar();
    const RPoloskaLayout& Rects() const { return Layout; }
    // The value as last painted.
    QString ValueText() const { return FValueText; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    double FValue = 0;
    RPoloskaLayout Layout;
    QString FValueText;
    TFontSpec OwnCaptionFont;
    TFontSpec OwnNumberFont;
    const TFontSpec* FCaptionFont = &OwnCaptionFont;
    const TFontSpec* FNumberFont = &OwnNumberFont;
};

// "Verdana", white: the fonts of a new strip and of a new diagram.
TFontSpec DefaultDiagramFont();
