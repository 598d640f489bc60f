#include "tutor/uArrayStr.h"

QString TArrayStr::Text() const {
    qsizetype size = 0;
    for (const QString& s : Items)
        size += s.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString& s : Items) {
        out += s;
        out += QLatin1String("\r\n");
    }
    return out;
}
