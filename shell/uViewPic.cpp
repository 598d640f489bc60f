#include "shell/uViewPic.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skFormat.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/uLinkRules.h"
#include "util/uAppDir.h"
#include "util/uDesktop.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

const char kDescription[] = "struct_viewpic.txt";

// The picture's natural extent in its page: the image plus the body's margins.
const char kPictureExtent[] = R"JS(
(function () {
  var img = document.images[0];
  if (!img) return null;
  var r = img.getBoundingClientRect(), s = getComputedStyle(document.body);
  return { w: Math.ceil(r.right + window.scrollX + parseFloat(s.marginRight || 0)),
           h: Math.ceil(r.bottom + window.scrollY + parseFloat(s.marginBottom || 0)) };
})()
)JS";

QString withoutAnchor(const QString& link) {
    const qsizetype hash = link.indexOf(u'#');
    return hash < 0 ? link : link.left(hash);
}

} // namespace

TfrmViewPic::TfrmViewPic(QWidget* owner) : TSkForm(owner) {
    setWindowTitle(QStringLiteral("Увеличенное изображение"));
    setObjectName(QStringLiteral("viewpic"));
    FormCreate();
}

TfrmViewPic::~TfrmViewPic() {
    FormDestroy();
}

void TfrmViewPic::FormCreate() {
    if (!PackFileExists(QString::fromLatin1(kDescription)))
        return;
    FEngine = std::make_unique<TSkStract>(this, QString::fromLatin1(kDescription));
    FEngine->SetOwnerCommands(format::TOwner::PictureWindow,
                              {{"save_as", [this](TCommandCall&) { SavePictureAs(); }},
                               {"wallpaper", [this](TCommandCall&) { SetAsWallpaper(); }}},
                              [](TCommandCall& c) { dialogs::ShowMessage(c.Command.Name); });
    FEngine->Build();
    if (!FEngine->FormName.isEmpty())
        setObjectName(FEngine->FormName); // the name the dialog seam knows it by
    FEngine->ActivatePage();
    FHtml = FindHtml(*FEngine, QStringLiteral("html"));
    if (FHtml)
        FHtml->SetDragScroll(true);
}

void TfrmViewPic::FormDestroy() {
    FEngine.reset();
    FHtml = nullptr;
}

void TfrmViewPic::ShowPicture(const QString& pagePath, const QString& link) {
    const QString page = pagePath.isEmpty() ? AppDir() : pagePath;
    FLink = link;
    if (!FHtml)
        return;
    FPath = FHtml->ShowPicturePage(page, withoutAnchor(link));
    const QString caption = linkrules::ChangeFileExt(FPath, QStringLiteral(".cap"));
    if (PackFileExists(caption)) {
        const QStringList lines = LoadPackStrings(caption);
        if (!lines.isEmpty())
            setWindowTitle(lines.first());
    }
    QPointer<TfrmViewPic> self(this);
    FHtml->Viewer()->WhenLoaded([self] {
        if (!self || !self->FHtml)
            return;
        self->FHtml->Viewer()->RunHelperScript(
            QString::fromLatin1(kPictureExtent), [self](const QVariant& v) {
                if (!self)
                    return;
                const QVariantMap m = v.toMap();
                const QSize doc = self->FHtml->Viewer()->DocumentSize();
                self->FitToPicture(m.isEmpty() ? doc.width() : m.value("w").toInt(),
                                   m.isEmpty() ? doc.height() : m.value("h").toInt());
                emit self->PictureShown();
            });
    });
}

void TfrmViewPic::FitToPicture(int docWidth, int docHeight) {
    const int needW = docWidth + width() - FHtml->width() + 1;
    const int needH = docHeight + height() - FHtml->height() + 1;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect work = s ? s->availableGeometry() : QRect(0, 0, needW, needH);
    if (work.width() >= needW && work.height() >= needH) {
        if (SkinFrame->WindowState() != TWindowState::wsNormal)
            SkinFrame->Restore();
        SkinFrame->SetMinHeight(needH);
        SkinFrame->SetMinWidth(needW);
        // The first picture centres the window over the window it was opened from; later
        // growth keeps its centre (the screen's for a window not shown yet). Inside the
        // work area either way.
        QWidget* owner = FFitted ? nullptr : QApplication::activeWindow();
        if (owner == this || (owner && !owner->isVisible()))
            owner = nullptr;
        FFitted = true;
        const QPoint centre = owner         ? owner->frameGeometry().center()
                              : isVisible() ? geometry().center()
                                            : work.center();
        QRect r(pos(), QSize(std::max(width(), needW), std::max(height(), needH)));
        r.moveCenter(centre);
        r.moveLeft(std::clamp(r.left(), work.left(), work.right() + 1 - r.width()));
        r.moveTop(std::clamp(r.top(), work.top(), work.bottom() + 1 - r.height()));
        setGeometry(r);
        return;
    }
    const bool wasShown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true); // new flags hide a shown window
    if (wasShown)
        show();
    SkinFrame->SetCaptionVisible(false);
    setGeometry(work); // also where no window manager maximises a frameless window
    SkinFrame->Maximize();
}

void TfrmViewPic::SavePictureAs() {
    const QString shown = FPath.isEmpty() ? withoutAnchor(FLink) : FPath;
    const QString ext = linkrules::ExtractFileExt(shown);
    const QString filter =
        ext.isEmpty() ? QStringLiteral("*") : QStringLiteral("*%1 (*%1)").arg(ext.toLower());
    const QString target =
        dialogs::current().saveFile(filter, linkrules::ExtractFileName(shown), windowTitle());
    if (target.isEmpty())
        return;
    const QByteArray bytes = TPack(shown).bytes();
    QFile f(hostfs::toNative(target));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        dialogs::ShowError(QStringLiteral("Не удалось записать файл ") +
                           hostfs::displayPath(target));
}

void TfrmViewPic::SetAsWallpaper() {
    const QString shown = FPath.isEmpty() ? withoutAnchor(FLink) : FPath;
    QImage image;
    if (!image.loadFromData(TPack(shown).bytes())) {
        try {
            image = LoadPackBitmap(shown); // its own message for what it cannot read
        } catch (const EConvertError& e) {
            dialogs::ShowError(e.text());
            return;
        }
    }
    const QString target = WindowsDir() + QStringLiteral("Sailboat.bmp");
    if (!image.save(hostfs::toNative(target), "BMP")) {
        dialogs::ShowError(QStringLiteral("Не удалось записать файл ") +
                           hostfs::displayPath(target));
        return;
    }
    SetWallpaper(target, false);
}

TPictureWindowOpener InstallPictureWindow() {
    return SetPictureWindowOpener([](const QString& page, const QString& picture) {
        TfrmViewPic window; // owned by the application, like every top-level window
        window.ShowPicture(page, picture);
        window.ShowModal();
    });
}
