// Builds the input as a window's description file: the engine makes every section's control
// under a shown window of the offscreen platform, applies its keys and paints it. The
// program folder holds the sample course, so the item files, skins and pictures the sample
// descriptions (the seeds) name are read as they are in the player.
//
// Left out, and the input refused: sections of the kinds shown by the web engine (html,
// htmlgrid, list_img, flash), which cannot run under the fuzzer's sanitizers in one
// process, and of media, whose player starts the media back-end's threads. Absurd sizes
// and positions are taken: the
// engine clamps them as it reads them, and every report is a silent dialog here.

#include "fuzz/FuzzUiSupport.h"

#include "archive/uIniFiles.h"
#include "controls/skForm.h"
#include "engine/skGlobal.h"
#include "engine/skUseStract.h"
#include "util/uCodePage.h"
#include "util/uErrors.h"
#include "util/uTextEncoding.h"

#include <QRegularExpression>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

bool leftOut(const uint8_t* data, size_t size) {
    const QString text =
        coursetext::Decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const TMemIniFile ini(text.split(lineBreak));
    for (const QString& s : ini.Sections()) {
        const TKind kind = KindOfType(ini.ReadString(s, QStringLiteral("type"), {}));
        if (kind == TKind::Html || kind == TKind::HtmlGrid || kind == TKind::ListImg ||
            kind == TKind::Flash || kind == TKind::Media)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::initUi(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (leftOut(data, size))
        return -1; // not added to the corpus
    const QString path = fuzzsupport::writeScratch(QStringLiteral("struct_fuzz.txt"), data, size);
    {
        TSkForm form;
        fuzzsupport::showWindow(form, path);
        TSkStract engine(&form, path);
        engine.Build();
        QApplication::processEvents();
        form.grab();
        for (QObject* c : engine.Registry().Controls())
            if (engine.Registry().FindControl(c->objectName()) == nullptr)
                __builtin_trap(); // every control made can be found by its name
    }
    QApplication::processEvents();
    return 0;
}
