/*
 * Cuts a command string into spans once, at construction. Indexing parses one span anew at each
 * call. The spans are offsets into the stored text, so that text must not change afterwards, and
 * an index must lie below Count().
 */
#include "engine/skCommand.h"

namespace {

const QString kCommandSep = QStringLiteral("//");

} // namespace

TSkCommand::TSkCommand(const QString& text) : Text(text) {
    qsizetype at = 0;
    const qsizetype size = Text.size();
    while (at < size) {
        qsizetype end = Text.indexOf(kCommandSep, at);
        if (end < 0)
            end = size;
        // A command with an empty name ("" between two "//", or one beginning with "*").
        if (end > at && Text[at] != u'*')
            Spans.push_back({at, end});
        at = end + kCommandSep.size();
    }
}

RCommand TSkCommand::operator[](int i) const {
    const TSpan s = Spans.at(size_t(i));
    const QStringView piece = QStringView(Text).mid(s.Start, s.End - s.Start);
    RCommand cmd;
    const qsizetype star = piece.indexOf(u'*');
    cmd.Name = (star < 0 ? piece : piece.left(star)).toString().toLower();
    if (star < 0)
        return cmd;
    const QStringView args = piece.mid(star + 1);
    cmd.ArgText = args.toString();
    for (const QStringView field : args.split(u'*', Qt::SkipEmptyParts))
        cmd.Args << field.toString();
    return cmd;
}

QString TSkCommand::CommandText(int i) const {
    // Empty arguments stay dropped: 'GO**b' comes back as 'go*b'.
    const RCommand c = (*this)[i];
    QString out = c.Name;
    for (const QString& a : c.Args)
        out += QLatin1Char('*') + a;
    return out;
}

QString TSkCommand::Rest(int i) const {
    const qsizetype from = Spans.at(size_t(i)).End + kCommandSep.size();
    return from >= Text.size() ? QString() : Text.mid(from);
}
