/*
 * Keeps one opener for the whole program in a function-local static, empty until installed, and
 * forwards picture requests to it.
 */
#include "html/uPictureWindow.h"

#include "util/uLogging.h"

#include <utility>

namespace {
TPictureWindowOpener& opener() {
    static TPictureWindowOpener installed;
    return installed;
}
} // namespace

TPictureWindowOpener SetPictureWindowOpener(TPictureWindowOpener o) {
    // Handing back the old opener lets a caller restore it later.
    return std::exchange(opener(), std::move(o));
}

void ShowPictureWindow(const QString& page, const QString& picture) {
    if (!opener()) {
        qCWarning(lcHtml) << "no picture window installed for" << picture;
        return;
    }
    opener()(page, picture);
}
