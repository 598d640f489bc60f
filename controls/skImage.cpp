/*
 * Shows a picture loaded from a file, fitted to the parent widget when scaling is on, and centres
 * the widget in its parent. LoadPicture reads the file, records its natural size, then fits and
 * stores it. Later moves and resizes arrive in ImageResized, which centres the widget and rereads
 * the file when the fitted size would differ. Setting bounds there raises such events again, so
 * FResizing stops them from nesting. Wallpaper and saving read the file anew to get the full
 * picture and not the fitted one.
 */
#include "controls/skImage.h"

#include "archive/gPack.h"
#include "controls/skControl.h"
#include "controls/uStretchPicture.h"
#include "util/uDesktop.h"
#include "util/uDialogs.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uPictures.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

TSkImage::TSkImage(QWidget* parent) : QWidget(parent) {}

QSize TSkImage::ParentSize() const {
    const QWidget* p = parentWidget();
    return p ? p->size() : QSize();
}

// Scales to the parent's width less 2 pixels, within MinScale and MaxScale (0 means no limit),
// then shrinks further if too high, even below MinScale. Without limits, 800 by 600 in a parent of
// 402 by 202 gives 400 by 300 at first, then about 267 by 200. Factor then holds the second
// reduction alone; FitPicture and NeedsRefit compare it only with 0 and 1.
TSkImage::RFit TSkImage::Fit(int w, int h) const {
    const QSize parent = ParentSize();
    RFit r;
    double k = double(parent.width() - 2) / w;
    if (MinScale != 0 && k < MinScale)
        k = MinScale;
    if (MaxScale != 0 && k > MaxScale)
        k = MaxScale;
    r.W = w * k;
    r.H = h * k;
    r.Factor = k;
    if (r.H > parent.height() - 2) {
        const double c = (parent.height() - 2) / r.H;
        r.W *= c;
        r.H *= c;
        r.Factor = c;
    }
    return r;
}

// True means that bitmap was replaced by a resampled copy of another size. On false the widget may
// still have been given the fitted bounds; only the early checks leave it untouched.
bool TSkImage::FitPicture(QImage& bitmap, bool requireScale) {
    if (requireScale && !FScale)
        return false;
    const QSize parent = ParentSize();
    if (parent.width() == 0 || parent.height() == 0 || bitmap.isNull())
        return false;
    const int w = bitmap.width(), h = bitmap.height();
    if (w == 0 && h == 0)
        return false;
    const RFit fit = Fit(w, h);
    if (fit.Factor == 0)
        return false;
    const int nw = int(std::ceil(fit.W)), nh = int(std::ceil(fit.H));
    if (nw <= 0 || nh <= 0)
        return false;
    QImage fitted;
    SkCtl(this)->SetBounds(SkCtl(this)->Left(), SkCtl(this)->Top(), nw, nh);
    if (fit.Factor != 1) {
        fitted = QImage(nw, nh, QImage::Format_RGB32);
        ResamplePicture(bitmap, fitted);
    }
    // Rounding up can lead back to the same size, such as 99.9 to 100; the original is then kept.
    if (nw == w && nh == h)
        return false;
    if (fit.Factor != 1)
        bitmap = std::move(fitted);
    return true;
}

// Works from the stored natural size, so the file is reread only when the result would differ from
// the picture held.
bool TSkImage::NeedsRefit() const {
    if (isHidden() || !FScale || NaturalWidth == 0 || NaturalHeight == 0)
        return false;
    const QSize parent = ParentSize();
    if (parent.width() - 2 >= NaturalWidth && parent.height() - 2 >= NaturalHeight)
        return false;
    const RFit fit = Fit(NaturalWidth, NaturalHeight);
    if (fit.Factor == 0)
        return false;
    return int(std::ceil(fit.W)) != FPicture.width() || int(std::ceil(fit.H)) != FPicture.height();
}

void TSkImage::SetPicture(const QImage& picture) {
    FPicture = picture;
    update();
}

void TSkImage::SetScale(bool on) {
    FScale = on;
    if (!on || FPicture.isNull())
        return;
    QImage copy = FPicture;
    if (FitPicture(copy, true))
        SetPicture(copy);
}

void TSkImage::SuspendScale() {
    SavedScale = FScale;
    SetScale(false);
    Suspended = true;
}

// Does nothing unless SuspendScale came before. Turning scaling back on fits the picture to the
// parent's present size.
void TSkImage::ResumeScale() {
    if (!Suspended)
        return;
    SetScale(SavedScale);
    Suspended = false;
}

void TSkImage::SetCenter(bool on) {
    Center = on;
    update();
}

