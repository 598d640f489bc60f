#include "engine/skCommand.h"

namespace {

// The text before the first `sep`; `src` keeps what follows it (or becomes empty).
QString cut(QString& src, const QString& sep) {
    const qsizetype at = src.indexOf(sep);
    QString token;
    if (at < 0) {
        token = src;
        src.clear();
    } else {
        token = src.left(at);
        src = src.mid(at + sep.size());
    }
    return token;
}

} // namespace

TSkCommand::TSkCommand(const QString& text) {
    QString rest = text;
    while (!rest.isEmpty()) {
        QString piece = cut(rest, QStringLiteral("//"));
        const QString name = cut(piece, QStringLiteral("*"));
        if (name.isEmpty())
            continue;
        RCommand cmd;
        cmd.Name = name.toLower();
        cmd.ArgText = piece;
        cmd.Rest = rest;
        QString args = piece;
        while (!args.isEmpty()) {
            const QString field = cut(args, QStringLiteral("*"));
            if (!field.isEmpty())
                cmd.Args << field;
        }
        Items.push_back(std::move(cmd));
    }
}

QString TSkCommand::CommandText(int i) const {
    const RCommand& c = Items.at(size_t(i));
    QString out = c.Name;
    for (const QString& a : c.Args)
        out += QLatin1Char('*') + a;
    return out;
}
