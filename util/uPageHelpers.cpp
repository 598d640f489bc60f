/*
 * Opens the enlarged-picture window, or passes the request to a hook when one is set, and wraps
 * generated lines in an HTML page.
 */
#include "util/uPageHelpers.h"

#include "shell/uViewPic.h"

#include <QApplication>

namespace {
TPictureWindowHook& pictureHook() {
    static TPictureWindowHook hook;
    return hook;
}
} // namespace

TPictureWindowHook SetPictureWindowHook(TPictureWindowHook hook) {
    // Handing the returned hook back restores the earlier state; an empty one brings the real
    // window back.
    return std::exchange(pictureHook(), std::move(hook));
}

void ShowPictureWindow(const QString& page, const QString& picture) {
    if (pictureHook()) {
        pictureHook()(page, picture);
        return;
    }
    TfrmViewPic window; // owned by the application, like every top-level window
    window.ShowPicture(page, picture);
    window.ShowModal();
}

void BeginHtmlPage(QStringList& lines, const QString& bodyAttributes) {
    // Each insert goes to the top, so the lines are added last first.
    lines.insert(0, QStringLiteral("<body ") + bodyAttributes + u'>');
    lines.insert(0, QStringLiteral("<head></head>"));
    lines.insert(0, QStringLiteral("<html>"));
}

void EndHtmlPage(QStringList& lines) {
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
}
