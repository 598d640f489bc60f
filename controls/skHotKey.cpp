#include "controls/skHotKey.h"

#include "util/uValues.h"

#include <QKeySequence>
#include <QStringList>

namespace {

// Key names of the older shortcut texts that Qt spells differently.
QString QtSpelling(QString text) {
    static const struct {
        const char* from;
        const char* to;
    } aliases[] = {{"BkSp", "Backspace"}, {"PgDn", "PgDown"}, {"Ins", "Insert"},
                   {"Del", "Delete"},     {"Esc", "Escape"},  {"Enter", "Return"}};
    QStringList parts = text.split(QLatin1Char('+'));
    for (QString& p : parts) {
        for (const auto& a : aliases) {
            if (p.compare(QLatin1String(a.from), Qt::CaseInsensitive) == 0) {
                p = QLatin1String(a.to);
                break;
            }
        }
    }
    return parts.join(QLatin1Char('+'));
}

// The Latin key on the same place of the keyboard as a letter of the Russian layout, so
// that Ctrl+P works while the learner types Cyrillic (the key then reports "З").
int LatinKeyOf(int key) {
    static const char16_t cyr[] = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
    static const char latin[] = "QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.`";
    for (int i = 0; cyr[i]; ++i)
        if (key == int(cyr[i]) || key == int(QChar(cyr[i]).toLower().unicode()))
            return latin[i];
    return key;
}

} // namespace

int TSkHotKey::EntryPage(int i) const {
    return i >= 0 && i < Count() ? Entries[size_t(i)].Page : 0;
}

int TSkHotKey::EntryShortcut(int i) const {
    return i >= 0 && i < Count() ? Entries[size_t(i)].ShortCut : 0;
}

QString TSkHotKey::EntryCommand(int i) const {
    return i >= 0 && i < Count() ? Entries[size_t(i)].Command : QString();
}

void TSkHotKey::Add(const QString& text, int page) {
    QString command = text; // what follows the first "*" (it may hold more)
    const QString shortcut = CutToken(command, QStringLiteral("*"));
    Entries.push_back({page, command, TextToShortCut(shortcut)});
}

int TSkHotKey::TextToShortCut(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const QKeySequence seq = QKeySequence::fromString(QtSpelling(t), QKeySequence::PortableText);
    if (seq.count() != 1)
        return 0;
    const QKeyCombination kc = seq[0];
    const int key = int(kc.key());
    if (key == 0 || key == Qt::Key_unknown)
        return 0;
    return KeyToShortCut(key, int(kc.keyboardModifiers()));
}

int TSkHotKey::KeyToShortCut(int qtKey, int qtModifiers) {
    if (qtKey == 0 || qtKey == Qt::Key_unknown)
        return 0;
    // Letters count without regard to case; Shift is part of the modifiers.
    if (qtKey >= 'a' && qtKey <= 'z')
        qtKey -= 'a' - 'A';
    if (qtKey >= 0x400 && qtKey < 0x460)
        qtKey = LatinKeyOf(qtKey);
    if (qtKey == Qt::Key_Backtab) // what Qt reports for Shift+Tab
        qtKey = Qt::Key_Tab;
    const int mods = qtModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return qtKey | mods;
}
