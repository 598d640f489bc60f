#pragma once
// The bar diagram (type diagram): one bar strip (controls/uPoloska.h) per line of its data
// file, stacked from the top, all against one maximum. Drawn by itself, without the skin.
//
// Keys take effect in file order: colours, fonts, the margin and the separator height for
// strips added after them; the line height resizes the strips there are and sets the
// height of later ones; the maximum only ever rises, for strips there are (from their next
// layout) and later ones.

#include "controls/uDiagramData.h"
#include "controls/uPoloska.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class TskDiagram : public QWidget {
    Q_OBJECT
public:
    explicit TskDiagram(QWidget* parent = nullptr);
    ~TskDiagram() override;

    int LineHeight() const { return FLineHeight; }
    double MaxValue() const { return FMaxValue; }
    const std::vector<TPoloska*>& Bars() const { return FBars; }
    TFontSpec CaptionFont = DefaultDiagramFont(); // shared by all strips
    TFontSpec NumberFont = DefaultDiagramFont();
    QColor BarBackColor = QColor(0x80, 0x80, 0x80);
    QColor BarColor = Qt::red;
    QColor StripColor = QColor(0xC0, 0xC0, 0xC0);
    int StripHeight = 2;
    int Margin = 2;

    // Reads the data file from the disk (controls/uDiagramData.h: ReadDiagramFile) and
    // loads its lines; a file that cannot be read is reported and the diagram stays as it
    // was.
    void LoadData(const QString& path);
    // Replaces every strip by the bars of `lines`; the diagram becomes as high as its
    // strips. Lines past the most bars a diagram takes are reported and left out.
    void LoadFromList(const QStringList& lines);
    TPoloska* AddBar(const QString& caption, double value);
    // Only a maximum not below the current one is taken.
    void SetMaxValue(double value);
    // Negative heights count as 0.
    void SetLineHeight(int height);
    void ClearBars();
    // Strips repaint with the shared fonts after these changed.
    void FontsChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void PlaceBars();

    int FLineHeight = 20;
    double FMaxValue = 0;
    std::vector<TPoloska*> FBars;
};
