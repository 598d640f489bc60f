#include "tutor/uOutbox.h"

#include "tutor/uStatements.h"
#include "util/uDurableFile.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"
#include "util/uRandomClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kLockWaitMs = 10000;
const QString kHeaderKey = QStringLiteral("courseplayer-outbox");
constexpr qsizetype kIdLength = 36;
// The state file is written anew, one line, once it holds more than this.
constexpr qint64 kStateLimit = 64 * 1024;

// Holds outbox.lock for one read or write of the files.
class TFileLock {
public:
    explicit TFileLock(const QString& folder) : Lock(folder + QStringLiteral("/outbox.lock")) {
        Ok = QDir().mkpath(folder) &&
             durable::TryLock(Lock, folder + QStringLiteral("/outbox.lock"), kLockWaitMs);
    }
    bool Ok = false;
    QString Why() const {
        return Lock.error() == QLockFile::LockFailedError
                   ? QStringLiteral("очередь занята другой программой")
                   : QStringLiteral("не удалось создать файл блокировки очереди");
    }

private:
    QLockFile Lock;
};

QByteArray CompactJson(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray Header(const QString& generation) {
    return CompactJson(QJsonObject{{kHeaderKey, 1}, {QStringLiteral("generation"), generation}}) +
           '\n';
}

// A queue line's statement, or an empty text when the line is not whole.
QByteArray LineStatement(const QByteArray& line, QString& id) {
    if (line.size() < kIdLength + 3 || line.at(kIdLength) != '\t')
        return {};
    const QByteArray json = line.mid(kIdLength + 1);
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !d.isObject())
        return {};
    id = QString::fromLatin1(line.left(kIdLength));
    if (d.object().value(QStringLiteral("id")).toString() != id)
        return {};
    return json;
}

} // namespace

QByteArray TOutbox::TBatch::Body() const {
    QByteArray body = "[";
    for (size_t i = 0; i < Statements.size(); ++i) {
        if (i)
            body += ',';
        body += Statements[i];
    }
    body += ']';
    return body;
}

TOutbox::TOutbox(const QString& nativeFolder) : FolderPath(nativeFolder) {}

QString TOutbox::DefaultFolder() {
    QString base = hostfs::toNative(SpecialFolder(CSIDL_APPDATA));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/courseplayer/lrs");
}

QString TOutbox::QueueFile() const {
    return FolderPath + QStringLiteral("/outbox.jsonl");
}

QString TOutbox::RejectedFile() const {
    return FolderPath + QStringLiteral("/rejected.jsonl");
}

QString TOutbox::StateFile() const {
    return FolderPath + QStringLiteral("/outbox.state");
}

TOutbox::TState TOutbox::ReadState() const {
    TState s;
    QFile f(StateFile());
    if (!f.open(QIODevice::ReadOnly))
        return s;
    // The last whole line is the state; a line cut short by a killed writer is passed over.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QJsonObject o = QJsonDocument::fromJson(*it).object();
        if (!o.contains(QStringLiteral("generation")))
            continue;
        s.Generation = o.value(QStringLiteral("generation")).toString();
        s.Offset = qint64(o.value(QStringLiteral("offset")).toDouble());
        s.Sent = qint64(o.value(QStringLiteral("sent")).toDouble());
        s.Told = qint64(o.value(QStringLiteral("told")).toDouble());
        break;
    }
    return s;
}

QString TOutbox::WriteState(const TState& s, bool sync) const {
    const QByteArray line = CompactJson(QJsonObject{{QStringLiteral("generation"), s.Generation},
                                                    {QStringLiteral("offset"), double(s.Offset)},
                                                    {QStringLiteral("sent"), double(s.Sent)},
                                                    {QStringLiteral("told"), double(s.Told)}}) +
                            '\n';
    if (sync || QFileInfo(StateFile()).size() > kStateLimit)
        return durable::ReplaceFile(StateFile(), line);
    // A killed player's write is in the system's hands already. Lost to a power cut, the
    // batch goes again with the same ids, and the store keeps it once.
    QFile f(StateFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || !durable::WriteAll(f, line))
        return f.errorString();
    return {};
}

bool TOutbox::ReadHeader(QString& generation, qint64& bodyStart) const {
    QFile f(QueueFile());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readLine(4096);
    if (!line.endsWith('\n'))
        return false;
    generation =
        QJsonDocument::fromJson(line).object().value(QStringLiteral("generation")).toString();
    bodyStart = line.size();
    return !generation.isEmpty();
}

QString TOutbox::Append(const QJsonArray& statements) {
    TFileLock lock(FolderPath);
    if (!lock.Ok)
        return lock.Why();
    QString generation;
    qint64 bodyStart = 0;
    if (!ReadHeader(generation, bodyStart)) {
        // No queue yet (or one whose header was never whole, so nothing in it was
        // acknowledged): a new generation, written whole before anything is appended.
        if (const QString why = durable::ReplaceFile(QueueFile(), Header(NewUuid()));
            !why.isEmpty())
            return why;
    }
    QByteArray bytes;
    for (const QJsonValue& v : statements) {
        const QJsonObject o = v.toObject();
        const QByteArray id = o.value(QStringLiteral("id")).toString().toLatin1();
        if (id.size() != kIdLength)
            continue;
        bytes += id + '\t' + CompactJson(o) + '\n';
    }
    return durable::AppendLines(QueueFile(), bytes);
}

