// Mounts the input as interface.dat, looks up every name it holds and extracts every
// entry. Nothing may crash, hang or read outside the file.

#include "fuzz/FuzzSupport.h"

#include "archive/gPackArchive.h"
#include "archive/uPackFormat.h"
#include "util/uCodePage.h"

#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {
QString g_native;
QString g_win;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    g_native = fuzzsupport::scratchFolder() + QStringLiteral("/interface.dat");
    g_win = hostfs::fromNative(g_native);
    // Warm up the lazily built tables and caches so they do not count as leaks.
    QFile f(g_native);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QByteArray("BMA\0\0\0\0\x14\0\0\0\0\0\0\0hello\x05"
                       "a.txt\x05\0\0\0\x0f\0\0\0\x01",
                       34));
    f.close();
    MountArchive(g_win);
    FindPackEntry(QStringLiteral("A.TXT"));
    FindPackEntry(QStringLiteral("Урок"));
    CloseArchive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile f(g_native);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (MountArchive(g_win)) {
        const std::vector<TData>& dir = PackDirectory();
        size_t total = 0;
        for (size_t i = 0; i < dir.size() && i < 4096; ++i) {
            const QByteArray& name = dir[i].Name;
            const QString request = cp1251::decode(name);
            const int found = FindPackEntry(request);
            // A stored name that a request can spell and that is already lower case must be
            // found, and the record found is the last of that name.
            if (cp1251::encode(request) == name && cp1251::lower(name) == name &&
                (found < int(i) || dir[size_t(found)].Name != name))
                __builtin_trap();
            QByteArray out;
            ExtractPackEntry(int(i), out);
            if (out.size() != 0 && out.size() != qsizetype(dir[i].Size))
                __builtin_trap();
            total += size_t(out.size());
        }
        (void)total;
    }
    CloseArchive();
    // The directory parser on the raw bytes as well, with no file in between.
    std::vector<TData> records;
    packfmt::ParseRecords(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)),
                          records);
    return 0;
}
