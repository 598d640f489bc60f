/*
 * Keeps the pieces as one growing text plus the end position of each, from which Get cuts a piece
 * back out.
 */
#include "tutor/uArrayStr.h"

int TArrayStr::Add(QStringView s) {
    Page += s;
    Ends.push_back(Page.size());
    Page += QLatin1String("\r\n");
    return int(Ends.size());
}

QString TArrayStr::Get(int index) const {
    const size_t i = size_t(index);
    const qsizetype end = Ends.at(i);
    // Skips the previous piece's CR LF: after "ab" and "c", Ends holds 2 and 5, and piece 1 starts
    // at 4.
    const qsizetype start = i == 0 ? 0 : Ends[i - 1] + 2;
    return Page.mid(start, end - start);
}

void TArrayStr::Clear() {
    Page = QString();
    Ends.clear();
}
