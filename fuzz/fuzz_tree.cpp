// Reads the input as a tree file (the content of both tree kinds): every node's parent comes
// before it one level up, levels stay within the limit, a file that is not text gives no
// nodes, the one message is given exactly for a damaged file, and the bytes give the same
// nodes as their lines.

#include "fuzz/FuzzSupport.h"

#include "controls/skTreeFile.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const treefile::TTreeFile file = treefile::ParseBytes(bytes);
    // Zero bytes make it no text, except in UTF-16, where a zero character does.
    const coursetext::RTextEncoding enc = coursetext::Detect(bytes);
    const bool zero = enc.MarkLength == 2 ? coursetext::Decode(bytes, enc).contains(QChar(0))
                                          : bytes.contains('\0');
    if (file.NotText != zero)
        __builtin_trap();
    if (file.NotText && !file.Nodes.empty())
        __builtin_trap();
    for (size_t i = 0; i < file.Nodes.size(); ++i) {
        const treefile::TNode& n = file.Nodes[i];
        if (n.Parent >= int(i) || n.Parent < -1)
            __builtin_trap();
        if ((n.Parent < 0) != (n.Level == 0))
            __builtin_trap();
        if (n.Parent >= 0 && n.Level != file.Nodes[size_t(n.Parent)].Level + 1)
            __builtin_trap();
        if (n.Level > treefile::MaxDepth || n.Caption.contains(QLatin1Char(';')))
            __builtin_trap();
    }
    if (treefile::Problem(file, QStringLiteral("toc.txt")).isEmpty() == file.Damaged())
        __builtin_trap();
    if (!file.NotText) {
        const treefile::TTreeFile again =
            treefile::ParseLines(TextToLines(coursetext::Decode(bytes)));
        if (again.Nodes.size() != file.Nodes.size() || again.SkippedLines != file.SkippedLines)
            __builtin_trap();
        for (size_t i = 0; i < file.Nodes.size(); ++i)
            if (again.Nodes[i].Caption != file.Nodes[i].Caption ||
                again.Nodes[i].Link != file.Nodes[i].Link)
                __builtin_trap();
    }
    return 0;
}
