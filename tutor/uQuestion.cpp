/*
 * Builds a question's test text and answer text by replacing markers such as <quest> in two
 * templates. FillQuestionByEdits makes the edits one after another on the real texts.
 * TQuestionTemplates makes them once per question shape on placeholder characters, splits the
 * outcome into pieces and from then on only joins those pieces with the real texts. That shortcut
 * holds only if no inserted text can form a marker, which TWatchedEdits checks during the
 * placeholder run and Fill checks on the texts. When Fill returns false it has left its outputs
 * and the field counter alone, so the edits can still be made one by one.
 */
#include "tutor/uQuestion.h"

#include <QStringView>
#include <algorithm>
#include <cstring>

// The order of edits matters: each one searches text that already holds the earlier values, so a
// marker inside the question text can be met by a later step. Both ways of building a question run
// through here, which keeps their edits the same.
void FillQuestion(QString& t, QString& r, const QString& testBlock, const QString& answerBlock,
                  bool blockMode, const TQuestionParts& p, TQuestionEdits& edits) {
    edits.Replace(t, QStringLiteral("<quest>"), p.QuestText);
    edits.Replace(r, QStringLiteral("<quest>"), p.QuestText);
    if (p.HasTextLink) {
        edits.Replace(t, QStringLiteral("<hrefText>"), p.TextLink);
        edits.Replace(r, QStringLiteral("<hrefText>"), p.TextLink);
    }
    if (p.HasSoundLink) {
        edits.Replace(t, QStringLiteral("<hrefSound>"), p.SoundLink);
        edits.Replace(r, QStringLiteral("<hrefSound>"), p.SoundLink);
    }
    if (p.HasRight)
        edits.Replace(r, QStringLiteral("<separ>"), p.Separ);
    if (!p.Options.Title.isEmpty()) {
        edits.Replace(t, QStringLiteral("<title1>"), p.Options.Title);
        edits.Replace(r, QStringLiteral("<title1>"), p.Options.Title);
    }
    if (blockMode)
        FillOptionBlock(t, r, testBlock, answerBlock, p.Options.Texts, p.BlockOrder, edits);
    else
        FillNumberedOptions(t, r, p.Options.Texts, p.Place, QStringLiteral("answer"), edits);
    // Cutting starts at the first number without an option: four options leave ans5 and up to be
    // cut.
    CutUnusedPlaces(t, r, QStringLiteral("ans"), int(p.Options.Texts.size()) + 1, edits);
    if (p.HasSecond) {
        if (!p.Second.Title.isEmpty()) {
            edits.Replace(t, QStringLiteral("<title2>"), p.Second.Title);
            edits.Replace(r, QStringLiteral("<title2>"), p.Second.Title);
        }
        FillNumberedOptions(t, r, p.Second.Texts, p.Place2, QStringLiteral("answer2_"), edits);
        CutUnusedPlaces(t, r, QStringLiteral("ans2_"), int(p.Second.Texts.size()) + 1, edits);
    } else {
        // Without a second list even its first place is unused, so the cut starts at 1.
        CutUnusedPlaces(t, r, QStringLiteral("ans2_"), 1, edits);
    }
}

void FillQuestionByEdits(QString& t, QString& r, const QString& num, const TQuestionParts& parts,
                         int& fieldNo) {
    // The number goes in before the option block is taken out, so the block's text carries it too.
    // The constructor of TQuestionTemplates keeps the same order.
    ReplaceMarker(t, QStringLiteral("<num>"), num);
    ReplaceMarker(r, QStringLiteral("<num>"), num);
    QString testBlock, answerBlock;
    // The test template alone decides the mode; for the answer template only the block's text is
    // kept.
    const bool blockMode = TakeOptionBlock(t, testBlock);
    TakeOptionBlock(r, answerBlock);
    TQuestionEdits edits(fieldNo);
    FillQuestion(t, r, testBlock, answerBlock, blockMode, parts, edits);
}

