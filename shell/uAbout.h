#pragma once
// "О программе…" of every window's menu: the program's name and version, the versions of
// Qt and of the Flash emulator beside it, and the licences they come under.

#include <QString>

// The box's text (plain, one fact a line).
QString AboutText();
// Makes every skinned window offer the box in its window menu.
void InstallAboutBox();
