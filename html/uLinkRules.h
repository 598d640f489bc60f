#pragma once
// What a link in a course page does, decided from its target as written in the page.
//
// A target beginning with "$" is a command; a Flash movie is played through the
// "swf" command; a picture opens the enlarged-picture window (or becomes a command in
// views that do not open it); a page synchronises the linked trees and is followed by the
// view; everything else goes to the shell. After the click handler, a link it left
// unhandled is followed by the view itself (`FollowKind`).

#include <QString>

namespace linkrules {

// The platform's file-name parts: the folder part ends at the last "\" or ":" and keeps
// it; the extension starts at the last "." after them.
QString ExtractFilePath(const QString& name);
QString ExtractFileName(const QString& name);
QString ExtractFileExt(const QString& name);
QString ChangeFileExt(const QString& name, const QString& ext);

enum class TLinkKind { Command, Flash, Picture, Page, Shell };

struct RLinkTarget {
    TLinkKind Kind = TLinkKind::Shell;
    QString File;   // the target up to its first "#"
    QString Anchor; // after the first "#"
    QString Ext;    // of File, lower case
};
RLinkTarget ClassifyLink(const QString& target);

// The text of a command link's or a picture link's action: `text` preceded by the
// prefix and "*" when there is a prefix.
QString PrefixedAction(const QString& prefix, const QString& text);

enum class TFollowKind { None, Anchor, Page, Picture };
// How the view follows a link the handler left unhandled.
TFollowKind FollowKind(const QString& target);

} // namespace linkrules
