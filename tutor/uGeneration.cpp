#include "tutor/uGeneration.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "tutor/uArrayInt.h"
#include "tutor/uTutorText.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uRandomClock.h"
#include "util/uTextEncoding.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <cstring>

TDatGenQuest ReadGenQuest(const QDomElement& listData) {
    TDatGenQuest g;
    g.Title = listData.attribute(QStringLiteral("title"));
    g.Template = listData.attribute(QStringLiteral("template"));
    g.RepTitle = listData.attribute(QStringLiteral("rep_title"));
    g.RepBody = listData.attribute(QStringLiteral("rep_body"));
    return g;
}

std::vector<QDomElement> ChildElements(const QDomElement& e) {
    std::vector<QDomElement> out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out.push_back(c);
    return out;
}

void AddAllQuestions(const QDomElement& group, std::vector<QDomElement>& drawn) {
    for (QDomElement c = group.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        drawn.push_back(c);
}

namespace {

bool Drawn(const std::vector<QDomElement>& drawn, const QDomElement& e) {
    for (const QDomElement& d : drawn)
        if (d == e)
            return true;
    return false;
}

// Appends the questions of `group` not yet in `drawn` to `left`.
void CollectUndrawn(const QDomElement& group, const std::vector<QDomElement>& drawn,
                    std::vector<QDomElement>& left) {
    for (QDomElement c = group.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (!Drawn(drawn, c))
            left.push_back(c);
}

// A number in [0, n) from the installed source, kept in range whatever the source says.
int RandomIndex(int n) {
    const int r = sources::random().Random(n);
    return r >= 0 && r < n ? r : 0;
}

// Appends one of `left`, each equally likely; false when it is empty.
bool DrawOne(const std::vector<QDomElement>& left, std::vector<QDomElement>& drawn) {
    if (left.empty())
        return false;
    drawn.push_back(left[size_t(RandomIndex(int(left.size())))]);
    return true;
}

} // namespace

bool AddRandomQuestion(const QDomElement& group, std::vector<QDomElement>& drawn) {
    std::vector<QDomElement> left;
    CollectUndrawn(group, drawn, left);
    return DrawOne(left, drawn);
}

namespace {

// Deeper than any test file nests. The document builder slows down with depth (minutes at
// 200,000 levels), so a deeper file is refused while it is read, before anything is built.
constexpr int kMaxTestXmlDepth = 256;

// Finds the first element nested deeper than kMaxTestXmlDepth and says where it is;
// "" when there is none (a malformed file is left to the document builder's message).
QString TooDeep(const QString& text) {
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxTestXmlDepth)
            return QStringLiteral("элементы вложены глубже %1 уровней (строка %2, позиция %3)")
                .arg(kMaxTestXmlDepth)
                .arg(reader.lineNumber())
                .arg(reader.columnNumber());
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return {};
}

} // namespace

bool ParseTestXml(const QByteArray& bytes, QDomDocument& doc, QString* error) {
    // Decoded here: the document builder would follow a declaration the bytes contradict.
    const QString text = coursetext::Decode(bytes, coursetext::TKind::Xml);
    if (const QString deep = TooDeep(text); !deep.isEmpty()) {
        doc.clear();
        if (error)
            *error = deep;
        return false;
    }
    QString message;
    int line = 0, column = 0;
    if (doc.setContent(text, &message, &line, &column))
        return true;
    if (error)
        *error = QStringLiteral("%1 (строка %2, позиция %3)").arg(message).arg(line).arg(column);
    return false;
}

bool LoadTestFile(const QString& path, QDomDocument& doc) {
    TPack pack(path); // shows the not-found message for a missing file
    if (pack.isEmpty() && !PackFileExists(path))
        return false;
    QString error;
    if (ParseTestXml(pack.bytes(), doc, &error))
        return true;
    dialogs::ShowMessage(QStringLiteral("Ошибка в тестовом файле\r\n") + path +
                         QStringLiteral("\r\n") + error);
    return false;
}

namespace {

// The first `marker` (never empty) in `s` from `from`. A character scan finds candidates for
// one character of the marker, the one likely rarest in markup (a digit when it has one),
// and this is much cheaper than a string search that prepares a matcher for every call.
// Candidates come in order, so the first whole match is the leftmost.
qsizetype Find(QStringView s, QStringView marker, qsizetype from) {
    const qsizetype n = marker.size();
    // How rare a character is in page markup, by rough rank: digits and "_" first, the
    // brackets, blanks, quotes and common letters last.
    const auto rarity = [](char16_t c) {
        if ((c >= u'0' && c <= u'9') || c == u'_')
            return 5;
        if (c == u'<' || c == u'>' || c == u' ' || c == u'"' || c == u'=' || c == u'/')
            return 0;
        if (c >= u'A' && c <= u'Z')
            return 4;
        switch (c) {
        case u'q':
        case u'j':
        case u'x':
        case u'z':
        case u'k':
        case u'v':
        case u'w':
        case u'y':
        case u'g':
        case u'b':
        case u'f':
            return 3;
        case u'e':
        case u't':
        case u'a':
        case u'i':
        case u'n':
        case u'o':
        case u'r':
        case u's':
        case u'd':
            return 1;
        default:
            return 2;
        }
    };
    qsizetype anchor = 0;
    int best = -1;
    for (qsizetype i = n - 1; i >= 0; --i)
        if (const int r = rarity(marker[i].unicode()); r > best) {
            best = r;
            anchor = i;
        }
    const QChar key = marker[anchor];
    const qsizetype last = s.size() - n; // the last place a match can start
    for (qsizetype q = s.indexOf(key, from + anchor); q >= 0 && q - anchor <= last;
         q = s.indexOf(key, q + 1))
        if (std::memcmp(s.data() + q - anchor, marker.data(), size_t(n) * sizeof(QChar)) == 0)
            return q - anchor;
    return -1;
}

} // namespace

bool HasMarker(QStringView s, QStringView marker) {
    return marker.isEmpty() || Find(s, marker, 0) >= 0;
}

void ReplaceMarker(QString& s, const QString& marker, const QString& value) {
    if (marker.isEmpty()) {
        s.replace(marker, value, Qt::CaseSensitive);
        return;
    }
    qsizetype at = Find(s, marker, 0);
    if (at < 0)
        return;
    QVarLengthArray<qsizetype, 16> places;
    do {
        places.append(at);
        at = Find(s, marker, at + marker.size());
    } while (at >= 0);
    // Edited in place: a question's text is edited some thirty times, and a new string for
    // each edit cost more than all the searches. `v` keeps the value alive and unchanged
    // should it share its text with `s`.
    const QString v = value;
    const qsizetype m = marker.size(), k = v.size(), n = s.size();
    if (places.size() == 1) {
        s.replace(places[0], m, v);
        return;
    }
    const qsizetype count = places.size();
    if (k <= m) {
        QChar* d = s.data();
        qsizetype dst = places[0];
        for (qsizetype i = 0; i < count; ++i) {
            std::memcpy(d + dst, v.constData(), size_t(k) * sizeof(QChar));
            dst += k;
            const qsizetype from = places[i] + m;
            const qsizetype to = i + 1 < count ? places[i + 1] : n;
            std::memmove(d + dst, d + from, size_t(to - from) * sizeof(QChar));
            dst += to - from;
        }
        s.truncate(dst);
        return;
    }
    s.resize(n + (k - m) * count);
    QChar* d = s.data();
    qsizetype src = n, dst = s.size();
    for (qsizetype i = count - 1; i >= 0; --i) {
        const qsizetype from = places[i] + m;
        dst -= src - from;
        std::memmove(d + dst, d + from, size_t(src - from) * sizeof(QChar));
        dst -= k;
        std::memcpy(d + dst, v.constData(), size_t(k) * sizeof(QChar));
        src = places[i];
    }
}

// --- generation ------------------------------------------------------------------------

namespace {

QString Num(int n) {
    return QString::number(n);
}

// Whether `s` from `p` starts with `marker` in any letter case, as QString::startsWith
// says. Plain ASCII on both sides folds as ASCII; any other character goes to the full
// comparison (a few non-ASCII letters fold to ASCII ones).
bool StartsFolded(QStringView s, qsizetype p, QStringView marker) {
    const qsizetype n = marker.size();
    if (s.size() - p < n)
        return false;
    const QChar* a = s.data() + p;
    const QChar* b = marker.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 128 || y >= 128)
            return s.mid(p).startsWith(marker, Qt::CaseInsensitive);
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// The first `marker` in `s` in any letter case, as QString::indexOf finds it; the marker
// starts with "<", which no other character folds to, so only the "<"s are looked at.
qsizetype FindFolded(QStringView s, QStringView marker) {
    for (qsizetype p = s.indexOf(QLatin1Char('<')); p >= 0; p = s.indexOf(QLatin1Char('<'), p + 1))
        if (StartsFolded(s, p, marker))
            return p;
    return -1;
}

// CutTagged for markers that start with "<".
bool CutPlace(QString& text, const QString& open, const QString& close) {
    const qsizetype a = FindFolded(text, open);
    if (a < 0)
        return false;
    const qsizetype b = FindFolded(text, close);
    if (b < 0)
        return false;
    const qsizetype end = b + close.size();
    if (end > a) // a closing marker before the opening one cuts nothing
        text.remove(a, end - a);
    return true;
}

} // namespace

TOptionList CollectOptions(const QDomElement& block) {
    TOptionList l;
    for (QDomElement c = block.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString name = c.tagName();
        if (name.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
            l.Texts << c.text();
        else if (name.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
            l.Title = c.text();
    }
    return l;
}

std::vector<int> OptionPlaces(int n, bool fileOrder) {
    std::vector<int> place(static_cast<size_t>(n));
    if (fileOrder || n <= 0) {
        for (int i = 0; i < n; ++i)
            place[size_t(i)] = i;
        return place;
    }
    TArrayInt perm;
    perm.RandomPermutation(n);
    for (int i = 0; i < n; ++i)
        place[size_t(i)] = perm.IndexOfCount(i);
    return place;
}

void TQuestionEdits::Replace(QString& s, const QString& marker, const QString& value) {
    ReplaceMarker(s, marker, value);
}

bool TQuestionEdits::Cut(QString& text, const QString& open, const QString& close) {
    return CutPlace(text, open, close);
}

QString TQuestionEdits::NextId() {
    return Num(++*FieldNo);
}

void CutUnusedPlaces(QString& t, QString& r, const QString& open, int from) {
    int fieldNo = 0;
    TQuestionEdits edits(fieldNo);
    CutUnusedPlaces(t, r, open, from, edits);
}

void CutUnusedPlaces(QString& t, QString& r, const QString& open, int from, TQuestionEdits& edits) {
    for (int m = qMax(from, 1);; ++m) {
        const QString o = QLatin1Char('<') + open + Num(m) + QLatin1Char('>');
        const QString c = QStringLiteral("</") + open + Num(m) + QLatin1Char('>');
        const bool inT = edits.Cut(t, o, c);
        const bool inR = edits.Cut(r, o, c);
        if (!inT && !inR)
            break;
    }
}

void FillNumberedOptions(QString& t, QString& r, const QStringList& texts,
                         const std::vector<int>& place, const QString& stem, int& fieldNo) {
    TQuestionEdits edits(fieldNo);
    FillNumberedOptions(t, r, texts, place, stem, edits);
}

void FillNumberedOptions(QString& t, QString& r, const QStringList& texts,
                         const std::vector<int>& place, const QString& stem,
                         TQuestionEdits& edits) {
    for (int i = 0; i < int(texts.size()); ++i) {
        const QString k = Num(place[size_t(i)] + 1);
        const QString id = edits.NextId();
        const QString& text = texts.at(i);
        const QString answerK = QLatin1Char('<') + stem + k + QLatin1Char('>');
        const QString idK = QStringLiteral("<id") + k + QLatin1Char('>');
        edits.Replace(t, answerK, text);
        edits.Replace(t, idK, id);
        edits.Replace(r, answerK, text);
        edits.Replace(r, idK, id);
        edits.Replace(r, QStringLiteral("<td tdparam") + k + QLatin1Char('>'),
                      QStringLiteral("<td tdparam") + id + QStringLiteral("id>"));
        edits.Replace(t, QStringLiteral("<need") + k + QLatin1Char('>'),
                      i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

namespace {

// The questions of a file in group order with a bit map of those not yet drawn, kept as a
// Fenwick tree so that the k-th undrawn one of a group or of the whole file is found, and
// taken, in logarithmic time: drawing stays linear in the questions read plus drawn.
class TUndrawn {
public:
    explicit TUndrawn(const std::vector<QDomElement>& groups) {
        Begin.reserve(groups.size() + 1);
        for (const QDomElement& g : groups) {
            Begin.push_back(int(Items.size()));
            AddAllQuestions(g, Items);
        }
        Begin.push_back(int(Items.size()));
        const int n = int(Items.size());
        Tree.assign(size_t(n) + 1, 0);
        for (int i = 1; i <= n; ++i) {
            Tree[size_t(i)] += 1;
            const int up = i + (i & -i);
            if (up <= n)
                Tree[size_t(up)] += Tree[size_t(i)];
        }
        Count = n;
    }

    int Left() const { return Count; }
    // Undrawn questions of the groups before group `g`, and of group `g` itself.
    int Before(size_t g) const { return Prefix(Begin[g]); }
    int LeftIn(size_t g) const { return Prefix(Begin[g + 1]) - Prefix(Begin[g]); }

    // Takes the k-th (from 0) undrawn question of the file, 0 <= k < Left().
    QDomElement Take(int k) {
        int pos = 0;
        int step = 1;
        while (step * 2 <= int(Items.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            const int next = pos + step;
            if (next <= int(Items.size()) && Tree[size_t(next)] <= k) {
                pos = next;
                k -= Tree[size_t(next)];
            }
        }
        // pos + 1 is the 1-based place of the question taken
        for (int i = pos + 1; i <= int(Items.size()); i += i & -i)
            --Tree[size_t(i)];
        --Count;
        return Items[size_t(pos)];
    }

private:
    // Undrawn questions among the first `n`.
    int Prefix(int n) const {
        int sum = 0;
        for (int i = n; i > 0; i -= i & -i)
            sum += Tree[size_t(i)];
        return sum;
    }

    std::vector<QDomElement> Items;
    std::vector<int> Begin; // first question of each group, and the end
    std::vector<int> Tree;
    int Count = 0;
};

} // namespace

// The same random calls as AddRandomQuestion per group, then over the rest of the file:
// a group's undrawn questions in document order, the whole file's in group order.
std::vector<QDomElement> DrawQuestions(const std::vector<QDomElement>& groups, int count) {
    std::vector<QDomElement> drawn;
    if (groups.empty())
        return drawn;
    TUndrawn undrawn(groups);
    for (int c = 0; c < count; ++c) {
        const size_t g = size_t(RandomIndex(int(groups.size())));
        const int inGroup = undrawn.LeftIn(g);
        if (inGroup > 0) {
            drawn.push_back(undrawn.Take(undrawn.Before(g) + RandomIndex(inGroup)));
            continue;
        }
        if (undrawn.Left() == 0)
            break;
        drawn.push_back(undrawn.Take(RandomIndex(undrawn.Left())));
    }
    return drawn;
}

bool TakeOptionBlock(QString& s, QString& block) {
    static const QString open = QStringLiteral("<ansver>");
    static const QString close = QStringLiteral("</ansver>");
    const qsizetype a = Find(s, open, 0);
    if (a < 0)
        return false;
    const qsizetype b = Find(s, close, a + open.size());
    if (b < 0)
        return false;
    block = s.mid(a + open.size(), b - a - open.size());
    const qsizetype end = qMin(s.size(), b + close.size() + 8);
    s.remove(a, end - a);
    return true;
}

void FillOptionBlock(QString& t, QString& r, const QString& testBlock, const QString& answerBlock,
                     const QStringList& texts, int& fieldNo) {
    const std::vector<int> order = OptionBlockOrder(int(texts.size()));
    TQuestionEdits edits(fieldNo);
    FillOptionBlock(t, r, testBlock, answerBlock, texts, order, edits);
}

std::vector<int> OptionBlockOrder(int n) {
    // positions shuffled by 51 to 150 random swaps
    std::vector<int> order(static_cast<size_t>(qMax(n, 0)));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    if (n > 0) {
        const int swaps = 51 + RandomIndex(100);
        for (int s = 0; s < swaps; ++s) {
            const int a = RandomIndex(n), b = RandomIndex(n);
            std::swap(order[size_t(a)], order[size_t(b)]);
        }
    }
    return order;
}

void FillOptionBlock(QString& t, QString& r, const QString& testBlock, const QString& answerBlock,
                     const QStringList& texts, const std::vector<int>& order,
                     TQuestionEdits& edits) {
    QString testItems, answerItems;
    for (int v : order) {
        const QString id = edits.NextId();
        QString ti = testBlock;
        edits.Replace(ti, QStringLiteral("<answer1>"), texts.at(v));
        edits.Replace(ti, QStringLiteral("<id1>"), id);
        edits.Replace(ti, QStringLiteral("<need1>"),
                      v == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        QString ai = answerBlock;
        edits.Replace(ai, QStringLiteral("<answer1>"), texts.at(v));
        edits.Replace(ai, QStringLiteral("<id1>"), id);
        edits.Replace(ai, QStringLiteral("<td tdparam1>"),
                      QStringLiteral("<td tdparam") + id + QStringLiteral("id>"));
        testItems += QStringLiteral("\r\n") + ti;
        answerItems += QStringLiteral("\r\n") + ai;
    }
    edits.Replace(t, QStringLiteral("<ansver_place>"), testItems);
    edits.Replace(r, QStringLiteral("<ansver_place>"), answerItems);
}
