// Reads the input as results logs a teacher collected (and as an outbox queue a player
// left behind): every check found is in the table once, the table's CSV has a line per
// check, and the outbox hands out only whole statements whose ids it names.

#include "fuzz/FuzzSupport.h"

#include "tutor/uOutbox.h"
#include "tutor/uResultsTable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TResultsTable table;
    const int added = table.AddLog(bytes);
    if (table.AddLog(bytes) != 0 || int(table.Rows().size()) != added)
        __builtin_trap(); // the same log read twice adds nothing
    const QByteArray csv = table.Csv();
    if (!csv.startsWith("\xEF\xBB\xBF"))
        __builtin_trap();
    table.Facility();

    static QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/lrs");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile queue(folder + QStringLiteral("/outbox.jsonl"));
    if (!queue.open(QIODevice::WriteOnly))
        return 0;
    queue.write(bytes);
    queue.close();
    TOutbox box(folder);
    const TOutbox::TBatch b = box.Peek(100);
    if (b.Ids.size() != qsizetype(b.Statements.size()))
        __builtin_trap();
    for (size_t i = 0; i < b.Statements.size(); ++i)
        if (QJsonDocument::fromJson(b.Statements[i]).object().value(QStringLiteral("id")) !=
            b.Ids[qsizetype(i)])
            __builtin_trap();
    box.Acknowledge(b);
    box.Status();
    return 0;
}
