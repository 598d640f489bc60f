/*
 * Holds one replaceable maker in a function-local static; installing swaps it, and a build request
 * calls whichever is there at that moment.
 */
#include "print/uPrintDescription.h"

#include "controls/skForm.h"

namespace {
// Created on first call, so a maker can be installed even during static initialisation.
TPrintDescriptionMaker& Maker() {
    static TPrintDescriptionMaker maker;
    return maker;
}
} // namespace

TPrintDescriptionMaker SetPrintDescriptionMaker(TPrintDescriptionMaker maker) {
    return std::exchange(Maker(), std::move(maker));
}

std::unique_ptr<IPrintDescription> MakePrintDescription(TSkForm& window, const QString& file,
                                                        const TPrintCommands& commands) {
    if (!Maker())
        return nullptr;
    return Maker()(window, file, commands);
}