TOutbox::TBatch TOutbox::Peek(int max, QString* error) const {
    TBatch b;
    TFileLock lock(FolderPath);
    if (!lock.Ok) {
        if (error)
            *error = lock.Why();
        return b;
    }
    qint64 bodyStart = 0;
    if (!ReadHeader(b.Generation, bodyStart))
        return b;
    const TState s = ReadState();
    b.Start = s.Generation == b.Generation ? qMax(s.Offset, bodyStart) : bodyStart;
    b.End = b.Start;
    QFile f(QueueFile());
    if (!f.open(QIODevice::ReadOnly) || !f.seek(b.Start)) {
        if (error)
            *error = f.errorString();
        return b;
    }
    while (int(b.Statements.size()) < max && !f.atEnd()) {
        const QByteArray line = f.readLine();
        if (!line.endsWith('\n'))
            break; // an append under way elsewhere, or cut short: not whole yet
        b.End += line.size();
        QString id;
        const QByteArray json = LineStatement(line.chopped(1), id);
        if (json.isEmpty()) {
            qCWarning(lcTutor) << "outbox: a line that is no whole statement is passed over";
            continue;
        }
        b.Statements.push_back(json);
        b.Ids << id;
    }
    return b;
}

QString TOutbox::Advance(const TBatch& batch, bool sent) {
    TState s = ReadState();
    QString generation;
    qint64 bodyStart = 0;
    if (!ReadHeader(generation, bodyStart) || generation != batch.Generation)
        return {}; // written anew meanwhile: what the batch held is done with already
    const qint64 done = s.Generation == generation ? qMax(s.Offset, bodyStart) : bodyStart;
    if (batch.End <= done)
        return {};
    s.Generation = generation;
    s.Offset = batch.End;
    if (sent)
        s.Sent += batch.Ids.size();
    return WriteState(s);
}

QString TOutbox::Compact() {
    TFileLock lock(FolderPath);
    if (!lock.Ok)
        return lock.Why();
    TState s = ReadState();
    QString generation;
    qint64 bodyStart = 0;
    if (!ReadHeader(generation, bodyStart) || s.Generation != generation)
        return {};
    // Keep the queue from growing without end: once more than half of it is done with,
    // the rest becomes the queue of a new generation.
    const qint64 size = QFileInfo(QueueFile()).size();
    const qint64 done = s.Offset - bodyStart;
    if (done <= 0 || (done < size - s.Offset && s.Offset < size))
        return {};
    QFile f(QueueFile());
    if (!f.open(QIODevice::ReadOnly) || !f.seek(s.Offset))
        return f.errorString();
    const QByteArray rest = f.readAll();
    f.close();
    const QString next = NewUuid();
    if (const QString why = durable::ReplaceFile(QueueFile(), Header(next) + rest); !why.isEmpty())
        return why;
    // Killed here, the old state names the old generation, which counts nothing done.
    s.Generation = next;
    s.Offset = 0;
    return WriteState(s, true);
}

QString TOutbox::Acknowledge(const TBatch& batch) {
    TFileLock lock(FolderPath);
    if (!lock.Ok)
        return lock.Why();
    return Advance(batch, true);
}

QString TOutbox::Reject(const TBatch& batch, int status, const QByteArray& answer) {
    TFileLock lock(FolderPath);
    if (!lock.Ok)
        return lock.Why();
    QJsonArray rejected;
    for (const QByteArray& json : batch.Statements)
        rejected.append(QJsonDocument::fromJson(json).object());
    QByteArray record = CompactJson(
        QJsonObject{{QStringLiteral("time"), sources::clock().Now().toString(Qt::ISODateWithMs)},
                    {QStringLiteral("status"), status},
                    {QStringLiteral("answer"), QString::fromUtf8(answer.left(64 * 1024))},
                    {QStringLiteral("statements"), rejected}});
    record += '\n';
    // Set aside first: killed between the two, the batch is set aside twice, never lost.
    if (const QString why = durable::AppendLines(RejectedFile(), record); !why.isEmpty())
        return why;
    return Advance(batch, false);
}

QString TOutbox::MarkTold() {
    TFileLock lock(FolderPath);
    if (!lock.Ok)
        return lock.Why();
    TState s = ReadState();
    const qint64 batches = Status().RejectedBatches;
    if (s.Told == batches)
        return {};
    s.Told = batches;
    return WriteState(s, true);
}

TOutbox::TStatus TOutbox::Status() const {
    TStatus st;
    const TState s = ReadState();
    st.Sent = s.Sent;
    st.Told = s.Told;
    QString generation;
    qint64 bodyStart = 0;
    if (ReadHeader(generation, bodyStart)) {
        QFile f(QueueFile());
        if (f.open(QIODevice::ReadOnly) &&
            f.seek(s.Generation == generation ? qMax(s.Offset, bodyStart) : bodyStart))
            st.Waiting = f.readAll().count('\n');
    }
    QFile r(RejectedFile());
    if (r.open(QIODevice::ReadOnly)) {
        while (!r.atEnd()) {
            const QJsonObject o = QJsonDocument::fromJson(r.readLine()).object();
            if (o.isEmpty())
                continue;
            ++st.RejectedBatches;
            st.Rejected += o.value(QStringLiteral("statements")).toArray().size();
        }
    }
    return st;
}

TOutbox::TSending::TSending(const QString& lockFile, int staleMs) : Lock(lockFile) {
    // A killed player's lock names a process that is gone, and QLockFile takes it over at
    // once; one killed while it made the file leaves it empty. A live sender's lock never
    // goes stale by its age.
    durable::RemoveEmptyLock(lockFile);
    Lock.setStaleLockTime(staleMs);
    Ok = Lock.tryLock(0);
}

std::unique_ptr<TOutbox::TSending> TOutbox::TrySending(int staleMs) const {
    QDir().mkpath(FolderPath);
    auto s = std::make_unique<TSending>(FolderPath + QStringLiteral("/sending.lock"), staleMs);
    if (!s->Held())
        return nullptr;
    return s;
}
