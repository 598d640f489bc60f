// Reads the input as a skin file of the sample course's skin folder (so its urls can name
// the pictures there) through the skin loader, a theme link and a window's theme, and
// paints a window with a control of each common kind in it. A sheet the loader accepts is
// one a link of the same file gives back.

#include "fuzz/FuzzUiSupport.h"

#include "controls/skSkin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::initUi(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QDir().mkpath(fuzzsupport::scratchFolder() + QStringLiteral("/skins"));
    const QString path = fuzzsupport::writeScratch(QStringLiteral("skins/fuzz.skn"), data, size);
    QString sheet;
    const bool ok = LoadSkinSheet(path, sheet);
    if (!ok && !sheet.isEmpty())
        __builtin_trap();

    QWidget window;
    window.resize(160, 120);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{
             new QPushButton(QStringLiteral("b")), new QLabel(QStringLiteral("l")),
             new QLineEdit(QStringLiteral("e")), new QCheckBox(QStringLiteral("c")), new QComboBox,
             new QListWidget, new QFrame}) {
        w->setProperty("skin", QStringLiteral("Panel1"));
        layout->addWidget(w);
    }
    TSkSkin loader(&window);
    loader.AddSkin(path);
    if (TTeThemeLink* link = loader.FindThemeLink(path)) {
        if (link->Loaded() != ok || link->StyleSheet() != sheet)
            __builtin_trap();
    }
    TTeThemeEngine theme(&window);
    theme.SetThemeFile(path);
    theme.ApplyTo(&window);
    return 0;
}
