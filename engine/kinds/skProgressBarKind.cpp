// The progress bar (type progress_bar).
#include "controls/skProgressBar.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    return new TSkProgressBar(parent);
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    // The null pointer says that this kind has no action to store. The result is dropped because
    // there are no further keys to try, so whatever the shared handler does not take is ignored.
    properties::ApplySharedKey(w, key, value, nullptr);
}

} // namespace

extern const TKindModule ProgressBarKind = {
    .Kind = TKind::ProgressBar,
    .Make = make,
    .ApplyKey = applyKey,
};
