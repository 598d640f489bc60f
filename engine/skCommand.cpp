#include "engine/skCommand.h"

#include "util/uValues.h"

TSkCommand::TSkCommand(const QString& text) {
    const QString commandSep = QStringLiteral("//");
    const QString argSep = QStringLiteral("*");
    QString rest = text;
    while (!rest.isEmpty()) {
        QString piece = CutToken(rest, commandSep);
        const QString name = CutToken(piece, argSep);
        if (name.isEmpty())
            continue;
        RCommand cmd;
        cmd.Name = name.toLower();
        cmd.ArgText = piece;
        cmd.Rest = rest;
        QString args = piece;
        while (!args.isEmpty()) {
            const QString field = CutToken(args, argSep);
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
