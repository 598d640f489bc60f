#pragma once
// TArrayInt: the test plan, one entry per test file, read from the list keys of the options
// file (count_test, file_test, type_test, need_title, from_test, to_test). The same class
// serves as a random permutation: its entries then carry only the count field.
//
// List values are separated by a separator (";" in the options file); the whole value is
// trimmed, the items are not. An integer item that is not a number does not stop reading:
// count_test then adds an entry with count 0 (so the other lists stay aligned with it),
// the other lists leave that entry's field at its initial value, and the item is reported
// to the caller through `bad` so that the options reader can show it once.

#include <QString>
#include <QStringList>
#include <vector>

struct TDataInt {
    int Type = 0;
    QString Name; // at most 255 characters
    int Count = 0;
    bool NeedTitle = true;
    int First = 1;
    int Last = 0;
};

class TArrayInt {
public:
    static constexpr int MaxNameLength = 255;

    // Appends an entry with the given count and the initial values; returns the entry count.
    int Add(int count);
    int Count() const { return int(Items.size()); }
    const TDataInt& Entry(int index) const { return Items.at(size_t(index)); }

    int GetType(int index) const { return Items.at(size_t(index)).Type; }
    QString GetName(int index) const { return Items.at(size_t(index)).Name; }
    int GetCount(int index) const { return Items.at(size_t(index)).Count; }
    bool GetNeedTitle(int index) const { return Items.at(size_t(index)).NeedTitle; }
    int GetFirst(int index) const { return Items.at(size_t(index)).First; }
    int GetLast(int index) const { return Items.at(size_t(index)).Last; }
    void SetType(int index, int value);
    void SetName(int index, const QString& value); // cut to 255 characters
    void SetCount(int index, int value);
    // These three ignore an index outside the list.
    void SetNeedTitle(int index, bool value);
    void SetFirst(int index, int value);
    void SetLast(int index, int value);

    // Appends one entry per item; returns the number of items.
    int ParseCounts(const QString& text, const QString& separator, QStringList* bad = nullptr);
    // Set one field of the entries from `start` on; surplus items are ignored.
    void ParseNames(const QString& text, const QString& separator, int start = 0);
    void ParseTypes(const QString& text, const QString& separator, int start = 0,
                    QStringList* bad = nullptr);
    void ParseTitles(const QString& text, const QString& separator, int start = 0,
                     QStringList* bad = nullptr);
    void ParseFirsts(const QString& text, const QString& separator, int start = 0,
                     QStringList* bad = nullptr);
    void ParseLasts(const QString& text, const QString& separator, int start = 0,
                    QStringList* bad = nullptr);

    // Sum of the counts of all entries.
    int Total() const;
    // Index of the first entry whose count equals `count`, or -1.
    int IndexOfCount(int count) const;
    void Clear() { Items.clear(); }
    // Replaces the entries with 0..n-1 in a random order (the installed random source);
    // n <= 0 leaves the list as it is.
    void RandomPermutation(int n);

private:
    template <class Store>
    void ParseIntField(const QString& text, const QString& separator, int start, QStringList* bad,
                       Store store);
    std::vector<TDataInt> Items;
};

// A list item read as an integer the way the options file means it (leading blanks are
// skipped, as the platform's conversion does); false when it is not a number.
bool ReadListInt(const QString& item, int& value);
