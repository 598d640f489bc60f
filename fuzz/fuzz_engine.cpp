// Reads the input as a description file: every value parses as a command string, and the
// builder's placement order makes or drops each section exactly once, parents first.

#include "fuzz/FuzzSupport.h"

#include "archive/uIniFiles.h"
#include "engine/skBuildOrder.h"
#include "engine/skCommand.h"
#include "engine/skGlobal.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <QHash>
#include <QRegularExpression>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        coursetext::Decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    // The two-character break stands first in the pattern, so "a\r\nb" splits into two lines and
    // not three with an empty one between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    TMemIniFile ini(text.split(lineBreak));

    std::vector<TBuildOrder::Entry> entries;
    QHash<QString, TKind> kinds;
    for (const QString& s : ini.Sections()) {
        entries.push_back({s, ini.ReadString(s, QStringLiteral("master"), QString())});
        // Keys are lower case because every later lookup lowers the name too, so a parent is
        // matched whatever its case.
        kinds.insert(s.toLower(), KindOfType(ini.ReadString(s, QStringLiteral("type"), {})));
        for (const QString& key : ini.ReadSection(s)) {
            const TSkCommand cmd(ini.ReadString(s, key, QString()));
            for (int i = 0; i < cmd.Count(); ++i) {
                // An empty QString equals a null one, so this catches both forms of a blank
                // argument.
                if (cmd[i].Name.isEmpty() || cmd[i].Name != cmd[i].Name.toLower() ||
                    cmd[i].Args.contains(QString()))
                    __builtin_trap();
                cmd.CommandText(i);
            }
        }
    }
    // Counted before the move below, which gives the entries away.
    const size_t total = entries.size();
    TBuildOrder order(std::move(entries));
    // Forms and pop-up menus leave the order first and start the tally; they do not enter `made`.
    size_t seen = order
                      .Take([&](const TBuildOrder::Entry& e) {
                          const TKind k = kinds.value(e.Name.toLower());
                          return k == TKind::Form || k == TKind::PopMenu;
                      })
                      .size();
    QHash<QString, bool> made;
    order.PlaceRest(
        QStringLiteral("form"),
        [&](const QString& name, const QString& parent) {
            // An empty parent passes; any other must be a name this callback has already received.
            if (!parent.isEmpty() && !made.contains(parent.toLower()))
                __builtin_trap(); // a child before its parent
            made.insert(name.toLower(), true);
            ++seen;
            return IsContainerKind(kinds.value(name.toLower()));
        },
        [&](const QString&, const QString&) { ++seen; });
    // Taken, made and dropped must add up: of 5 sections, 1 taken, 3 made and 1 dropped pass.
    if (seen != total || !order.IsEmpty())
        __builtin_trap();
    return 0;
}
