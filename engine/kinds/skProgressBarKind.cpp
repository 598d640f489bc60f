// The progress bar (type progress_bar).
#include "controls/skProgressBar.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skUseStract.h"

namespace {

QWidget* make(TSkStract&, QWidget* parent, const QString&) {
    return new TSkProgressBar(parent);
}

void applyKey(TSkStract&, QWidget* w, const QString& key, const QString& value) {
    properties::ApplySharedKey(w, key, value, nullptr);
}

} // namespace

extern const TKindModule ProgressBarKind = {
    .Kind = TKind::ProgressBar,
    .Make = make,
    .ApplyKey = applyKey,
};
