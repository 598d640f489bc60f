#pragma once
// A label whose full caption may be shortened by whole words to fit its width.

#include <QLabel>

class TSkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ FullCaptionText WRITE SetFullCaption)
public:
    explicit TSkLabel(QWidget* parent = nullptr);
    QString Action; // no event runs it
    QString FullCaption;
    bool CutLength = false;

    void SetFullCaption(const QString& c);
    QString FullCaptionText() const { return FullCaption; }
    void SetCutLength(bool v);
    // Shows FullCaption, or its longest run of leading words plus "..." that fits.
    void FitCaption();
    // Link look: underlined, blue, hand cursor; or plain.
    void SetUrlStyle(bool v);
    bool UrlStyle() const { return FUrl; }
    QString Caption() const { return text(); }

signals:
    void Clicked();

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool FUrl = false;
};
