#include "print/uPrintDescription.h"

#include "controls/skForm.h"

namespace {
TPrintDescriptionMaker& Maker() {
    static TPrintDescriptionMaker maker;
    return maker;
}
} // namespace

TPrintDescriptionMaker SetPrintDescriptionMaker(TPrintDescriptionMaker maker) {
    return std::exchange(Maker(), std::move(maker));
}

std::unique_ptr<IPrintDescription> MakePrintDescription(TSkForm& window, const QString& file,
                                                        TPrintActionHandler onAction) {
    if (!Maker())
        return nullptr;
    return Maker()(window, file, std::move(onAction));
}
