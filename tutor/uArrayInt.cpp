/*
 * Fills the test plan from separated lists and also produces random permutations in the same
 * container. ParseCounts creates the entries and has to run first; the other Parse methods only
 * set a field of entries that already exist. All of them cut items off a trimmed copy of the text,
 * and the integer lists share ReadListInt.
 */
#include "tutor/uArrayInt.h"

#include "util/uErrors.h"
#include "util/uRandomClock.h"
#include "util/uValues.h"

// Skips spaces only, not tabs. On failure `value` keeps what the caller put there, since StrToInt
// throws before the assignment.
bool ReadListInt(const QString& item, int& value) {
    qsizetype i = 0;
    while (i < item.size() && item.at(i) == QLatin1Char(' '))
        ++i;
    try {
        value = StrToInt(item.mid(i));
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

int TArrayInt::Add(int count) {
    TDataInt d;
    d.Count = count;
    Items.push_back(d);
    return Count();
}

// An index outside the list throws std::out_of_range; a negative one does too, as it turns into a
// huge size_t.
void TArrayInt::SetType(int index, int value) {
    Items.at(size_t(index)).Type = value;
}
void TArrayInt::SetName(int index, const QString& value) {
    Items.at(size_t(index)).Name = value.left(MaxNameLength);
}
void TArrayInt::SetCount(int index, int value) {
    Items.at(size_t(index)).Count = value;
}

void TArrayInt::SetNeedTitle(int index, bool value) {
    if (index >= 0 && index < Count())
        Items[size_t(index)].NeedTitle = value;
}
void TArrayInt::SetFirst(int index, int value) {
    if (index >= 0 && index < Count())
        Items[size_t(index)].First = value;
}
void TArrayInt::SetLast(int index, int value) {
    if (index >= 0 && index < Count())
        Items[size_t(index)].Last = value;
}

// Appends after any entries already present. "3;x;5" with ";" adds the counts 3, 0 and 5, puts "x"
// in `bad` and returns 3.
int TArrayInt::ParseCounts(const QString& text, const QString& separator, QStringList* bad) {
    QString rest = text.trimmed();
    int items = 0;
    while (!rest.isEmpty()) {
        const QString item = CutToken(rest, separator);
        int value = 0;
        if (!ReadListInt(item, value)) {
            value = 0;
            if (bad)
                *bad << item;
        }
        Add(value);
        ++items;
    }
    return items;
}

// A negative start counts as 0. Entries the text does not reach keep their names.
void TArrayInt::ParseNames(const QString& text, const QString& separator, int start) {
    QString rest = text.trimmed();
    for (int i = qMax(start, 0); !rest.isEmpty() && i < Count(); ++i)
        SetName(i, CutToken(rest, separator));
}

// Shared loop of the four integer lists; `store` picks the field. The index moves on after a bad
// item too, so "1;x;3" from start 1 sets entries 1 and 3 and leaves entry 2 alone.
template <class Store>
void TArrayInt::ParseIntField(const QString& text, const QString& separator, int start,
                              QStringList* bad, Store store) {
    QString rest = text.trimmed();
    for (int i = qMax(start, 0); !rest.isEmpty() && i < Count(); ++i) {
        const QString item = CutToken(rest, separator);
        int value = 0;
        if (ReadListInt(item, value))
            store(Items[size_t(i)], value);
        else if (bad)
            *bad << item;
    }
}

void TArrayInt::ParseTypes(const QString& text, const QString& separator, int start,
                           QStringList* bad) {
    ParseIntField(text, separator, start, bad, [](TDataInt& d, int v) { d.Type = v; });
}
void TArrayInt::ParseTitles(const QString& text, const QString& separator, int start,
                            QStringList* bad) {
    // Only 1 keeps the title on; any other number turns it off.
    ParseIntField(text, separator, start, bad, [](TDataInt& d, int v) { d.NeedTitle = v == 1; });
}
void TArrayInt::ParseFirsts(const QString& text, const QString& separator, int start,
                            QStringList* bad) {
    ParseIntField(text, separator, start, bad, [](TDataInt& d, int v) { d.First = v; });
}
void TArrayInt::ParseLasts(const QString& text, const QString& separator, int start,
                           QStringList* bad) {
    ParseIntField(text, separator, start, bad, [](TDataInt& d, int v) { d.Last = v; });
}

int TArrayInt::Total() const {
    int sum = 0;
    for (const TDataInt& d : Items)
        sum += d.Count;
    return sum;
}

// After RandomPermutation each number occurs once, so this gives the position at which `count` was
// drawn.
int TArrayInt::IndexOfCount(int count) const {
    for (int i = 0; i < Count(); ++i)
        if (Items[size_t(i)].Count == count)
            return i;
    return -1;
}

// Draws numbers and rejects those already used, instead of shuffling. Another method would give a
// different order from the same random sequence.
void TArrayInt::RandomPermutation(int n) {
    if (n <= 0)
        return;
    IRandomSource& random = sources::random();
    Items.clear();
    std::vector<bool> used(size_t(n), false);
    int left = n;
    // Draw until every number has come up once. A source that keeps repeating itself (a
    // scripted one in a test) must not hang generation: after many misses the smallest
    // number not yet drawn is taken.
    int misses = 0;
    while (left > 0) {
        int r = random.Random(n);
        if (r < 0 || r >= n || used[size_t(r)]) {
            // Counts misses in a row, out-of-range draws included. With n = 5 the 320th one gives
            // up on the source.
            if (++misses < 64 * n)
                continue;
            r = 0;
            // Ends within the range, because left > 0 means some number is still unused.
            while (used[size_t(r)])
                ++r;
        }
        misses = 0;
        used[size_t(r)] = true;
        Add(r);
        --left;
    }
}
