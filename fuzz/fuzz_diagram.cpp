// Reads the input as a bar diagram's data file ("caption=value" a line) as the diagram reads
// it and lays out every bar's strip at a size taken from the input: no more bars than the
// limit, every value finite and within the largest, the strip's rectangles whole numbers
// the platform can hold, and each value written back as a finite number.

#include "fuzz/FuzzSupport.h"

#include "controls/uDiagramData.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = TextToLines(
        coursetext::Decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))));
    const RDiagramData d = ReadDiagramLines(lines);
    if (d.Bars.size() > size_t(kMaxDiagramBars) ||
        qsizetype(d.Bars.size()) + d.Dropped != lines.size())
        __builtin_trap();
    if (!std::isfinite(d.MaxValue) || d.MaxValue < 0)
        __builtin_trap();
    // Sizes as the diagram's keys give them, clamped as the engine reads them.
    const int width = size > 1 ? (data[0] << 8 | data[1]) % 16385 : 300;
    const int height = size > 2 ? data[2] : 20;
    const int margin = size > 3 ? data[3] % 64 : 2;
    const int strip = size > 4 ? data[4] % 16 : 1;
    for (const RDiagramBar& bar : d.Bars) {
        if (!std::isfinite(bar.Value) || bar.Value > d.MaxValue)
            __builtin_trap();
        const RPoloskaLayout l = PoloskaLayout(width, height, margin, strip, d.MaxValue, bar.Value);
        l.Bar.ToRect();
        l.Text.ToRect();
        l.Strip.ToRect();
        if (!std::isfinite(DiagramValue(DiagramValueText(bar.Value))))
            __builtin_trap();
    }
    return 0;
}
