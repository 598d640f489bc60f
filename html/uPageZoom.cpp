/*
 * Moves a zoom percentage along a fixed, ascending table of steps and keeps one value per course
 * in the settings. Step relies on the table being sorted, and Stored accepts only values found in
 * it.
 */
#include "html/uPageZoom.h"

#include "util/uSettings.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <iterator>

namespace {

// A browser's steps, within what the web engine takes (25 % to 500 %).
constexpr std::array<int, 15> kSteps = {30,  50,  67,  75,  80,  90,  100, 110,
                                        125, 150, 175, 200, 250, 300, 400};

const QString kKey = QStringLiteral("page_zoom");

// One value name per course folder, whatever its characters (a setting's name may not
// hold "/" or "\").
QString NameFor(const QString& courseFolder) {
    // Lower-casing first gives one name to spellings of a folder that differ in case.
    return QString::fromLatin1(
        QCryptographicHash::hash(courseFolder.toLower().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
}

} // namespace

namespace pagezoom {

int Step(int percent, int direction) {
    if (direction > 0) {
        // Finds the first step above percent, so 100 and 105 both go to 110.
        const auto it = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
        return it == kSteps.end() ? kSteps.back() : *it;
    }
    if (direction < 0) {
        // Takes the step before the first one not below percent: 100 goes to 90, and 105 to 100.
        const auto it = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
        return it == kSteps.begin() ? kSteps.front() : *std::prev(it);
    }
    return percent;
}

double TextScale(double logicalDpi) {
    return logicalDpi > 96.0 ? logicalDpi / 96.0 : 1.0;
}

int Stored(const QString& courseFolder) {
    const TSettings settings;
    const int v = settings.ReadInteger(kKey, NameFor(courseFolder), kDefaultPercent);
    return std::find(kSteps.begin(), kSteps.end(), v) == kSteps.end() ? kDefaultPercent : v;
}

void Store(const QString& courseFolder, int percent) {
    TSettings settings;
    // The default is stored as the absence of a value, which Stored reads back as 100.
    if (percent == kDefaultPercent)
        settings.DeleteValue(kKey, NameFor(courseFolder));
    else
        settings.WriteInteger(kKey, NameFor(courseFolder), percent);
}

} // namespace pagezoom
