#include "util/uErrors.h"

#include <limits>

namespace {

enum class TScan { NotANumber, Fits, TooLong };

// The grammar both readers share; `value` is set when the number fits an int.
TScan ScanInt(const QString& text, int& value, bool& negative) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return TScan::NotANumber;
    // Accumulated in 64 bits so that the most negative value and eight hex digits fit.
    quint64 v = 0;
    bool tooLong = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return TScan::NotANumber;
        if (tooLong)
            continue; // the rest must still be digits
        v = v * (hex ? 16 : 10) + quint64(d);
        if (v > (hex ? 0xFFFFFFFFull : quint64(std::numeric_limits<int>::max()) + 1))
            tooLong = true;
    }
    if (tooLong)
        return TScan::TooLong;
    if (hex) {
        const int bits = int(quint32(v));
        value = negative ? int(0u - quint32(bits)) : bits;
        return TScan::Fits;
    }
    if (!negative && v > quint64(std::numeric_limits<int>::max()))
        return TScan::TooLong;
    value = negative ? int(-qint64(v)) : int(v);
    return TScan::Fits;
}

} // namespace

bool TryStrToInt(const QString& text, int& value) {
    bool negative = false;
    return ScanInt(text, value, negative) == TScan::Fits;
}

bool TryStrToWide(const QString& text, qint64& value) {
    int v = 0;
    bool negative = false;
    switch (ScanInt(text, v, negative)) {
    case TScan::Fits:
        value = v;
        return true;
    case TScan::TooLong:
        value = negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        return true;
    case TScan::NotANumber:
        break;
    }
    return false;
}

int StrToInt(const QString& text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}
