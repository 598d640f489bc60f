#include "tutor/uChecking.h"

#include "tutor/uTutorText.h"
#include "util/uCodePage.h"
#include "util/uValues.h"

#include <QHash>
#include <QSet>
#include <QStringMatcher>
#include <algorithm>

namespace {

QString Squeeze(const QString& s) {
    QString out = AnsiLowerCase(s.trimmed());
    out.remove(QLatin1Char(' '));
    return out;
}

// Parts of `text` split at `sep`, each trimmed, empty ones dropped.
QStringList PartsAt(const QString& text, const QString& sep) {
    QStringList parts;
    for (const QString& p : text.split(sep, Qt::KeepEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    return parts;
}

QString WithoutQuotes(QString s) {
    s.remove(QChar(0x00AB));
    s.remove(QChar(0x00BB));
    s.remove(QLatin1Char('"'));
    return s;
}

// "#" parts: a text without "#" has none; "a#" has an empty last part.
QStringList HashParts(const QString& text) {
    if (!text.contains(QLatin1Char('#')))
        return {};
    return text.split(QLatin1Char('#'), Qt::KeepEmptyParts);
}

bool ContainsText(const QStringList& list, const QString& s) {
    for (const QString& x : list)
        if (AnsiSameText(x, s))
            return true;
    return false;
}

int ModeOf(QString& r) {
    if (r.size() > 2 && r.at(0) == QLatin1Char('$') && r.at(1).isDigit() &&
        r.at(1).unicode() < 128) {
        const int mode = r.at(1).unicode() - '0';
        // A tab or line break after the prefix lies around the answer as much as one
        // before it, and LearnerAnswer drops it too.
        r = r.mid(2).trimmed();
        return mode;
    }
    return 0;
}

} // namespace

bool CheckAnswer(const QString& right, const QString& given, const QString& separator) {
    QString sep = separator.trimmed();
    if (sep.isEmpty())
        sep = QStringLiteral(",");
    QString r = Squeeze(right);
    const QString a = Squeeze(given);
    if (a.isEmpty())
        return false;
    int mode = ModeOf(r);
    if (mode == 0) {
        if (!r.contains(QLatin1Char('#')))
            return r == a;
        mode = 2;
    }
    if (mode == 1) {
        const QStringList given = PartsAt(a, sep);
        if (given.isEmpty())
            return false;
        QString rest = r;
        while (!rest.isEmpty()) {
            QString alt = CutToken(rest, QStringLiteral("#"));
            alt.remove(QLatin1Char(' '));
            QStringList parts = PartsAt(alt, sep);
            if (parts.isEmpty())
                continue;
            for (QString& p : parts)
                p = WithoutQuotes(p);
            bool all = true;
            for (const QString& g : given)
                if (!ContainsText(parts, WithoutQuotes(g))) {
                    all = false;
                    break;
                }
            if (all)
                return true;
        }
        return false;
    }
    if (mode == 2) {
        const QStringList rights = HashParts(r);
        if (rights.isEmpty())
            return true; // a is not empty here
        const QStringList given = HashParts(a);
        if (given.size() < rights.size())
            return false;
        for (qsizetype i = 0; i < rights.size(); ++i)
            if (!ContainsText(rights, given.at(i)))
                return false;
        return true;
    }
    return false;
}

// Cuts a leading "$" and digit off the trimmed `r` (read with blanks removed, as
// CheckAnswer reads it) and returns the digit; a null QChar without one.
static QChar CutModePrefix(QString& r) {
    r = r.trimmed();
    QString squeezed = r;
    squeezed.remove(QLatin1Char(' '));
    if (squeezed.size() <= 2 || squeezed.at(0) != QLatin1Char('$') || !squeezed.at(1).isDigit() ||
        squeezed.at(1).unicode() >= 128)
        return {};
    const QChar mode = squeezed.at(1);
    r.remove(0, r.indexOf(mode) + 1);
    r = r.trimmed();
    return mode;
}

QString LearnerAnswer(const QString& right, const QString& separator) {
    QString r = right;
    if (CutModePrefix(r) != QLatin1Char('1'))
        return r;
    // The first alternative that has a part at all: one of separators only has none.
    QString sep = separator.trimmed();
    if (sep.isEmpty())
        sep = QStringLiteral(",");
    QString rest = r;
    while (!rest.isEmpty()) {
        const QString alt = CutToken(rest, QStringLiteral("#")).trimmed();
        // Judged as CheckAnswer cuts it: lower case, blanks removed (so a letter
        // separator splits only its own case there).
        if (!PartsAt(Squeeze(alt), sep).isEmpty())
            return alt;
    }
    return {};
}

QString ShownAnswer(const QString& right) {
    QString r = right;
    if (CutModePrefix(r) != QLatin1Char('1'))
        return r;
    QStringList alternatives;
    for (const QString& alt : r.split(QLatin1Char('#'), Qt::SkipEmptyParts))
        if (!alt.trimmed().isEmpty())
            alternatives << alt.trimmed();
    return alternatives.join(QStringLiteral(" или "));
}

QString MarkFor(int right, int questions) {
    if (questions <= 0)
        return {};
    const long long p = (long long)right * 100 / questions;
    if (p >= 0 && p <= 24)
        return QStringLiteral("2");
    if (p >= 25 && p <= 49)
        return QStringLiteral("3");
    if (p >= 50 && p <= 74)
        return QStringLiteral("4");
    if (p >= 75 && p <= 100)
        return QStringLiteral("5");
    return QStringLiteral("2");
}

QString TestMark(const QString& markA, const QString& markB, int rightCount, int total) {
    // Wide enough that no two marks a file can write overflow their sum.
    auto value = [](const QString& m) {
        bool ok = false;
        const qint64 v = m.toLongLong(&ok);
        return ok ? v : qint64(2);
    };
    if (markA.isEmpty() && markB.isEmpty()) {
        const QString whole = MarkFor(rightCount, total);
        return whole.isEmpty() ? QStringLiteral("2") : whole;
    }
    if (markB.isEmpty())
        return QString::number(value(markA));
    if (markA.isEmpty())
        return QString::number(value(markB));
    return QString::number((value(markA) + value(markB)) / 2);
}

// --- judging ---------------------------------------------------------------------------

namespace {

// One control's judgement and the edits it asks of the answer page.
struct TJudged {
    enum class Edit { None, Radio, Select, Text };
    Edit edit = Edit::None;
    bool right = false;
    bool counts = false; // adds to the score
    bool partB = false;
    QString marker; // text searched for
    QString first;  // replacement of the found tag
    QString second; // text field: markup for a second input; "" deletes it
    QString after;  // text field: inserted after `first` when there is no second input
    int tag = -1;   // radio button: which of the shared mark pictures `first` is
};

QString Mark(const TCheckOptions& o, const QString& picture, const QString& text) {
    return FormatText(o.AnsverTemplate, {picture, text});
}

// The right answers of text fields by id, built once per check; the first of equal ids
// wins, as a search of the list would find it.
class TRightAnswers {
public:
    TRightAnswers(const QStringList& ids, const QStringList& answers) : Answers(answers) {
        At.reserve(ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i)
            if (!At.contains(ids.at(i)))
                At.insert(ids.at(i), i);
    }
    QString Of(const TFormControl& c) const {
        const auto it = At.constFind(c.Id);
        if (it != At.cend() && *it < Answers.size())
            return Answers.at(*it);
        return c.Need;
    }

private:
    const QStringList& Answers;
    QHash<QString, qsizetype> At;
};

// A radio button's mark pictures, made once per check and shared by every button.
struct TRadioTags {
    explicit TRadioTags(const TCheckOptions& o)
        : True(Tag(o.TrueAnsv)), False(Tag(o.FalseAnsv)), Def(Tag(o.DefAnsv)) {}
    static QString Tag(const QString& picture) {
        return QStringLiteral("<img src=\"") + picture + QStringLiteral("\">");
    }
    QString True, False, Def;
};

TJudged Judge(const TFormControl& c, const TRightAnswers& rights, const TRadioTags& tags,
              const TCheckOptions& o) {
    TJudged j;
    j.partB = c.TestType == QLatin1String("B");
    switch (c.kind) {
    case TFormControl::Kind::Radio: {
        const bool chosen = c.Checked;
        j.right = ParseBool(c.Need, false);
        j.edit = TJudged::Edit::Radio;
        j.marker = QStringLiteral("tdparam") + c.Id + QStringLiteral("id");
        j.tag = j.right ? 0 : (chosen ? 1 : 2);
        j.first = j.right ? tags.True : (chosen ? tags.False : tags.Def);
        j.counts = chosen && j.right;
        break;
    }
    case TFormControl::Kind::Select: {
        const QString given = c.Text;
        j.right = CheckAnswer(c.Need, given, QString());
        j.edit = TJudged::Edit::Select;
        j.marker = QStringLiteral("ID=\"") + c.Id;
        if (j.right)
            j.first = Mark(o, o.TrueAnsv, given.toHtmlEscaped());
        else
            j.first = Mark(o, o.FalseAnsv, given.toHtmlEscaped()) + QStringLiteral("<br><") +
                      Mark(o, o.TrueAnsv, c.Need.toHtmlEscaped());
        j.counts = j.right;
        break;
    }
    case TFormControl::Kind::Text: {
        const QString given = c.Text;
        const QString fieldText = given.isEmpty() ? o.DefTextAnsver : given.toHtmlEscaped();
        const QString rightAnswer = rights.Of(c);
        j.right = CheckAnswer(rightAnswer, given, c.Separ);
        j.edit = TJudged::Edit::Text;
        j.marker = QStringLiteral("id=\"") + c.Id + QStringLiteral("\"");
        j.first = Mark(o, j.right ? o.TrueAnsv : o.FalseAnsv, fieldText);
        if (!j.right) {
            j.second = Mark(o, o.TrueAnsv, ShownAnswer(rightAnswer).toHtmlEscaped());
            j.after = QStringLiteral("<br><") + j.second;
        }
        j.counts = j.right;
        break;
    }
    default:
        break;
    }
    return j;
}

void Count(TCheckResult& r, const TJudged& j) {
    r.Counted.push_back(j.counts ? 1 : 0);
    if (!j.counts)
        return;
    ++r.RightCount;
    if (j.partB)
        ++r.RightB;
    else
        ++r.RightA;
}

// Range [start, end) of a tag found around a marker, and what replaces it.
struct TSpan {
    qsizetype start = -1, end = -1;
};

// The input tag before `from`: its "<" through the first ">" after `gtFrom`.
TSpan InputTag(const QString& page, qsizetype from, qsizetype gtFrom) {
    TSpan s;
    const qsizetype lt = page.lastIndexOf(QLatin1String("<input"), from);
    if (lt < 0)
        return s;
    const qsizetype gt = page.indexOf(QLatin1Char('>'), gtFrom < 0 ? lt : gtFrom);
    if (gt < 0)
        return s;
    s.start = lt;
    s.end = gt + 1;
    return s;
}

// The select element around `after` (the character after its ID marker): from just after
// its "<" through the ">" of "/select>".
TSpan SelectSpan(const QString& page, qsizetype after) {
    TSpan s;
    const qsizetype lt = page.lastIndexOf(QLatin1String("<select"), after);
    const qsizetype close = page.indexOf(QLatin1String("/select>"), after);
    if (lt < 0 || close < 0)
        return s;
    s.start = lt + 1;
    s.end = close + 8;
    return s;
}

} // namespace

TCheckResult CheckAnswersSequential(const std::vector<TFormControl>& controls,
                                    const QString& answerPage, const QStringList& fieldIds,
                                    const QStringList& fieldAnswers, const TCheckOptions& options) {
    TCheckResult r;
    QString page = answerPage;
    const TRightAnswers rights(fieldIds, fieldAnswers);
    const TRadioTags tags(options);
    for (const TFormControl& c : controls) {
        const TJudged j = Judge(c, rights, tags, options);
        Count(r, j);
        const qsizetype m = j.edit == TJudged::Edit::None ? -1 : page.indexOf(j.marker);
        if (m < 0)
            continue;
        const qsizetype after = m + j.marker.size();
        if (j.edit == TJudged::Edit::Radio) {
            const TSpan s = InputTag(page, m, -1);
            if (s.start >= 0)
                page.replace(s.start, s.end - s.start, j.first);
        } else if (j.edit == TJudged::Edit::Select) {
            const TSpan s = SelectSpan(page, after);
            if (s.start >= 0)
                page.replace(s.start, s.end - s.start, j.first);
        } else if (j.edit == TJudged::Edit::Text) {
            const TSpan s = InputTag(page, after, after);
            if (s.start < 0)
                continue;
            const qsizetype lt = s.start + 1; // the "<" stays
            page.replace(lt, s.end - lt, j.first);
            const qsizetype insertedEnd = lt + j.first.size();
            const qsizetype m2 = page.indexOf(j.marker);
            if (m2 >= 0) {
                const qsizetype after2 = m2 + j.marker.size();
                const TSpan s2 = InputTag(page, after2, after2);
                if (s2.start >= 0) {
                    if (j.right)
                        page.remove(s2.start, s2.end - s2.start);
                    else
                        page.replace(s2.start + 1, s2.end - s2.start - 1, j.second);
                }
            } else if (!j.right) {
                page.insert(insertedEnd, j.after);
            }
        }
    }
    r.Page = page;
    return r;
}

namespace {

struct TEdit {
    qsizetype start, end; // range of the original page replaced
    QString text;
    int owner; // index of the control
};

// Positions of markers in the original page, found in one pass each.
class TMarkerIndex {
public:
    TMarkerIndex(const QString& page, const std::vector<TFormControl>& controls) : Page(page) {
        // One matcher per marker kind for the whole page: a search of a string prepares
        // one for every call, and the page has several markers per question.
        const QStringMatcher tdparam(u"tdparam"), selectId(u"ID=\""), textId(u"id=\"");
        // "tdparam" + digits + "id"
        for (qsizetype p = tdparam.indexIn(page); p >= 0; p = tdparam.indexIn(page, p + 1)) {
            qsizetype q = p + 7;
            while (q < page.size() && page.at(q).isDigit() && page.at(q).unicode() < 128)
                ++q;
            if (q > p + 7 && QStringView(page).mid(q, 2) == QLatin1String("id")) {
                const QString id = page.mid(p + 7, q - p - 7);
                if (!Radio.contains(id))
                    Radio.insert(id, p);
            }
        }
        for (qsizetype p = selectId.indexIn(page); p >= 0; p = selectId.indexIn(page, p + 1))
            Selects.push_back(p);
        // A list's marker is ID=" followed by its id, so an id also finds a longer one that
        // starts with it: the first marker of every prefix asked for is kept.
        QSet<QString> wanted;
        qsizetype longest = 0;
        for (const TFormControl& c : controls)
            if (c.kind == TFormControl::Kind::Select && SelectIdIndexed(c.Id)) {
                wanted.insert(c.Id);
                longest = qMax(longest, c.Id.size());
            }
        if (!wanted.isEmpty())
            for (qsizetype p : Selects) {
                qsizetype end = page.indexOf(QLatin1Char('"'), p + 4);
                if (end < 0)
                    end = page.size();
                const qsizetype n = qMin(end - p - 4, longest);
                for (qsizetype len = 1; len <= n; ++len) {
                    const QString id = page.mid(p + 4, len);
                    if (wanted.contains(id) && !SelectAt.contains(id))
                        SelectAt.insert(id, p);
                }
            }
        for (qsizetype p = textId.indexIn(page); p >= 0; p = textId.indexIn(page, p + 1)) {
            const qsizetype q = page.indexOf(QLatin1Char('"'), p + 4);
            if (q < 0)
                break;
            Texts[page.mid(p + 4, q - p - 4)].push_back(p);
        }
    }

    // Ids without a quote end where the marker's value ends, so they are looked up by value.
    static bool SelectIdIndexed(const QString& id) {
        return !id.isEmpty() && !id.contains(QLatin1Char('"'));
    }

    static bool Digits(const QString& s) {
        if (s.isEmpty())
            return false;
        for (QChar c : s)
            if (!c.isDigit() || c.unicode() >= 128)
                return false;
        return true;
    }

    qsizetype RadioMarker(const QString& id, const QString& marker) const {
        if (Digits(id))
            return Radio.value(id, -1);
        return Page.indexOf(marker);
    }
    qsizetype SelectMarker(const QString& id) const {
        if (id.isEmpty())
            return Selects.empty() ? -1 : Selects.front();
        if (SelectIdIndexed(id))
            return SelectAt.value(id, -1);
        for (qsizetype p : Selects)
            if (QStringView(Page).mid(p + 4).startsWith(id))
                return p;
        return -1;
    }
    // Occurrences of id="<id>" in page order (at most the first two are asked for).
    std::vector<qsizetype> TextMarkers(const QString& id, const QString& marker) const {
        if (id.contains(QLatin1Char('"'))) {
            std::vector<qsizetype> out;
            for (qsizetype p = Page.indexOf(marker); p >= 0 && out.size() < 2;
                 p = Page.indexOf(marker, p + 1))
                out.push_back(p);
            return out;
        }
        return Texts.value(id);
    }

private:
    const QString& Page;
    QHash<QString, qsizetype> Radio;
    std::vector<qsizetype> Selects;
    QHash<QString, qsizetype> SelectAt;
    QHash<QString, std::vector<qsizetype>> Texts;
};

// Replacement texts that would create or hide a marker for a later search make the
// one-pass edit differ from the sequential one.
// One pass over the text, looking further only where a marker could start.
bool Harmless(const QString& s) {
    static const QLatin1String kinds[] = {QLatin1String("tdparam"), QLatin1String("ID=\""),
                                          QLatin1String("id=\""),   QLatin1String("<input"),
                                          QLatin1String("<select"), QLatin1String("/select>")};
    const QStringView v(s);
    for (qsizetype p = 0; p < v.size(); ++p) {
        const char16_t c = v[p].unicode();
        if (c != u't' && c != u'I' && c != u'i' && c != u'<' && c != u'/')
            continue;
        for (const QLatin1String& k : kinds)
            if (k.front() == QLatin1Char(c) && v.mid(p).startsWith(k))
                return false;
    }
    return true;
}

} // namespace

TCheckResult CheckAnswers(const std::vector<TFormControl>& controls, const QString& answerPage,
                          const QStringList& fieldIds, const QStringList& fieldAnswers,
                          const TCheckOptions& options) {
    TCheckResult r;
    const QString& page = answerPage;
    const TMarkerIndex index(page, controls);
    const TRightAnswers rights(fieldIds, fieldAnswers);
    const TRadioTags tags(options);
    // The shared pictures are looked at once, not once per button.
    const bool tagHarmless[] = {Harmless(tags.True), Harmless(tags.False), Harmless(tags.Def)};
    std::vector<TEdit> edits;
    std::vector<std::pair<qsizetype, int>> markers; // every marker found, with its owner
    bool fallback = false;

    for (int ci = 0; ci < int(controls.size()) && !fallback; ++ci) {
        const TFormControl& c = controls[size_t(ci)];
        const TJudged j = Judge(c, rights, tags, options);
        Count(r, j);
        if (j.edit == TJudged::Edit::None)
            continue;
        const bool harmless = j.tag >= 0 && j.second.isEmpty() && j.after.isEmpty()
                                  ? tagHarmless[j.tag]
                                  : Harmless(j.first) && Harmless(j.second) && Harmless(j.after);
        if (!harmless) {
            fallback = true;
            break;
        }
        if (j.edit == TJudged::Edit::Radio) {
            const qsizetype m = index.RadioMarker(c.Id, j.marker);
            if (m < 0)
                continue;
            markers.push_back({m, ci});
            const TSpan s = InputTag(page, m, -1);
            if (s.start >= 0)
                edits.push_back({s.start, s.end, j.first, ci});
        } else if (j.edit == TJudged::Edit::Select) {
            const qsizetype m = index.SelectMarker(c.Id);
            if (m < 0)
                continue;
            markers.push_back({m, ci});
            const TSpan s = SelectSpan(page, m + j.marker.size());
            if (s.start >= 0)
                edits.push_back({s.start, s.end, j.first, ci});
        } else {
            const std::vector<qsizetype> found = index.TextMarkers(c.Id, j.marker);
            if (found.empty())
                continue;
            const qsizetype m = found[0];
            markers.push_back({m, ci});
            const qsizetype after = m + j.marker.size();
            const TSpan s = InputTag(page, after, after);
            if (s.start < 0)
                continue;
            if (found.size() > 1) {
                const qsizetype m2 = found[1];
                markers.push_back({m2, ci});
                edits.push_back({s.start + 1, s.end, j.first, ci});
                const qsizetype after2 = m2 + j.marker.size();
                const TSpan s2 = InputTag(page, after2, after2);
                if (s2.start >= 0) {
                    if (j.right)
                        edits.push_back({s2.start, s2.end, QString(), ci});
                    else
                        edits.push_back({s2.start + 1, s2.end, j.second, ci});
                }
            } else {
                edits.push_back({s.start + 1, s.end, j.right ? j.first : j.first + j.after, ci});
            }
        }
    }

    if (!fallback) {
        std::vector<size_t> order(edits.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Controls come in page order, so the edits and markers mostly are in order already.
        const auto byStart = [&](size_t a, size_t b) { return edits[a].start < edits[b].start; };
        if (!std::is_sorted(order.begin(), order.end(), byStart))
            std::sort(order.begin(), order.end(), byStart);
        for (size_t k = 1; k < order.size() && !fallback; ++k)
            if (edits[order[k]].start < edits[order[k - 1]].end)
                fallback = true;
        // A marker inside another control's edit would have been hidden (or moved) by it.
        if (!std::is_sorted(markers.begin(), markers.end()))
            std::sort(markers.begin(), markers.end());
        size_t mi = 0;
        for (size_t k = 0; k < order.size() && !fallback; ++k) {
            const TEdit& e = edits[order[k]];
            while (mi < markers.size() && markers[mi].first < e.start)
                ++mi;
            for (size_t q = mi; q < markers.size() && markers[q].first < e.end; ++q)
                if (markers[q].second != e.owner)
                    fallback = true;
        }
        if (!fallback) {
            QString out;
            qsizetype grow = 0;
            for (const TEdit& e : edits)
                grow += e.text.size();
            out.reserve(page.size() + grow);
            qsizetype at = 0;
            for (size_t k : order) {
                const TEdit& e = edits[k];
                out += QStringView(page).mid(at, e.start - at);
                out += e.text;
                at = e.end;
            }
            out += QStringView(page).mid(at);
            r.Page = out;
            return r;
        }
    }
    return CheckAnswersSequential(controls, answerPage, fieldIds, fieldAnswers, options);
}

bool AnswersGiven(const std::vector<TFormControl>& controls) {
    for (const TFormControl& c : controls) {
        switch (c.kind) {
        case TFormControl::Kind::Radio:
        case TFormControl::Kind::CheckBox:
            if (c.Checked)
                return true;
            break;
        case TFormControl::Kind::Select:
        case TFormControl::Kind::Text:
            if (!c.Text.trimmed().isEmpty())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

std::vector<TControlFill> FillRightAnswers(const std::vector<TFormControl>& controls,
                                           const QStringList& fieldIds,
                                           const QStringList& fieldAnswers) {
    std::vector<TControlFill> fills;
    const TRightAnswers rights(fieldIds, fieldAnswers);
    for (int i = 0; i < int(controls.size()); ++i) {
        const TFormControl& c = controls[size_t(i)];
        TControlFill f;
        f.Index = i;
        f.Id = c.Id;
        f.kind = c.kind;
        switch (c.kind) {
        case TFormControl::Kind::Radio:
            f.Checked = ParseBool(c.Need, false);
            break;
        case TFormControl::Kind::Text: {
            const QString right = rights.Of(c);
            if (right.isEmpty())
                continue;
            f.Text = LearnerAnswer(right, c.Separ);
            break;
        }
        case TFormControl::Kind::Select:
            f.Text = c.Need;
            break;
        default:
            continue;
        }
        fills.push_back(f);
    }
    return fills;
}