namespace {

// Placeholders are characters of the private use area; a template holding one of them is
// always built edit by edit.
constexpr char16_t kFirstSlot = 0xE000;
constexpr int kSlots = 0x1900; // through U+F8FF
// Fixed slots are 0 to 6 and the option texts start at 7, followed by the second list's texts and
// then the ids. Four options and two second ones take slots 7-10 and 11-12, with ids from 13 to
// 18.
enum : int { kNum, kQuest, kTextLink, kSoundLink, kSepar, kTitle1, kTitle2, kOptions };

QChar Slot(int i) {
    return QChar(char16_t(kFirstSlot + i));
}
int SlotOf(QChar c) {
    const int i = int(c.unicode()) - kFirstSlot;
    return i >= 0 && i < kSlots ? i : -1;
}
bool HasSlot(QStringView s) {
    for (QChar c : s)
        if (SlotOf(c) >= 0)
            return true;
    return false;
}

// No "<" or ">": such a text cannot open or close an angle.
bool Inert(QStringView s) {
    for (QChar c : s)
        if (c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    return true;
}
bool Inert(const QStringList& l) {
    for (const QString& s : l)
        if (!Inert(s))
            return false;
    return true;
}

// Every marker the fill searches for, as the word between "<" and ">", digits standing
// for any number; compared in any letter case.
struct TMarkerWord {
    // Kept in lower case, because CouldBeMarker lowers the letters A to Z before comparing.
    const char* Word;
    bool Number; // the word is followed by a number
};
// A marker added to the fill must be added here as well, or a placeholder that could complete it
// would go unnoticed.
constexpr TMarkerWord kMarkerWords[] = {
    {"num", false},     {"quest", false},        {"hreftext", false},  {"hrefsound", false},
    {"separ", false},   {"title1", false},       {"title2", false},    {"ansver", false},
    {"/ansver", false}, {"ansver_place", false}, {"answer", true},     {"answer2_", true},
    {"id", true},       {"need", true},          {"td tdparam", true}, {"ans", true},
    {"/ans", true},     {"ans2_", true},         {"/ans2_", true},
};

// What stands in an angle: a character (lower case), any one character (one that may
// fold to an ASCII letter), a number, or any text.
struct TItem {
    enum Kind { Char, AnyChar, Number, Text } kind;
    char16_t c = 0;
};

// Whether the items can spell `m` for some texts and numbers put in for the placeholders.
bool CanSpell(const std::vector<TItem>& items, const TMarkerWord& m) {
    const int len = int(std::strlen(m.Word));
    const int digits = len + 1; // state: inside the number after the word
    std::vector<bool> at(size_t(len) + 2, false), next(size_t(len) + 2);
    at[0] = true;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // One step on a character `c` (0: any digit, 1: any character).
    const auto step = [&](const std::vector<bool>& from, int c, std::vector<bool>& to) {
        std::fill(to.begin(), to.end(), false);
        for (int s = 0; s <= digits; ++s) {
            if (!from[size_t(s)])
                continue;
            // A digit can also match inside the word itself, as the 2 in "answer2_" does.
            if (s < len) {
                const char w = m.Word[s];
                if (c == 1 || (c == 0 && isDigit(w)) || (c > 1 && c == w))
                    to[size_t(s) + 1] = true;
            }
            // Both the finished word and the number state accept a digit, so a number may have any
            // length.
            if (m.Number && s >= len && (c <= 1 || (c >= '0' && c <= '9')))
                to[size_t(digits)] = true;
        }
    };
    for (const TItem& it : items) {
        switch (it.kind) {
        case TItem::Char:
            step(at, it.c, next);
            at.swap(next);
            break;
        case TItem::AnyChar:
            step(at, 1, next);
            at.swap(next);
            break;
        case TItem::Number: { // one digit or more
            // The first step replaces the states, which forces at least one digit. The loop then
            // adds what further digits reach until nothing new appears; states are only added, so
            // it ends.
            step(at, 0, next);
            at.swap(next);
            for (bool grew = true; grew;) {
                step(at, 0, next);
                grew = false;
                for (size_t s = 0; s < at.size(); ++s)
                    if (next[s] && !at[s])
                        at[s] = grew = true;
            }
            break;
        }
        case TItem::Text: { // any text, empty too: any rest of the word, any number
            bool reached = false;
            // The lowest state reached opens all later ones, since the text may supply any rest of
            // the word. States already set stay set, which covers the empty text.
            for (int s = 0; s <= len; ++s) {
                reached = reached || at[size_t(s)];
                at[size_t(s)] = reached;
            }
            if (m.Number && (reached || at[size_t(digits)]))
                at[size_t(digits)] = true;
            break;
        }
        }
        if (std::none_of(at.begin(), at.end(), [](bool b) { return b; }))
            return false;
    }
    // A word that takes a number also counts without one, which can only make the check stricter.
    return at[size_t(len)] || (m.Number && at[size_t(digits)]);
}

// Edits of the placeholder run: each one made as the plain edits make it, then every angle
// holding a placeholder checked; ids are placeholders too.
class TWatchedEdits final : public TQuestionEdits {
public:
    // LastSlot is one past the last id slot; the constructor of TQuestionTemplates passes 0, 0
    // because its edits take no ids.
    TWatchedEdits(int firstId, int ids) : NextSlot(firstId), LastSlot(firstId + ids) {}

    void Replace(QString& s, const QString& marker, const QString& value) override {
        // The edit is made first, so the check sees the text exactly as the next search will.
        TQuestionEdits::Replace(s, marker, value);
        Watch(s);
    }
    bool Cut(QString& text, const QString& open, const QString& close) override {
        const bool cut = TQuestionEdits::Cut(text, open, close);
        Watch(text);
        return cut;
    }
    QString NextId() override {
        if (NextSlot >= LastSlot) { // more ids than foreseen
            Unsafe = true;
            // A plain number lets the run finish; its outcome is discarded because Unsafe is set.
            return QString::number(NextSlot++);
        }
        return QString(Slot(NextSlot++));
    }
    int IdsTaken(int firstId) const { return NextSlot - firstId; }

    // Marks the run unsafe when an angle of `s` that holds a placeholder could be a marker.
    void Watch(QStringView s) {
        if (Unsafe)
            return;
        // An angle runs from "<" to the nearest ">" with no other "<" between; a second "<" starts
        // the scan afresh from there. Fill admits only texts without angle signs, so the angles
        // found here have the same borders once the real texts are in.
        for (qsizetype p = s.indexOf(QLatin1Char('<')); p >= 0;) {
            qsizetype q = p + 1;
            bool slot = false;
            while (q < s.size() && s[q] != QLatin1Char('<') && s[q] != QLatin1Char('>')) {
                slot = slot || SlotOf(s[q]) >= 0;
                ++q;
            }
            if (q >= s.size())
                return;
            // An angle without a placeholder reads the same for every question of the shape, so
            // the run itself has already treated it correctly.
            if (s[q] == QLatin1Char('>') && slot && CouldBeMarker(s.mid(p + 1, q - p - 1))) {
                Unsafe = true;
                return;
            }
            p = s[q] == QLatin1Char('<') ? q : s.indexOf(QLatin1Char('<'), q + 1);
        }
    }

    bool Unsafe = false;

private:
    bool CouldBeMarker(QStringView inner) const {
        std::vector<TItem> items;
        items.reserve(size_t(inner.size()));
        for (QChar c : inner) {
            const int slot = SlotOf(c);
            if (slot >= 0) {
                // Numbers fit far fewer words than free text, so fewer templates are refused. This
                // relies on the question number being made of digits, as the ids are.
                const bool number = slot == kNum || slot >= IdSlots;
                items.push_back({number ? TItem::Number : TItem::Text});
            } else if (c.unicode() >= 128) {
                // Some characters beyond ASCII fold to an ASCII letter when case is ignored, as
                // U+017F does to "s", so each is allowed to match anything.
                items.push_back({TItem::AnyChar});
            } else {
                const char16_t u = c.unicode();
                items.push_back({TItem::Char, u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u});
            }
        }
        for (const TMarkerWord& m : kMarkerWords)
            if (CanSpell(items, m))
                return true;
        return false;
    }

public:
    // The default counts no slot as an id, which suits the constructor's run, where only the
    // question number is put in.
    int IdSlots = kSlots; // slots from here on are ids

private:
    int NextSlot, LastSlot;
};

// Takes the option block as TakeOptionBlock does, refusing (false in `ok`) when the
// characters it drops after the block hold a placeholder.
bool TakeWatched(QString& s, QString& block, TWatchedEdits& edits) {
    const qsizetype a = s.indexOf(QLatin1String("<ansver>"));
    if (a >= 0) {
        const qsizetype b = s.indexOf(QLatin1String("</ansver>"), a + 8);
        // The 9 is the length of "</ansver>". A placeholder is one character while its text may be
        // longer, so characters dropped by count after the block would not be the same ones in the
        // real text.
        if (b >= 0 && HasSlot(QStringView(s).mid(b + 9, 8)))
            edits.Unsafe = true;
    }
    const bool taken = TakeOptionBlock(s, block);
    edits.Watch(s);
    edits.Watch(block);
    return taken;
}

} // namespace

// The outcome of one placeholder run: both texts with the placeholders still in them, and pieces
// that point into those texts by position. The texts must therefore stay unchanged once they are
// split.
struct TQuestionTemplates::TProgram {
    struct TPiece {
        int Slot; // -1: text of the program
        qsizetype From, Size;
    };
    QString TestText, AnswerText;
    std::vector<TPiece> Test, Answer;
    int FirstId = 0, Ids = 0;

