#pragma once
// An in-memory INI reader: sections and keys kept in file order, looked up without
// regard to case; a key's value is the text after the first "=". It never writes to disk.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>
#include <vector>

class TMemIniFile {
public:
    using Keys = std::vector<std::pair<QString, QString>>; // name, value in file order

    TMemIniFile() = default;
    explicit TMemIniFile(const QStringList& lines) { SetStrings(lines); }
    void SetStrings(const QStringList& lines);
    // The same from a whole text whose lines end in CR, LF or CR LF, without a string made
    // for each line: a description of thousands of sections leaves no litter to free.
    void SetText(QStringView text);

    QStringList Sections() const; // file order
    // The sections by their place in file order: a pass over all of them reads them in the
    // order they are kept, without a lookup by name for each.
    qsizetype SectionCount() const { return qsizetype(Items.size()); }
    const QString& SectionName(qsizetype at) const { return Items[size_t(at)].Name; }
    QString ReadStringAt(qsizetype at, const QString& key, const QString& def) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QStringList ReadSection(const QString& section) const; // key names, file order
    const Keys& SectionValues(const QString& section) const;
    // Each line of a section in file order: its key as written and the value a lookup of
    // that key answers (for a repeated key, its first line's).
    Keys SectionLookups(const QString& section) const;
    // Where things stand in the text (lines from 1; 0 when absent): a section's first
    // header, the first line of one of its keys, and each of its lines in file order.
    int SectionLine(const QString& section) const;
    int KeyLine(const QString& section, const QString& key) const;
    std::vector<int> KeyLines(const QString& section) const;

private:
    struct Section {
        QString Name;
        int Line = 0; // of its first header
        Keys Values;
        std::vector<int> Lines;      // of each of Values
        std::vector<QString> Folded; // each line's key case-folded
        // Folded key -> its first line, for long sections only: a short one is searched
        // line by line, which costs less than a table of its own for each section.
        QHash<QString, qsizetype> First;
    };
    struct Reading;
    void addLine(QStringView raw, Reading& r);
    const Section* find(const QString& section) const;
    static qsizetype firstLine(const Section& s, const QString& folded);
    static const std::pair<QString, QString>* findKeyIn(const Section& s, const QString& key);
    const std::pair<QString, QString>* findKey(const QString& section, const QString& key) const;
    std::vector<Section> Items;
    QHash<QString, qsizetype> Index; // folded section name -> position in Items
};
