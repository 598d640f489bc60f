/*
 * Splits Windows-style names and decides from the text of a link target what it stands for,
 * without touching a file or keeping state. The name functions share one backward search and
 * differ in the delimiters they pass and the side of the hit they keep. ClassifyLink and
 * FollowKind test the target independently, each with its own list of extensions, so a change to
 * one does not reach the other.
 */
#include "html/uLinkRules.h"

namespace linkrules {

namespace {
// Callers rely on -1 for no hit: adding 1 gives 0, so a name without delimiters has an empty path
// and is all file name.
qsizetype lastDelimiter(const QString& s, const QString& delims) {
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (delims.contains(s[i]))
            return i;
    return -1;
}
} // namespace

QString ExtractFilePath(const QString& name) {
    return name.left(lastDelimiter(name, QStringLiteral("\\:")) + 1);
}

QString ExtractFileName(const QString& name) {
    return name.mid(lastDelimiter(name, QStringLiteral("\\:")) + 1);
}

QString ExtractFileExt(const QString& name) {
    // The folder delimiters are searched along with the dot so that a dot in a folder name does
    // not count: in "a.b\c" the hit is "\" and the extension is empty.
    const qsizetype i = lastDelimiter(name, QStringLiteral(".\\:"));
    if (i >= 0 && name[i] == u'.')
        return name.mid(i);
    return {};
}

QString ChangeFileExt(const QString& name, const QString& ext) {
    const qsizetype i = lastDelimiter(name, QStringLiteral(".\\:"));
    if (i >= 0 && name[i] == u'.')
        return name.left(i) + ext;
    return name + ext;
}

RLinkTarget ClassifyLink(const QString& target) {
    RLinkTarget r;
    const qsizetype hash = target.indexOf(u'#');
    r.File = hash < 0 ? target : target.left(hash);
    r.Anchor = hash < 0 ? QString() : target.mid(hash + 1);
    r.Ext = ExtractFileExt(r.File).toLower();
    // Tested before the extensions, so "$x.swf" is a command although its Ext is ".swf".
    if (target.startsWith(u'$'))
        r.Kind = TLinkKind::Command;
    else if (r.Ext == u".swf")
        r.Kind = TLinkKind::Flash;
    else if (r.Ext == u".jpg" || r.Ext == u".gif" || r.Ext == u".bmp" || r.Ext == u".png")
        r.Kind = TLinkKind::Picture;
    else if (r.Ext == u".htm" || r.Ext == u".html")
        r.Kind = TLinkKind::Page;
    else
        r.Kind = TLinkKind::Shell;
    return r;
}

QString PrefixedAction(const QString& prefix, const QString& text) {
    return prefix.isEmpty() ? text : prefix + u'*' + text;
}

TFollowKind FollowKind(const QString& target) {
    if (target.startsWith(u'$'))
        return TFollowKind::None; // a command, never a file
    if (target.startsWith(u'#'))
        return TFollowKind::Anchor;
    const qsizetype hash = target.indexOf(u'#');
    const QString file = (hash < 0 ? target : target.left(hash)).toLower();
    if (file.endsWith(u".htm") || file.endsWith(u".html"))
        return TFollowKind::Page;
    for (const char* e : {".bmp", ".gif", ".jpg", ".jpeg", ".png"})
        if (file.endsWith(QLatin1String(e)))
            return TFollowKind::Picture;
    return TFollowKind::None;
}

} // namespace linkrules
