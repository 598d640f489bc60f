#pragma once
// The enlarged-picture window as a page's picture link reaches it. The window belongs to
// the shell, which installs the opener (shell/uViewPic.h: InstallPictureWindow); tests
// install a recorder instead.

#include <QString>
#include <functional>

using TPictureWindowOpener = std::function<void(const QString& page, const QString& picture)>;

// Shows `picture` relative to `page` through the installed opener; without one nothing
// opens and a warning is logged.
void ShowPictureWindow(const QString& page, const QString& picture);
// Installs `opener` (an empty one removes it); returns the previous one.
TPictureWindowOpener SetPictureWindowOpener(TPictureWindowOpener opener);
