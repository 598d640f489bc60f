// The basic controls: label fitting, edit boxes, item files, spin edit, check box,
// speed buttons.
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skWindowValues.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Writes `bytes` into a temporary folder and returns the file's Windows-form path.
QString WriteFile(QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    // The file lives only as long as the caller's QTemporaryDir, so the returned path must be used
    // before that object goes out of scope.
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    return hostfs::fromNative(dir.filePath(name));
}

// The longest run of leading words of `text` that fits `width` with "...", measured the
// way a reader of the screen would: by the font's own advances.
QString ExpectedFit(const QFont& font, const QString& text, int width) {
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(text) <= width)
        return text;
    const QStringList words = text.split(QLatin1Char(' '));
    // The whole text has already failed, so the search starts one word shorter: "one two three
    // four" is tried as "one two three...", "one two..." and "one...". A single word skips the
    // loop and is left with the bare dots.
    for (qsizetype n = words.size() - 1; n >= 1; --n) {
        const QString t = words.mid(0, n).join(QLatin1Char(' ')) + QStringLiteral("...");
        if (fm.horizontalAdvance(t) <= width)
            return t;
    }
    // An empty result means that not even the dots fit. A label keeps its former text in that
    // case, so this helper cannot predict what such a label shows.
    return fm.horizontalAdvance(QStringLiteral("...")) <= width ? QStringLiteral("...") : QString();
}

} // namespace

TEST(Label, FitCaptionWithRealMetrics) {
    TSkLabel label;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    label.setFont(f);
    const QString caption = QStringLiteral("one two three four");
    const QFontMetrics fm(f);
    const int full = fm.horizontalAdvance(caption);
    label.CutLength = true;
    // The widths go from roomy to narrow. The exact full width must still show the whole caption,
    // and the exact width of "one..." must still keep that word, which catches a fit that is one
    // pixel too strict.
    for (int width : {full + 5, full, 100, fm.horizontalAdvance(QStringLiteral("one...")), 40}) {
        SCOPED_TRACE(width);
        TSkControl::Of(&label)->SetWidth(width);
        label.SetFullCaption(caption);
        EXPECT_EQ(label.text(), ExpectedFit(f, caption, width));
    }
    TSkControl::Of(&label)->SetWidth(100);
    label.SetFullCaption(caption);
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("...")));
    // Without its three dots the shown text must be an untouched beginning of the caption.
    EXPECT_TRUE(caption.startsWith(label.text().chopped(3)));
    // Resizing fits again.
    TSkControl::Of(&label)->SetWidth(full + 10);
    EXPECT_EQ(label.text(), caption);
}

TEST(Label, FitsAgainWhenTheSkinChangesItsFont) {
    QWidget window;
    window.setStyleSheet(
        QStringLiteral("TSkLabel[skin=\"big\"] { font-family: 'DejaVu Sans'; font-size: 30px; }"));
    // The style sheet rule matches only once the label's skin is "big", so the caption is first
    // fitted with another font and has to be fitted again when the skin arrives.
    auto* label = new TSkLabel(&window);
    TSkControl::Of(label)->SetWidth(200);
    label->SetCutLength(true);
    const QString caption = QStringLiteral("one two three four");
    label->SetFullCaption(caption); // the caption key stands before the skin key
    TSkControl::Of(label)->SetSkinObject(QStringLiteral("big"));
    // Proves that the rule took effect. Otherwise the next check would compare two fits made with
    // the old font and pass without testing anything.
    ASSERT_EQ(label->font().pixelSize(), 30);
    EXPECT_EQ(label->text(), ExpectedFit(label->font(), caption, 200));
}

TEST(Label, SingleWordAndTooNarrow) {
    TSkLabel label;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    label.setFont(f);
    const QFontMetrics fm(f);
    label.SetCutLength(true);
    // Two pixels more than the dots need: enough for them, too little for a word beside them.
    TSkControl::Of(&label)->SetWidth(fm.horizontalAdvance(QStringLiteral("...")) + 2);
    label.SetFullCaption(QStringLiteral("Extraordinarily"));
    EXPECT_EQ(label.text(), QStringLiteral("..."));
    // Even "..." is too wide: the caption stays as it was.
    label.setText(QStringLiteral("before"));
    TSkControl::Of(&label)->SetWidth(3);
    EXPECT_EQ(label.text(), QStringLiteral("before"));
    // The new caption is remembered although it cannot be shown at this width; switching CutLength
    // off below brings it out.
    label.SetFullCaption(QStringLiteral("Extraordinarily long"));
    EXPECT_EQ(label.text(), QStringLiteral("before"));
    // Without CutLength the whole caption shows whatever the width.
    label.SetCutLength(false);
    EXPECT_EQ(label.text(), QStringLiteral("Extraordinarily long"));
}

