#pragma once
// TArrayStr: the page a generated test is assembled from, piece by piece. Each piece is
// appended, followed by CR LF, to one text that grows geometrically, so building a large
// page stays linear and the page needs no join at the end (Text shares it).

#include <QString>
#include <vector>

class TArrayStr {
public:
    int Add(const QString& s) { return Add(QStringView(s)); }
    int Add(QStringView s);
    int Count() const { return int(Ends.size()); }
    // Piece `index` without its line end.
    QString Get(int index) const;
    void Clear();
    // All pieces, each followed by CR LF.
    QString Text() const { return Page; }

private:
    QString Page;
    std::vector<qsizetype> Ends; // where each piece ends in Page (before its CR LF)
};
