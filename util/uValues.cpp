/*
 * Parses and formats the small text values that settings and commands are made of: colours, fonts,
 * flags, "*"-separated fields, lists and lines. The cutting functions consume their source
 * argument, so a caller reads fields by calling CutToken repeatedly on the same string, as
 * ParseFont and StarField do on a copy. Most functions answer odd input with an empty or default
 * result, but ParseColor throws EConvertError. CommandArg and AskOpenFile reach the user: they
 * open a file dialog and register the chosen file with confine.
 */
#include "util/uValues.h"

#include "util/uConfine.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"

namespace {

// The platform's Trim: blanks and control characters at both ends.
QString trimCtl(const QString& s) {
    // Cuts every code up to 0x20, control characters included, but keeps a no-break space, which
    // QString::trimmed would remove.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Returns -1 for anything but an ASCII hexadecimal digit, which ParseColor takes as the end of
// valid input.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

// --- colours and fonts ---------------------------------------------------------------

TColor ParseColor(const QString& text) {
    QString hex;
    if (text.startsWith(u'#')) {
        QString rest = text.mid(1);
        // "#" colours are written red first, while a TColor holds red in its lowest byte, so the
        // pairs are swapped: "#FF8000" becomes "$0080FF". Characters after the sixth are dropped,
        // and fewer than six are read unswapped.
        if (rest.size() >= 6)
            rest = rest.mid(4, 2) + rest.mid(2, 2) + rest.mid(0, 2);
        hex = u'$' + rest;
    } else if (text.startsWith(u'$')) {
        hex = text;
    } else {
        hex = u'$' + text;
    }
    // The platform reads "$..." as a 32-bit hexadecimal integer.
    const QStringView digits = QStringView(hex).mid(1);
    bool ok = !digits.isEmpty();
    quint64 value = 0;
    int significant = 0;
    for (QChar c : digits) {
        const int d = hexValue(c);
        if (d < 0) {
            ok = false;
            break;
        }
        value = (value << 4) | quint64(d);
        // Leading zeros do not count, so "$0000000012" is accepted; a ninth digit after the first
        // non-zero one would exceed 32 bits.
        if (value != 0 && ++significant > 8) {
            ok = false;
            break;
        }
    }
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(hex));
    return TColor(value);
}

QColor ColorToQColor(TColor c) {
    // Red is the lowest byte: 0x0080FF gives red 255, green 128, blue 0. Bits above the third byte
    // are ignored.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}

void ParseFont(TFontSpec& font, const QString& text) {
    // The order is name*size*colour*style, and an empty field leaves that property alone: "*12**b"
    // sets only the size and the style.
    QString rest = text;
    const QString name = CutToken(rest, QStringLiteral("*"));
    const QString size = CutToken(rest, QStringLiteral("*"));
    const QString color = CutToken(rest, QStringLiteral("*"));
    const QString style = rest;
    if (!name.isEmpty())
        font.font.setFamily(name);
    if (!size.isEmpty()) {
        const int points = StrToInt(size);
        if (points > 0)
            font.font.setPointSize(points);
    }
    if (!color.isEmpty())
        font.color = ColorToQColor(ParseColor(color));
    // A non-empty style replaces the old one completely: "b" also turns italic, underline and
    // strike-out off. Letters are searched for anywhere in the field, in either case.
    if (!style.isEmpty()) {
        const QString s = style.toLower();
        font.font.setBold(s.contains(u'b'));
        font.font.setItalic(s.contains(u'i'));
        font.font.setUnderline(s.contains(u'u'));
        font.font.setStrikeOut(false);
    }
}

// --- plain values --------------------------------------------------------------------

bool ParseBool(const QString& text, bool def) {
    // " TRUE " is true, while an empty text, "yes" or "01" gives def.
    const QString t = trimCtl(text);
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
        return false;
    return def;
}

QString BoolText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool IsEven(int n) {
    return n % 2 == 0;
}

// --- string cutting ------------------------------------------------------------------

QString CutToken(QString& source, const QString& sep) {
    // From "a*b*c" this returns "a" and leaves "b*c". A missing or empty separator makes the whole
    // source the token and empties it, so a loop over the source ends.
    const qsizetype at = sep.isEmpty() ? -1 : source.indexOf(sep);
    if (at < 0) {
        QString token = std::move(source);
        source = QString();
        return token;
    }
    QString token = source.left(at);
    source.remove(0, at + sep.size());
    return token;
}

QString CutLastToken(QString& source, const QString& sep) {
    // Unlike CutToken, the separator stays with the piece cut off: "a\b\c" cut at "\" returns "\c"
    // and leaves "a\b". A separator found only at the very start takes the whole text.
    const qsizetype at = sep.isEmpty() ? -1 : source.lastIndexOf(sep);
    if (at <= 0) {
        QString tail = std::move(source);
        source = QString();
        return tail;
    }
    QString tail = source.mid(at);
    source.truncate(at);
    return tail;
}

QString TokenBefore(const QString& text, const QString& sep) {
    // Leaves the text untouched, and returns all of it when the separator is missing or empty.
    const qsizetype at = sep.isEmpty() ? -1 : text.indexOf(sep);
    return at < 0 ? text : text.left(at);
}

QString CutChars(QString& source, int n) {
    if (n <= 0)
        return {};
    // A source of n characters or fewer is handed over whole and left empty.
    if (source.size() <= n) {
        QString token = std::move(source);
        source = QString();
        return token;
    }
    QString token = source.left(n);
    source.remove(0, n);
    return token;
}

QString StarField(const QString& text, int n) {
    if (n < 1)
        return {};
    QString rest = text;
    QString token;
    // Fields count from 1: field 2 of "a*b*c" is "b". Once the rest is used up the answer is
    // empty, so asking beyond the last field is harmless.
    for (int i = 0; i < n; ++i) {
        if (rest.isEmpty() && i > 0)
            return {};
        token = CutToken(rest, QStringLiteral("*"));
    }
    return token;
}

QString ShortenText(const QString& text, int n) {
    // A text of exactly n characters is already shortened. For "one two three" and n = 9 the first
    // 8 characters are kept, cut back to the last blank, giving "one two...". The dots are added
    // after the cut, so the result can exceed n; without a blank no dots are added.
    if (n <= 0 || text.size() < n)
        return text;
    const QString kept = text.left(n - 1);
    const qsizetype space = kept.lastIndexOf(u' ');
    if (space < 0)
        return kept;
    return kept.left(space) + QStringLiteral("...");
}

void ListNames(const QStringList& list, QStringList& dest) {
    for (const QString& line : list) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" adds an empty name, so the added names match the lines of the list
        // one for one. Names already in dest stay.
        dest << (eq < 0 ? QString() : line.left(eq));
    }
}

int FindInList(const QStringList& list, const QString& text, int start, bool beginsWith,
               const std::function<void(int)>& progress) {
    if (text.isEmpty() || list.isEmpty() || start >= list.size())
        return -1;
    // A negative start searches from the top.
    for (qsizetype i = qMax(start, 0); i < list.size(); ++i) {
        const bool hit = beginsWith ? list[i].startsWith(text, Qt::CaseInsensitive)
                                    : list[i].contains(text, Qt::CaseInsensitive);
        // Reports the number of lines examined, counted from 1, before the hit is returned, so the
        // matching line is reported too.
        if (progress)
            progress(int(i + 1));
        if (hit)
            return int(i);
    }
    return -1;
}

// --- lines of text -------------------------------------------------------------------

QStringList TextToLines(const QString& text) {
    QStringList lines;
    ForEachLine(text, [&lines](QStringView line) { lines << line.toString(); });
    return lines;
}

QString LinesToText(const QStringList& lines) {
    QString out;
    // Adds up the final length first, two characters for each line end, so that the text is built
    // without reallocating. The last line gets its CR LF as well, and an empty list gives an empty
    // text.
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QString& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

// --- command arguments ---------------------------------------------------------------

QString InsertArg(const QString& command, const QString& value, bool append) {
    if (command.isEmpty())
        return {};
    const QString marker = QStringLiteral("insert");
    // The marker is case-sensitive and replaced wherever it occurs: "show*insert" with "5" gives
    // "show*5", whatever append says.
    if (command.contains(marker)) {
        QString out = command;
        out.replace(marker, value);
        return out;
    }
    if (!append)
        return command;
    // Without a marker the value becomes one more "*" field: both "show" and "show*" with "5" give
    // "show*5".
    return command + (command.endsWith(u'*') ? QString() : QStringLiteral("*")) + value;
}

QString CommandArg(const QStringList& args, int i) {
    if (i < 0 || i >= args.size())
        return {};
    const QString& arg = args[i];
    const qsizetype open = arg.indexOf(u'(');
    // An argument such as "Open_File(.TXT)" stands for a file the user picks: the filter becomes
    // "*.txt" and the chosen path is returned. The dialog opens on every call, so a caller needing
    // the value twice must keep it.
    if ((open < 0 ? arg : arg.left(open)).toLower() != u"open_file")
        return arg;
    QString ext;
    if (open >= 0) {
        const qsizetype close = arg.indexOf(u')', open + 1);
        // A missing ")" takes everything after "("; with no brackets at all the filter is just
        // "*".
        ext = arg.mid(open + 1, close < 0 ? -1 : close - open - 1).toLower();
    }
    return AskOpenFile(u'*' + ext);
}

QString AskOpenFile(const QString& filter) {
    const QString chosen = dialogs::current().openFile(filter, QString());
    // An empty answer means no file was chosen, so nothing is registered and the caller gets "".
    if (!chosen.isEmpty())
        confine::AllowChosenFile(chosen); // the user's own choice, wherever it lies
    return chosen;
}
