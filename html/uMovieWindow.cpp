/*
 * Plays one movie in a modal window: it checks that the file exists, builds the window and player,
 * fits the size to the screen, starts the movie and blocks until the window closes.
 */
#include "html/uMovieWindow.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "controls/skControl.h"
#include "controls/skForm.h"
#include "html/skFlash.h"
#include "html/uLinkRules.h"
#include "html/uSwfMovie.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"

#include <QGuiApplication>
#include <QScreen>

void ShowMovieWindow(QWidget* owner, const QString& moviePath,
                     const std::function<void(const RHelpAction&)>& onAction) {
    if (!PackFileExists(moviePath)) {
        dialogs::ShowMessage(QStringLiteral("Не найден файл ") + hostfs::displayPath(moviePath));
        return;
    }
    TSkForm window(owner);
    window.setObjectName(QStringLiteral("movie_window"));
    window.setWindowTitle(linkrules::ExtractFileName(moviePath));
    window.EscClose = true;
    auto* flash = new TSkFlash(window.ClientArea());
    SkCtl(flash)->SetAlign(TAlign::alClient);
    flash->OnAction = onAction;

    // The movie's own size, within most of the screen.
    const swfmovie::RSwfInfo info = swfmovie::ReadInfo(TPack(moviePath).take());
    // A width or height that is not positive in the movie's header is replaced by 550 or 400.
    QSize size(info.Width > 0 ? info.Width : 550, info.Height > 0 ? info.Height : 400);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // At 1920 by 1080 available the room is 1728 by 972, and a 2000 by 1000 movie shrinks to
        // 1728 by 864.
        const QSize room = screen->availableGeometry().size() * 0.9;
        if (size.width() > room.width() || size.height() > room.height())
            size.scale(room, Qt::KeepAspectRatio);
    }
    // The window's borders are added so that the client area, not the whole window, gets the
    // movie's size.
    const int frameW = window.width() - window.ClientWidth();
    const int frameH = window.height() - window.ClientHeight();
    window.resize(size.width() + qMax(0, frameW), size.height() + qMax(0, frameH));

    // Loading and starting come before ShowModal, which returns only when the window is closed.
    flash->LoadMovie(moviePath);
    flash->GotoFrame(0);
    flash->Play();
    window.ShowModal();
}
