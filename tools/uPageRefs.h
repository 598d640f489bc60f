#pragma once
// The files a page names, read as a browser reads its markup: tags and their attributes
// only. Text, comments, <!...> and <?...?> declarations and the content of script, style,
// textarea, title and xmp elements are no markup, so "src=" written there (escaped markup,
// a script's `images[name].src`) names nothing. Attribute values are entity-decoded.

#include <QString>
#include <QStringView>
#include <vector>

struct TPageRef {
    QString Tag;  // lower case: a, area, link, img, script, frame, iframe, embed, input, body, ...
    QString Attr; // lower case: href, src or background
    QString Value;
    int Line = 0; // from 1
};

std::vector<TPageRef> PageRefs(QStringView html);
// "&amp;", "&lt;", "&#233;", "&#xE9;", ... as the characters they stand for.
QString DecodeEntities(QStringView text);