TEST(Label, CaptionStartsAtTheTop) {
    // A tall or wrapping label shows its text from the top, whatever its text alignment.
    TSkLabel label;
    EXPECT_EQ(label.alignment(), Qt::AlignLeft | Qt::AlignTop);
    for (const char* a : {"left", "right", "center"}) {
        label.setAlignment(TextAlignToQt(ParseTextAlign(QString::fromLatin1(a))));
        EXPECT_EQ(label.alignment() & Qt::AlignVertical_Mask, Qt::AlignTop) << a;
    }
    // The loop ended with "center", so this shows that the horizontal part of the alignment still
    // gets through while the vertical part stays at the top.
    EXPECT_EQ(label.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(Label, UrlStyle) {
    TSkLabel label;
    QFont f = label.font();
    // Bold is set beforehand so that the check below can tell that the URL style removes it.
    f.setBold(true);
    label.setFont(f);
    label.SetUrlStyle(true);
    EXPECT_TRUE(label.font().underline());
    EXPECT_FALSE(label.font().bold());
    EXPECT_EQ(TSkControl::Of(&label)->FontColor(), QColor(Qt::blue));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    label.SetUrlStyle(false);
    EXPECT_FALSE(label.font().underline());
    EXPECT_EQ(TSkControl::Of(&label)->FontColor(),
              QApplication::palette(&label).color(QPalette::WindowText));
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

// With OnlyNumber on, letters, blanks and the minus sign are dropped while typing, so "1a 2-3x"
// leaves 123; Backspace still edits. With it off, the text is free, NumberValue() gives 0 even for
// "42", and SetNumberValue() leaves the text alone.
TEST(EditBox, DigitFilter) {
    TSkEditBox box;
    box.OnlyNumber = true;
    QTest::keyClicks(&box, QStringLiteral("1a 2-3x"));
    EXPECT_EQ(box.text(), QStringLiteral("123"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_EQ(box.NumberValue(), 12);

    TSkEditBox free;
    QTest::keyClicks(&free, QStringLiteral("4 b"));
    EXPECT_EQ(free.text(), QStringLiteral("4 b"));
    free.setText(QStringLiteral("42"));
    EXPECT_EQ(free.NumberValue(), 0); // OnlyNumber off
    free.SetNumberValue(7);
    EXPECT_EQ(free.text(), QStringLiteral("42"));
}

// A link makes one box's number the minimum of the next. The chain here is a to b to c, so a
// single new number in a has to travel through b to reach c.
TEST(EditBox, NumberValueAndMinimumLink) {
    TSkEditBox a, b, c, plain;
    for (TSkEditBox* e : {&a, &b, &c})
        e->OnlyNumber = true;
    // Eleven digits are more than a 32-bit int can hold, so the number reads as 0.
    a.setText(QStringLiteral("99999999999"));
    EXPECT_EQ(a.NumberValue(), 0); // does not convert
    a.SetMinLink(&plain);
    EXPECT_EQ(a.MinLink, nullptr); // only number boxes can be linked
    a.SetMinLink(&b);
    b.SetMinLink(&c);
    b.SetNumberValue(3);
    c.SetNumberValue(1);
    a.SetNumberValue(10);
    // b is raised to 10, which raises c along b's own link.
    EXPECT_EQ(b.Minimum, 10);
    EXPECT_EQ(b.NumberValue(), 10);
    EXPECT_EQ(c.NumberValue(), 10);
    // A number above the minimum stays.
    a.SetNumberValue(5);
    // Only b's minimum went down, from 10 to 5; a lower minimum does not pull the number down with
    // it.
    EXPECT_EQ(b.NumberValue(), 10);
    // The box's own check raises it to its minimum.
    b.setText(QStringLiteral("2"));
    // The minimum in force is 5, from a's latest number and not the earlier 10, so the typed 2
    // becomes 5.
    b.CheckMinimum();
    EXPECT_EQ(b.text(), QStringLiteral("5"));
}

// Each line is cut at its first semicolon, so "Minsk;mn;by" gives the caption Minsk and the value
// "mn;by". A line without a caption is left out, which is why four lines make three items.
TEST(ItemFiles, ComboBox) {
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("cities.txt"), "Moscow;msk\r\nKiev\r\n;x\r\nMinsk;mn;by\r\n");
    TSkComboBox box;
    // Connected before the file is loaded, so that a signal sent during filling would be counted.
    QSignalSpy changed(&box, &TSkComboBox::Changed);
    box.LoadItems(path);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Moscow"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Kiev"));
    EXPECT_EQ(box.Values, (QStringList{QStringLiteral("msk"), QString(), QStringLiteral("mn;by")}));
    EXPECT_EQ(changed.count(), 0); // filling is no change
    box.setCurrentIndex(0);
    EXPECT_EQ(box.SelectedValue(), QStringLiteral("msk"));
    box.setCurrentIndex(1);
    EXPECT_EQ(box.SelectedValue(), QString());
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.SelectedValue(), QString());
    // The result is the number of items after the call, not an index: an empty caption adds
    // nothing and gives 3, then Riga makes it 4.
    EXPECT_EQ(box.AddItem(QString(), QStringLiteral("v")), 3);
    EXPECT_EQ(box.AddItem(QStringLiteral("Riga"), QStringLiteral("rg")), 4);

    // An empty file changes nothing.
    box.LoadItems(WriteFile(dir, QStringLiteral("empty.txt"), QByteArray()));
    EXPECT_EQ(box.count(), 4);
    box.ClearItems();
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.Items.empty());
    EXPECT_EQ(box.SelectedValue(), QString());
}