void TSkImage::LoadPicture(const QString& path) {
    if (path.isEmpty() || path == PictureFile)
        return;
    PictureFile = path;
    QImage bitmap = LoadPackBitmap(path);
    // Taken before FitPicture, which may replace bitmap by the fitted copy.
    NaturalWidth = bitmap.width();
    NaturalHeight = bitmap.height();
    // The new size's own resize step comes after the picture is in place: run while the
    // old picture still shows, it would read and fit the file a second time.
    const bool wasResizing = std::exchange(FResizing, true);
    if (FitPicture(bitmap, true))
        SkCtl(this)->SetBounds(SkCtl(this)->Left(), SkCtl(this)->Top(), bitmap.width(),
                               bitmap.height());
    SetPicture(bitmap);
    FResizing = wasResizing;
    ImageResized();
    // A parent that fills its own parent is laid out anew with its children.
    if (QWidget* p = parentWidget()) {
        TSkControl* pc = TSkControl::Find(p);
        if (pc && pc->Align() == TAlign::alClient) {
            pc->SetAlign(TAlign::alNone);
            const int w = pc->Width();
            // One pixel up and back makes a real change of size, which setting the same width
            // would not.
            pc->SetWidth(w + 1);
            pc->SetWidth(w);
            pc->SetAlign(TAlign::alClient);
        }
    }
}

void TSkImage::ImageResized() {
    if (FResizing)
        return;
    FResizing = true;
    // Integer division rounds toward zero, as the centring does.
    const auto centre = [this] {
        const QSize parent = ParentSize();
        TSkControl* c = SkCtl(this);
        // With a parent 300 wide and a width of 401 this gives -50, so an oversized widget sticks
        // out on both sides.
        c->SetBounds((parent.width() - c->Width()) / 2, (parent.height() - c->Height()) / 2,
                     c->Width(), c->Height());
    };
    centre();
    if (!PictureFile.isEmpty() && NeedsRefit()) {
        try {
            // Fitting from the file and not from the shrunken FPicture keeps the detail when the
            // parent grows again.
            QImage bitmap = LoadPackBitmap(PictureFile);
            if (FitPicture(bitmap, true)) {
                SetPicture(bitmap);
                centre(); // at its new size
            }
        } catch (...) {
            // Left set, the flag would make later calls return at once, and the picture would no
            // longer be centred or refitted.
            FResizing = false;
            throw;
        }
    }
    FResizing = false;
}

void TSkImage::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    ImageResized();
}

void TSkImage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ImageResized();
}

void TSkImage::paintEvent(QPaintEvent*) {
    if (FPicture.isNull())
        return;
    QPainter p(this);
    QPoint at(0, 0);
    if (Center)
        at = QPoint((width() - FPicture.width()) / 2, (height() - FPicture.height()) / 2);
    p.drawImage(at, FPicture);
}

void TSkImage::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        Pressed = true;
    QWidget::mousePressEvent(e);
}

void TSkImage::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the widget cancels the click.
    const bool click = Pressed && e->button() == Qt::LeftButton && rect().contains(e->pos());
    Pressed = false;
    QWidget::mouseReleaseEvent(e);
    if (click)
        emit Clicked();
}

void TSkImage::SetAsWallpaper() {
    if (PictureFile.isEmpty())
        return;
    const QImage natural = LoadPackBitmap(PictureFile);
    const QString path = WindowsDir() + QStringLiteral("wallp.bmp");
    QDir().mkpath(hostfs::toNative(WindowsDir()));
    if (!natural.save(hostfs::toNative(path), "BMP")) {
        dialogs::ShowMessage(QStringLiteral("Не удалось записать файл ") +
                             hostfs::displayPath(path));
        return;
    }
    SetWallpaper(path, false);
}

bool TSkImage::SavePictureTo(const QString& path) {
    const QImage natural = LoadPackBitmap(PictureFile);
    QSaveFile out(hostfs::toNative(path));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile remembers a failed write; commit then returns false and leaves a file already at
    // the path as it was.
    out.write(BitmapToJpeg(natural, 90));
    return out.commit();
}

void TSkImage::SavePictureAs() {
    if (PictureFile.isEmpty())
        return;
    // The filter "*.jpg|*.jpg|*.*|*.*" with the default extension ".jpg".
    QString name =
        dialogs::current().saveFile(QStringLiteral("*.jpg (*.jpg);;*.* (*)"), QString(), QString());
    if (name.isEmpty())
        return;
    // Only the part after the last separator is searched for a dot, so C:\a.b\pic still gets .jpg.
    // Without a separator slash is -1 and the whole name is searched.
    const qsizetype slash = qMax(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    if (!name.mid(slash + 1).contains(u'.'))
        name += QStringLiteral(".jpg");
    if (!SavePictureTo(name))
        dialogs::ShowMessage(QStringLiteral("Не удалось записать файл ") +
                             hostfs::displayPath(name));
}
