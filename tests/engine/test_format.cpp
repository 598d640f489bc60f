// The format table against the engine: every kind module handles exactly the keys the table
// gives its kind, the window's key chain exactly the window's keys, and the dispatcher runs
// exactly the engine's commands of the table.
#include "EngineFixture.h"

#include "engine/skDispatch.h"
#include "engine/skFormat.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"

#include <QSet>

namespace {

QSet<QString> tableKeys(std::span<const format::TKeyFormat> rows) {
    QSet<QString> s;
    for (const format::TKeyFormat& r : rows)
        s.insert(QString::fromLatin1(r.Key));
    return s;
}

// The names a key chain compares with, run on a key that matches none of them.
template <class F> QSet<QString> handled(F&& chain) {
    QStringList seen;
    properties::KeyProbe = &seen;
    chain(QStringLiteral("\x01probe"));
    properties::KeyProbe = nullptr;
    return QSet<QString>(seen.begin(), seen.end());
}

std::string diff(const QSet<QString>& a, const QSet<QString>& b) {
    QStringList out = (a - b).values();
    out.sort();
    return out.join(u' ').toStdString();
}

class Format : public EngineFixture {};

} // namespace

TEST_F(Format, EveryKindModuleHandlesExactlyTheKeysOfItsTableRows) {
    // One control of every kind the engine makes.
    QString text = QStringLiteral("[w]\ntype=form\n");
    for (const TKindModule* m : KindModules())
        text += QStringLiteral("[c_%1]\ntype=%1\n").arg(TypeOfKind(m->Kind));
    TSkStract& e = Build(text);
    const QSet<QString> common = tableKeys(format::CommonKeys());
    int checked = 0;
    for (const TKindModule* m : KindModules()) {
        const QString type = TypeOfKind(m->Kind);
        const format::TKindFormat* row = format::KindFormat(m->Kind);
        ASSERT_NE(row, nullptr) << type.toStdString() << ": a module without table rows";
        auto* w = qobject_cast<QWidget*>(e.Registry().FindControl(QStringLiteral("c_") + type));
        ASSERT_NE(w, nullptr) << type.toStdString();
        const QSet<QString> table = tableKeys(row->Keys);
        const QSet<QString> own =
            m->ApplyKey
                ? handled([&](const QString& probe) { m->ApplyKey(e, w, probe, QString()); })
                : QSet<QString>();
        EXPECT_TRUE(own == table) << type.toStdString()
                                  << ": handled, not in the table: " << diff(own, table)
                                  << "; in the table, not handled: " << diff(table, own);
        if (m->CommonKey) {
            const QSet<QString> mine =
                handled([&](const QString& probe) { m->CommonKey(w, probe, QString()); });
            EXPECT_TRUE((mine - common).isEmpty())
                << type.toStdString()
                << ": its own reading of keys that are not common: " << diff(mine, common);
        }
        ++checked;
    }
    // Every control kind of the table has its module, but the menu, which the builder makes.
    for (const format::TKindFormat& k : format::Kinds()) {
        if (HasKindList(k.Kind) && k.Kind != TKind::PopMenu) {
            EXPECT_NE(KindModule(k.Kind), nullptr) << k.Type << ": table rows without a module";
        }
    }
    EXPECT_EQ(checked, KindListCount - 1);
    EXPECT_TRUE(Dialogs.texts().isEmpty()) << Dialogs.texts().join(u'\n').toStdString();
}

TEST_F(Format, TheWindowsKeyChainHandlesExactlyTheWindowsKeys) {
    TSkStract& e = Build(QStringLiteral("[w]\ntype=form\n"));
    const QSet<QString> own =
        handled([&](const QString& probe) { properties::ApplyFormKey(e, probe, QString()); });
    QSet<QString> table = tableKeys(format::FormKeys());
    table.remove(QStringLiteral("color")); // the builder's, read before the window's keys
    EXPECT_TRUE(own == table) << "handled, not in the table: " << diff(own, table)
                              << "; in the table, not handled: " << diff(table, own);
}

TEST_F(Format, TheDispatcherRunsExactlyTheEnginesCommands) {
    const QStringList names = dispatch::BuiltInNames();
    const QSet<QString> built(names.begin(), names.end());
    EXPECT_EQ(built.size(), names.size()) << "a command name in two modules";
    QSet<QString> table;
    for (const format::TCommandFormat& c : format::Commands())
        if (c.Owner == format::TOwner::Engine)
            table.insert(QString::fromLatin1(c.Name));
    table.remove(QStringLiteral("nil")); // the dispatcher's own no-op
    EXPECT_TRUE(built == table) << "run, not in the table: " << diff(built, table)
                                << "; in the table, not run: " << diff(table, built);
}