// Here the separator is the three characters #;# and again only the first one cuts: "A#;#b#;#c"
// has the value "b#;#c". Unlike the combo box, the list keeps a line without a caption, so
// positions in the list match lines in the file.
TEST(ItemFiles, ListBox) {
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("list.txt"), "Item#;#go*1\r\nPlain\r\n\r\nA#;#b#;#c\r\n");
    TSkListBox list;
    list.LoadItems(path);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Item"));
    EXPECT_EQ(list.ItemValue(0), QStringLiteral("go*1"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Plain"));
    EXPECT_EQ(list.ItemValue(1), QString());
    EXPECT_EQ(list.item(2)->text(), QString()); // empty lines give empty items
    EXPECT_EQ(list.ItemValue(3), QStringLiteral("b#;#c"));
    // Index 4 is one past the last item; asking for it gives an empty string.
    EXPECT_EQ(list.ItemValue(4), QString());
    list.LoadItems(WriteFile(dir, QStringLiteral("empty.txt"), QByteArray()));
    EXPECT_EQ(list.count(), 4);
}

TEST(ComboBox, ReadOnlyKeysAndDetaching) {
    TSkComboBox box;
    box.FillItems({QStringLiteral("One;1"), QStringLiteral("Two;2")});
    box.SetReadOnly(true);
    EXPECT_FALSE(box.isEditable());
    QSignalSpy changed(&box, &TSkComboBox::Changed);
    // A plain QComboBox that is not editable would search for the letter and jump to "Two".
    QTest::keyClick(&box, Qt::Key_T);
    EXPECT_EQ(box.currentIndex(), 0); // typed characters are discarded
    EXPECT_FALSE(box.ChangeDetached());

    box.SetReadOnly(false);
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.ChangeDetached());
    box.setCurrentIndex(1); // a change by the program is no change event
    EXPECT_EQ(changed.count(), 0);
    // Stands in for a choice made by the user, which is what counts as a change, unlike
    // setCurrentIndex() above.
    emit box.activated(1);
    EXPECT_EQ(changed.count(), 1);
    // The typed character is a change; its release detaches the event for good.
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(box.ChangeDetached());
    // Once detached, neither typing nor choosing an item reports anything, so the count stays at
    // 2.
    QTest::keyClick(&box, Qt::Key_Y);
    emit box.activated(0);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ComboBox, WheelChangesNothing) {
    TSkComboBox box;
    box.FillItems({QStringLiteral("One;1"), QStringLiteral("Two;2"), QStringLiteral("Three;3")});
    // The middle item is chosen so that a step in either direction would show.
    box.setCurrentIndex(1);
    box.show();
    // An angle of -120 is one notch downwards, which would normally move a combo box on to
    // "Three". The event must also end up accepted, since Qt passes an ignored wheel event on to
    // the parent, which could then scroll.
    QWheelEvent wheel(QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &wheel);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_TRUE(wheel.isAccepted());
}

