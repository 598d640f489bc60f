#pragma once
// The object kinds of interface description files: the `type` values a section may name,
// which of them hold children, and the kind list each control is kept in. The kinds, their
// enum and its count come from the format table (engine/skFormat.h).

#include "engine/skFormat.h"

#include <QString>

struct TKindRow {
    const char* Type; // the `type` value, lower case
    TKind Kind;
    bool Container; // may be named by `master`
};

// Every known `type`, one row each.
const TKindRow* KindRows(int* count);
// The kind of a `type` value (compared after lower-casing); Unknown for anything else,
// the empty text included.
TKind KindOfType(const QString& type);
// The `type` text of a kind ("" for Unknown).
QString TypeOfKind(TKind kind);
bool IsContainerKind(TKind kind);
inline bool HasKindList(TKind kind) {
    return int(kind) < KindListCount;
}

// The numbers of the course's own cursors.
enum TCourseCursor {
    crZoom = 140,
    crZoomIn = 141,
    crZoomOut = 142,
    crHandOpened = 143,
    crHandClosed = 144
};
