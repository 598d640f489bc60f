/*
 * Checks a list of shortcut entries, each made from one text of the form shortcut*command plus a
 * page number and read back by index. Two converters, one for shortcut texts and one for key
 * presses, must agree on a single integer code of Qt key and modifiers, since comparing the codes
 * is how a press is matched to a text. Code 0 stands for no shortcut.
 */
#include "controls/skHotKey.h"

#include <QKeySequence>
#include <gtest/gtest.h>

TEST(HotKey, AddSplitsAtTheFirstStar) {
    TSkHotKey t;
    // The second star belongs to the command, so a command can carry stars of its own.
    t.Add(QStringLiteral("F1*help*course.hlp"), 0);
    // Without a star the whole text is the shortcut and the command stays empty.
    t.Add(QStringLiteral("Ctrl+P"), -1);
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.EntryShortcut(0), int(Qt::Key_F1));
    EXPECT_EQ(t.EntryCommand(0), QStringLiteral("help*course.hlp"));
    EXPECT_EQ(t.EntryPage(0), 0);
    EXPECT_EQ(t.EntryShortcut(1), (Qt::CTRL | Qt::Key_P).toCombined());
    EXPECT_EQ(t.EntryCommand(1), QString());
    EXPECT_EQ(t.EntryPage(1), -1);
}

TEST(HotKey, OutOfRangeEntriesAreEmpty) {
    TSkHotKey t;
    t.Add(QStringLiteral("F2*go"), 3);
    // Index 1 is the first one past the single entry. That entry's page is 3, so an expected 0
    // cannot have come from it.
    for (int i : {1, -1, 100}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.EntryCommand(i), QString());
        EXPECT_EQ(t.EntryShortcut(i), 0);
        EXPECT_EQ(t.EntryPage(i), 0);
    }
}

TEST(HotKey, ShortcutTexts) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"F1", Qt::Key_F1},
        {"Ctrl+P", (Qt::CTRL | Qt::Key_P).toCombined()},
        {"Shift+Ctrl+S", (Qt::SHIFT | Qt::CTRL | Qt::Key_S).toCombined()},
        {"Ctrl+Shift+S", (Qt::SHIFT | Qt::CTRL | Qt::Key_S).toCombined()},
        {"Alt+X", (Qt::ALT | Qt::Key_X).toCombined()},
        {"ctrl+p", (Qt::CTRL | Qt::Key_P).toCombined()},
        {"Esc", Qt::Key_Escape},
        {"Enter", Qt::Key_Return},
        {"Del", Qt::Key_Delete},
        {"Ins", Qt::Key_Insert},
        {"BkSp", Qt::Key_Backspace},
        {"PgDn", Qt::Key_PageDown},
        {"Ctrl+Alt+Q", (Qt::CTRL | Qt::ALT | Qt::Key_Q).toCombined()},
        {"A", Qt::Key_A},
        {"nonsense", 0},
        {"", 0},
        {"Ctrl+", 0},
        {"F1, F2", 0},
        {"Ctrl+Nothing", 0},
    };
    // Modifier order and letter case do not change the code. A modifier without a key, an unknown
    // key name and a sequence of two shortcuts give 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TSkHotKey::TextToShortCut(QString::fromLatin1(c.text)), c.code);
    }
}

TEST(HotKey, UnknownTextStillMakesAnEntry) {
    TSkHotKey t;
    t.Add(QStringLiteral("nonsense*go"), 0);
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.EntryShortcut(0), 0);
    EXPECT_EQ(t.EntryCommand(0), QStringLiteral("go"));
}

TEST(HotKey, KeyPressCodesMatchTexts) {
    EXPECT_EQ(TSkHotKey::KeyToShortCut(Qt::Key_P, Qt::ControlModifier),
              TSkHotKey::TextToShortCut(QStringLiteral("Ctrl+P")));
    // Keypad and Meta bits do not take part.
    EXPECT_EQ(TSkHotKey::KeyToShortCut(Qt::Key_F2, Qt::KeypadModifier | Qt::MetaModifier),
              TSkHotKey::TextToShortCut(QStringLiteral("F2")));
    EXPECT_EQ(TSkHotKey::KeyToShortCut(0, 0), 0);
    // Qt reports Shift+Tab as Key_Backtab, so the converter has to bring it back to Tab.
    EXPECT_EQ(TSkHotKey::KeyToShortCut(Qt::Key_Backtab, Qt::ShiftModifier),
              TSkHotKey::TextToShortCut(QStringLiteral("Shift+Tab")));
    // The Russian layout: the keys of P and Q report Cyrillic letters.
    EXPECT_EQ(TSkHotKey::KeyToShortCut(0x417 /* З */, Qt::ControlModifier),
              TSkHotKey::TextToShortCut(QStringLiteral("Ctrl+P")));
    // This letter is lower case while the one above is upper case; both must map to their Latin
    // key.
    EXPECT_EQ(TSkHotKey::KeyToShortCut(0x439 /* й */, Qt::AltModifier),
              TSkHotKey::TextToShortCut(QStringLiteral("Alt+Q")));
}
