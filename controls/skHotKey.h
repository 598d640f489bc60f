#pragma once
// The hot key table of one skinned window: entries "shortcut*command" bound to a notebook
// page (or -1 for every page), kept in the order they were added. Duplicates are allowed;
// scanners take the first match.
//
// Shortcut codes are Qt's combined key codes (key | modifier bits, QKeyCombination); 0 means
// "no shortcut" and is never produced by a key press.

#include <QString>
#include <vector>

class TSkHotKey {
public:
    int Count() const { return int(Entries.size()); }
    // Entry fields; 0, 0 and "" for an index outside the table.
    int EntryPage(int i) const;
    int EntryShortcut(int i) const;
    QString EntryCommand(int i) const;
    // Appends an entry from "shortcut*command" (the command may itself hold "*").
    void Add(const QString& text, int page);

    // Shortcut text ('F1', 'Ctrl+P', 'Shift+Ctrl+S', 'Alt+X', ...) to a code; 0 when unknown.
    static int TextToShortCut(const QString& text);
    // The code of a key press: Qt key plus Shift/Ctrl/Alt state. Letters of the Russian
    // layout count as the Latin keys they share their place with.
    static int KeyToShortCut(int qtKey, int qtModifiers);

private:
    struct Entry {
        int Page = -1;
        QString Command;
        int ShortCut = 0;
    };
    std::vector<Entry> Entries;
};
