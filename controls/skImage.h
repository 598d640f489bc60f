#pragma once
// The picture of a course file (type image): loaded by virtual path, optionally scaled to
// the space of its parent within zoom limits, re-centred and re-fitted whenever its bounds
// change, and offered to the user as a wallpaper or a JPEG copy. Printing goes through the
// engine (the page printer lies above this layer).
//
// Fitting (FitPicture), for a picture w x h in a parent of outer size PW x PH: the factor k
// is (PW - 2) / w, raised to MinScale and then lowered to MaxScale where they are set (so
// MaxScale wins when they cross); when h k exceeds PH - 2 both sides are multiplied by
// c = (PH - 2) / (h k) (which may leave the result under MinScale). The picture becomes
// Ceil(w k c) x Ceil(h k c), resampled unless the step's factor is exactly 1.
//
// The re-entry guard of ImageResized is cleared on every way out, also when no picture is
// loaded yet, so an image whose placement keys come before its `load` key still re-centres
// and re-fits for the rest of its life; a re-fitted picture is centred at its new size.

#include <QImage>
#include <QString>
#include <QWidget>

class TSkImage : public QWidget {
    Q_OBJECT
public:
    explicit TSkImage(QWidget* parent = nullptr);

    bool Suspended = false;
    bool SavedScale = false;
    QString Action;
    QString PictureFile;
    int NaturalWidth = 0;
    int NaturalHeight = 0;
    double MinScale = 0; // 0: no lower limit
    double MaxScale = 0; // 0: no upper limit
    bool Center = false;

    bool Scale() const { return FScale; }
    void SetScale(bool on);
    void SuspendScale();
    void ResumeScale();
    void SetCenter(bool on);

    // The picture as shown.
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);

    // A missing or undecodable file raises EPackImageError (PictureFile already holds it).
    void LoadPicture(const QString& path);
    // True when it changed `bitmap` or the control's size.
    bool FitPicture(QImage& bitmap, bool requireScale);
    bool NeedsRefit() const;
    void ImageResized();
    bool Resizing() const { return FResizing; }

    // The picture file again at its natural size: as "wallp.bmp" in the Windows folder, made
    // the desktop wallpaper (not tiled); as JPEG of quality 90 where the user says.
    void SetAsWallpaper();
    void SavePictureAs();
    // The JPEG copy itself; false when it could not be written.
    bool SavePictureTo(const QString& path);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    struct RFit {
        double W = 0, H = 0, Factor = 0;
    };
    // Steps 4 to 6 of fitting, for a picture of w x h.
    RFit Fit(int w, int h) const;
    QSize ParentSize() const;

    bool FScale = false;
    bool FResizing = false;
    bool Pressed = false;
    QImage FPicture;
};
