#pragma once
// Command strings: commands separated by "//", each a name and arguments separated by
// "*" ('html_load*html*content\p1.htm//label*label_title*Page 1').
//
// The name is lower-cased; arguments keep their case and empty ones are dropped
// ('go**b' has the one argument 'b'); a command with an empty name is skipped. Each
// command also keeps its argument text as written. The unparsed rest of the string after
// a command, which an owner receives when the engine hands a command on, is cut from the
// one string on demand: a long chain costs its length, not its length squared.

#include "controls/skAction.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct RCommand {
    QString Name;     // lower-cased
    QString ArgText;  // everything after the first "*", as written
    QStringList Args; // the non-empty "*" fields after the name
};

class TSkCommand {
public:
    explicit TSkCommand(const QString& text);

    int Count() const { return int(Spans.size()); }
    // The i-th command, parsed when asked for: only the commands that run are ever made.
    RCommand operator[](int i) const;
    // The i-th command rebuilt: its name and, for each kept argument, "*" and the argument.
    QString CommandText(int i) const;
    // The text after the "//" that ends the i-th command, as written; "" for the last.
    QString Rest(int i) const;

private:
    struct TSpan {
        qsizetype Start; // the command's first character
        qsizetype End;   // one past its last (where its "//" begins, or the text's end)
    };
    QString Text;
    std::vector<TSpan> Spans;
};

// An owner's action callback (the owner datum is whatever the lambda captures).
using TActionEvent = std::function<void(const RHelpAction&)>;
