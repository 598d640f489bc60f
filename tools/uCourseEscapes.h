#pragma once
// What the course checker finds of a course reaching outside itself or going round without
// end, kept apart from the description checks:
//   - names (in commands and pages) that leave the course: absolute paths, file: URLs and
//     "..\" climbing past the course's top;
//   - symbolic links in a course folder that lead out of it;
//   - buttons whose click clicks themselves again, directly or through other buttons;
//   - windows whose building opens themselves again (the form action's form_show, and
//     those of the buttons it clicks), directly or through other windows.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace escapes {

struct RFinding {
    QString File; // as the report names it
    int Line = 0;
    QString Message;
};

// Why `name` as content writes it (relative to the course folder `base`, "" for the top)
// is outside the course; "" when it is not.
QString Leaves(const QString& name, const QString& base = {});

// The symbolic links under `nativeFolder` whose target (every link resolved) lies outside
// it, by their name relative to it.
std::vector<RFinding> LinksLeaving(const QString& nativeFolder);

// A window as its description has it: its form action, and each control's action.
struct RControl {
    QString Type; // lower case
    QString Action;
    int Line = 0;
};
struct RWindow {
    QString Shown; // the description's name as reported
    QString FormAction;
    int FormLine = 0;
    QHash<QString, RControl> Controls; // by lower-case name
};

// The buttons of `window` that click themselves again.
std::vector<RFinding> ClickLoops(const RWindow& window);
// The windows that open themselves while being built, by the description's lower-case
// course name; `resolve` turns a form_show argument into that name ("" when not one).
std::vector<RFinding> OpeningLoops(const QHash<QString, RWindow>& windows,
                                   QString (*resolve)(const QString& name));

} // namespace escapes