    // With slot 1 standing between "ab" and "c", the pieces are {-1, 0, 2}, {1, 2, 1} and {-1, 3,
    // 1}. Neighbouring placeholders leave no empty text piece between them.
    static std::vector<TPiece> Split(const QString& s) {
        std::vector<TPiece> pieces;
        qsizetype from = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const int slot = SlotOf(s[i]);
            if (slot < 0)
                continue;
            if (i > from)
                pieces.push_back({-1, from, i - from});
            pieces.push_back({slot, i, 1});
            from = i + 1;
        }
        if (s.size() > from)
            pieces.push_back({-1, from, s.size() - from});
        return pieces;
    }

    static void Expand(const QString& text, const std::vector<TPiece>& pieces,
                       const std::vector<QStringView>& values, QString& out) {
        // Adding up the sizes first lets the text be built with one reservation. The output must
        // not own a text that the values view, because it is emptied before they are read.
        qsizetype size = 0;
        for (const TPiece& p : pieces)
            size += p.Slot < 0 ? p.Size : values[size_t(p.Slot)].size();
        out.resize(0);
        out.reserve(size);
        for (const TPiece& p : pieces)
            if (p.Slot < 0)
                out += QStringView(text).mid(p.From, p.Size);
            else
                out += values[size_t(p.Slot)];
    }
};

