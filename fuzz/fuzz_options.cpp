// Reads the input as the tutor's options file through the virtual file access and takes
// every option and the test plan from it; every name the file gives is looked up.

#include "fuzz/FuzzSupport.h"

#include "tutor/uArrayInt.h"
#include "tutor/uKeepData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzsupport::writeScratch(QStringLiteral("options.txt"), data, size);
    TKeepData keep;
    keep.Load(path);
    TArrayInt plan;
    ReadTutorOptions(keep, plan);
    for (int i = 0; i < plan.Count(); ++i)
        if (plan.GetName(i).size() > 255)
            __builtin_trap();
    for (const QString& line : keep.GetLines()) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        keep.Value(line.left(eq));
        keep.IntValue(line.left(eq));
    }
    return 0;
}
