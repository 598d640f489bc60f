#pragma once
// TArrayStr: the list of pieces a generated page is assembled from. Pieces are kept as
// added and joined once, each followed by CR LF, so building a large page stays linear.

#include <QString>
#include <QStringList>

class TArrayStr {
public:
    int Add(const QString& s) {
        Items.append(s);
        return int(Items.size());
    }
    int Count() const { return int(Items.size()); }
    const QString& Get(int index) const { return Items.at(index); }
    void Clear() { Items.clear(); }
    // All pieces, each followed by CR LF.
    QString Text() const;

private:
    QStringList Items;
};
