#pragma once
// Command strings: commands separated by "//", each a name and arguments separated by
// "*" ('html_load*html*content\p1.htm//label*label_title*Page 1').
//
// The name is lower-cased; arguments keep their case and empty ones are dropped
// ('go**b' has the one argument 'b'); a command with an empty name is skipped. Each
// command also keeps its argument text as written and the unparsed rest of the string
// after it, which is what an owner receives when the engine hands a command on.

#include "controls/skAction.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct RCommand {
    QString Name;     // lower-cased
    QString ArgText;  // everything after the first "*", as written
    QStringList Args; // the non-empty "*" fields after the name
    QString Rest;     // the text after the "//" that ends this command; "" for the last
};

class TSkCommand {
public:
    explicit TSkCommand(const QString& text);

    int Count() const { return int(Items.size()); }
    const RCommand& operator[](int i) const { return Items.at(size_t(i)); }
    // The i-th command rebuilt: its name and, for each kept argument, "*" and the argument.
    QString CommandText(int i) const;

private:
    std::vector<RCommand> Items;
};

// An owner's action callback (the owner datum is whatever the lambda captures).
using TActionEvent = std::function<void(const RHelpAction&)>;
