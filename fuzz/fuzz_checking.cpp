// Judges a given answer against a right answer: the input is "right\ngiven\nseparator".
// An empty answer is never right; blanks around the answer change nothing; whenever some
// answer is right, the learner's answer made from the right one is right too. The marks
// are taken from the input's sizes.

#include "fuzz/FuzzSupport.h"

#include "tutor/uChecking.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        coursetext::Decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString right = text.section(QLatin1Char('\n'), 0, 0);
    const QString given = text.section(QLatin1Char('\n'), 1, 1);
    const QString sep = text.section(QLatin1Char('\n'), 2, 2);

    const bool ok = CheckAnswer(right, given, sep);
    if (CheckAnswer(right, QString(), sep) || CheckAnswer(right, QStringLiteral("  "), sep))
        __builtin_trap();
    if (CheckAnswer(right, QStringLiteral(" ") + given + QStringLiteral("\t "), sep) != ok)
        __builtin_trap();
    if (ok && !CheckAnswer(right, LearnerAnswer(right, sep), sep))
        __builtin_trap();

    const int n = size ? data[0] : 0, q = size > 1 ? data[1] : 0;
    const QString a = MarkFor(n, q), b = MarkFor(q, n);
    TestMark(a, b, n, q);
    TestMark(given, sep, n, q);
    return 0;
}
