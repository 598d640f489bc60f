#pragma once
// The learner's page zoom: the steps Ctrl+plus and Ctrl+minus go through, and the zoom
// kept for each course between starts (a setting under the course's folder). The views
// multiply it by the system's text scale, so a page grows with the desktop's fonts.

#include <QString>

namespace pagezoom {

constexpr int kDefaultPercent = 100;

// The next step from `percent` up (direction > 0) or down (< 0); the end step stays.
int Step(int percent, int direction);
// How much larger than 96 dpi makes it the system draws its text (1 at 96 dpi or less).
double TextScale(double logicalDpi);
// The zoom kept for the course in `courseFolder` (100 when none or not a step).
int Stored(const QString& courseFolder);
void Store(const QString& courseFolder, int percent);

} // namespace pagezoom
