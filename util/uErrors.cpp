#include "util/uErrors.h"

#include <limits>

int StrToInt(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // Accumulate towards the negative side so that the most negative value fits.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(value);
}