// The value is kept within the limits from every side: raising the minimum to 5 lifts 0 to 5,
// lowering the maximum to 50 pulls 1000000 down to 50, and typed or assigned numbers are clamped
// in the same way.
TEST(SpinEdit, Clamping) {
    TSkSpinEdit spin;
    int calls = 0;
    spin.OnValueChange = [&](TSkSpinEdit*) { ++calls; };
    EXPECT_EQ(spin.Value(), 0);
    spin.SetMinimum(5);
    EXPECT_EQ(spin.Value(), 5);
    EXPECT_GE(calls, 1);
    spin.show();
    // The selection makes the typed digits replace the 5 instead of joining it.
    spin.selectAll();
    QTest::keyClicks(&spin, QStringLiteral("2000000"));
    EXPECT_EQ(spin.Value(), 1000000);
    spin.SetMaximum(50);
    EXPECT_EQ(spin.Value(), 50);
    spin.SetValue(-3);
    EXPECT_EQ(spin.Value(), 5);
    spin.SetValue(20);
    EXPECT_EQ(spin.Value(), 20);
    EXPECT_EQ(spin.Text(), QStringLiteral("20"));
}

// Names are stored in lower case, and each call adds to the list instead of replacing it. An empty
// string counts as one empty name, so two names and one more call give three entries.
TEST(CheckBox, EnableList) {
    TSkCheckBox box;
    box.SetEnableList(QStringLiteral("Edit1;Btn"));
    EXPECT_EQ(box.EnableList, (QStringList{QStringLiteral("edit1"), QStringLiteral("btn")}));
    box.SetEnableList(QString());
    EXPECT_EQ(box.EnableList.size(), 3);
    EXPECT_EQ(box.EnableList.last(), QString());
    EXPECT_EQ(box.CheckedText(), QStringLiteral("0"));
    box.setChecked(true);
    EXPECT_EQ(box.CheckedText(), QStringLiteral("1"));
}

TEST(SpeedButton, ToggleDownAndHints) {
    QWidget parent;
    auto* a = new TSkSpeedButton(&parent);
    auto* b = new TSkSpeedButton(&parent);
    a->HintDown = QStringLiteral("down");
    a->HintUp = QStringLiteral("up");
    TSkControl::Of(a)->SetHint(QStringLiteral("plain"));
    // The button is up, so HintUp takes the place of the plain hint; each toggle below then picks
    // the hint for the new state.
    a->UpdateHint();
    EXPECT_EQ(TSkControl::Of(a)->Hint(), QStringLiteral("up"));
    a->ToggleDown();
    EXPECT_TRUE(a->Pressed);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->toolTip(), QStringLiteral("down"));
    a->ToggleDown();
    EXPECT_FALSE(a->Down());
    // One group: one button down at a time.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetDown(true);
    b->SetDown(true);
    // Pressing b released a, though nothing was called on a itself.
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->ToggleVisible();
    EXPECT_FALSE(TSkControl::Of(b)->Visible());
}

TEST(SpeedButton, LoadGlyph) {
    QTemporaryDir dir;
    // Width and height differ so that swapped sides or a default icon size would be noticed.
    QImage img(16, 12, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(dir.filePath(QStringLiteral("g.bmp")));
    TSkSpeedButton b;
    b.LoadGlyph(hostfs::fromNative(dir.filePath(QStringLiteral("g.bmp"))));
    EXPECT_FALSE(b.icon().isNull());
    EXPECT_EQ(b.iconSize(), QSize(16, 12));
    TSkSpeedButton missing;
    // A file that cannot be found leaves the button without an icon.
    missing.LoadGlyph(QStringLiteral("C:\\nowhere\\x.bmp"));
    EXPECT_TRUE(missing.icon().isNull());
}