TQuestionTemplates::TQuestionTemplates(const QString& testTemplate, const QString& answerTemplate)
    : Test(testTemplate), Answer(answerTemplate) {
    if (HasSlot(Test) || HasSlot(Answer))
        return;
    // Does once what FillQuestionByEdits does ahead of FillQuestion for each question; every shape
    // then starts from these prepared texts.
    TWatchedEdits edits(0, 0);
    TestPrepared = Test;
    AnswerPrepared = Answer;
    edits.Replace(TestPrepared, QStringLiteral("<num>"), QString(Slot(kNum)));
    edits.Replace(AnswerPrepared, QStringLiteral("<num>"), QString(Slot(kNum)));
    Block = TakeWatched(TestPrepared, TestBlock, edits);
    TakeWatched(AnswerPrepared, AnswerBlock, edits);
    Ready = !edits.Unsafe;
}

TQuestionTemplates::~TQuestionTemplates() = default;

// Returns the program for the question's shape, building it at first use, or null when the shape
// has to be filled edit by edit. Programs keeps ownership of what is returned.
const TQuestionTemplates::TProgram* TQuestionTemplates::ProgramFor(const TQuestionParts& p) {
    // The shape: everything but the texts that decides which edits are made.
    QByteArray key;
    const auto put = [&key](int v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(int(p.Options.Texts.size()));
    for (int v : p.Place)
        put(v);
    // The -1 marks where a list ends: places {1} with order {2} give 1, -1, 2, -1, while places
    // {1, 2} with no order give 1, 2, -1, -1.
    put(-1);
    for (int v : p.BlockOrder)
        put(v);
    put(-1);
    // Whether a title is empty belongs to the shape, because FillQuestion skips the edit for an
    // empty one.
    put(p.HasTextLink | p.HasSoundLink << 1 | p.HasRight << 2 | !p.Options.Title.isEmpty() << 3 |
        p.HasSecond << 4 | !p.Second.Title.isEmpty() << 5);
    put(int(p.Second.Texts.size()));
    for (int v : p.Place2)
        put(v);
    if (const auto it = Programs.constFind(key); it != Programs.cend())
        return it->get();

    const int n = int(p.Options.Texts.size()), n2 = int(p.Second.Texts.size());
    const int firstId = kOptions + n + n2;
    // One id is foreseen per option of either list; if the fill asks for more, NextId marks the
    // run unsafe.
    const int ids = n + n2;
    // Shapes without end (many options in every order) are not worth keeping.
    if (Programs.size() >= 256 || firstId + ids > kSlots)
        return nullptr;

    // The copy keeps the flags, places and order, so the same edits are made; only the texts
    // become placeholders. Empty titles stay empty for the same reason.
    TQuestionParts ph = p;
    ph.QuestText = Slot(kQuest);
    ph.TextLink = Slot(kTextLink);
    ph.SoundLink = Slot(kSoundLink);
    ph.Separ = Slot(kSepar);
    if (!ph.Options.Title.isEmpty())
        ph.Options.Title = Slot(kTitle1);
    if (!ph.Second.Title.isEmpty())
        ph.Second.Title = Slot(kTitle2);
    for (int i = 0; i < n; ++i)
        ph.Options.Texts[i] = Slot(kOptions + i);
    for (int i = 0; i < n2; ++i)
        ph.Second.Texts[i] = Slot(kOptions + n + i);

    TWatchedEdits edits(firstId, ids);
    // Must be set before the fill, or the ids would be judged as free text.
    edits.IdSlots = firstId;
    QString t = TestPrepared, r = AnswerPrepared;
    FillQuestion(t, r, TestBlock, AnswerBlock, Block, ph, edits);
    std::shared_ptr<TProgram> program;
    if (!edits.Unsafe) {
        program = std::make_shared<TProgram>();
        program->TestText = t;
        program->AnswerText = r;
        program->Test = TProgram::Split(t);
        program->Answer = TProgram::Split(r);
        program->FirstId = firstId;
        // Counts the ids really taken, which may be fewer than foreseen; Fill advances the field
        // counter by this number.
        program->Ids = edits.IdsTaken(firstId);
    }
    // An unsafe shape is stored as null, so later questions of that shape skip the trial run.
    Programs.insert(key, program);
    return program.get();
}

bool TQuestionTemplates::Fill(const TQuestionParts& p, const QString& num, int& fieldNo, QString& t,
                              QString& r) {
    // A text with an angle sign could bring in a marker that the later edits would act on, while
    // joining pieces would leave it as it is. Links, separator and second list are checked only
    // when their flags say they are used.
    if (!Ready || !Inert(p.QuestText) || !Inert(p.Options.Texts) || !Inert(p.Options.Title))
        return false;
    if ((p.HasTextLink && !Inert(p.TextLink)) || (p.HasSoundLink && !Inert(p.SoundLink)) ||
        (p.HasRight && !Inert(p.Separ)))
        return false;
    if (p.HasSecond && (!Inert(p.Second.Texts) || !Inert(p.Second.Title)))
        return false;
    if (!Inert(num))
        return false;
    const TProgram* program = ProgramFor(p);
    if (!program)
        return false;

    const int n = int(p.Options.Texts.size());
    // These strings own the digits that the views below point to, so the vector must outlive both
    // Expand calls. With the counter at 10 and three ids they are 11, 12 and 13, and the counter
    // ends at 13.
    std::vector<QString> ids(size_t(program->Ids));
    for (int k = 0; k < program->Ids; ++k)
        ids[size_t(k)] = QString::number(fieldNo + 1 + k);
    std::vector<QStringView> values(size_t(program->FirstId + program->Ids));
    values[kNum] = num;
    values[kQuest] = p.QuestText;
    values[kTextLink] = p.TextLink;
    values[kSoundLink] = p.SoundLink;
    values[kSepar] = p.Separ;
    values[kTitle1] = p.Options.Title;
    values[kTitle2] = p.Second.Title;
    // The offsets here and below must match those ProgramFor used for the placeholders, or texts
    // would land in one another's places.
    for (int i = 0; i < n; ++i)
        values[size_t(kOptions + i)] = p.Options.Texts.at(i);
    for (int i = 0; i < int(p.Second.Texts.size()); ++i)
        values[size_t(kOptions + n + i)] = p.Second.Texts.at(i);
    for (int k = 0; k < program->Ids; ++k)
        values[size_t(program->FirstId + k)] = ids[size_t(k)];

    TProgram::Expand(program->TestText, program->Test, values, t);
    TProgram::Expand(program->AnswerText, program->Answer, values, r);
    fieldNo += program->Ids;
    return true;
}
