#pragma once
// The hint of list-box items too wide for their box, and the application's hint handler:
// one event filter on the application that hands hint requests over skinned list boxes to
// the engine that built last (or, once it is gone, to the one that built before it).

#include <QPoint>
#include <QRect>
#include <QString>

class TSkListBox;
class QObject;

// An item's hint: its text, its row (in the box's viewport) and the hint's screen position.
struct TListBoxHint {
    QString Text;
    QRect Rect;
    QPoint ScreenPos;
};

namespace ListBoxHints {
// The hint of the item under `viewportPos` when its text is too wide for the box; false
// leaves the box's own hint.
bool ItemHint(TSkListBox* box, const QPoint& viewportPos, TListBoxHint& hint);
// `engine` becomes the one that answers hint requests; it is kept only to know whether it
// is still alive.
void Bind(QObject* engine);
// Forgets `engine`.
void Release(QObject* engine);
// The application's hint handler, installed by the player's services (false: it was there
// already, or there is no application) and removed by them.
bool Install();
void Remove();
} // namespace ListBoxHints
