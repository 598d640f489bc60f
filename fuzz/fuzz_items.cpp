// Reads the input as an item file of a list box ("caption#;#value" lines) and of a combo
// box ("caption;value" lines) through the virtual file access. The records stay parallel
// to the visible items, and every item's value can be read back.

#include "fuzz/FuzzUiSupport.h"

#include "controls/skComboBox.h"
#include "controls/skListBox.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::initUi(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzsupport::writeScratch(QStringLiteral("items.txt"), data, size);

    TSkListBox list;
    list.AddItem(QStringLiteral("old"), QStringLiteral("old"));
    list.LoadItems(path); // replaces the old item, unless the file is empty
    if (size_t(list.count()) != list.Items.size())
        __builtin_trap();
    for (int i = 0; i < list.count(); ++i) {
        list.SetItemIndex(i);
        if (list.ItemValue(list.ItemIndex()) != list.Items[size_t(i)].Value)
            __builtin_trap();
    }
    list.ItemValue(list.count());

    TSkComboBox combo;
    combo.LoadItems(path);
    if (size_t(combo.count()) != combo.Items.size() ||
        combo.Values.size() != qsizetype(combo.Items.size()))
        __builtin_trap();
    for (int i = 0; i < combo.count(); ++i) {
        combo.setCurrentIndex(i);
        combo.SelectedValue();
    }
    combo.SetReadOnly(size % 2 == 0);
    return 0;
}
