#include "util/uPageHelpers.h"

namespace {
TPictureWindowHook& pictureHook() {
    static TPictureWindowHook hook;
    return hook;
}
} // namespace

TPictureWindowHook SetPictureWindowHook(TPictureWindowHook hook) {
    return std::exchange(pictureHook(), std::move(hook));
}

void ShowPictureWindow(const QString& page, const QString& picture) {
    if (pictureHook()) {
        pictureHook()(page, picture);
        return;
    }
}

void BeginHtmlPage(QStringList& lines, const QString& bodyAttributes) {
    lines.insert(0, QStringLiteral("<body ") + bodyAttributes + u'>');
    lines.insert(0, QStringLiteral("<head></head>"));
    lines.insert(0, QStringLiteral("<html>"));
}

void EndHtmlPage(QStringList& lines) {
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
}
