#pragma once
// Small helpers private to the control library.

#include "util/uErrors.h"

#include <QString>

namespace skutil {

// Strict decimal integer; EConvertError otherwise.
inline int ToInt(const QString& text) {
    return StrToInt(text);
}

} // namespace skutil
