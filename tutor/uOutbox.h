#pragma once
// The outbox: statements waiting for the school's record store, kept in a folder of the
// user's data folder that every player of the account shares.
//
//   outbox.jsonl    line 1, the header {"courseplayer-outbox":1,"generation":G}; then one
//                   statement per line, its id, a tab and its compact JSON, oldest first.
//                   Only appended to, under the lock, and synced before Append returns.
//   outbox.state    lines {"generation":G,"offset":B,"sent":N,"told":K}, the last whole
//                   one holding: the first B bytes of the queue of generation G are done
//                   with (sent or set aside); N statements were sent ever, K rejected
//                   batches told to the learner. Appended after each batch (not synced:
//                   an acknowledgement lost to a power cut only sends a batch again, with
//                   the same ids); written anew, synced, when the queue is.
//   rejected.jsonl  one line per batch the store refused: {"time","status","answer",
//                   "statements":[...]}, appended.
//   outbox.lock     held for every read or write of these files.
//   sending.lock    held by the one player that has a batch on its way.
//
// Batches are always the oldest statements and only the player holding sending.lock
// sends, so what is done with is a prefix of the queue, and acknowledging a batch is one
// small write of the state. Once more than half the queue (or all of it) is done with,
// Compact writes the rest as a queue of a new generation; a state of another generation than
// the queue's counts nothing done, which is true of a queue just written anew.
// Statements are the one thing synced on their way in: a journal row is acknowledged
// only once its statements are on disk. Killed at
// any point, a player leaves every statement it had not seen acknowledged in the queue,
// and it goes again with the same id. A line cut short by a killed append (it was never
// acknowledged) is passed over.

#include <QByteArray>
#include <QJsonArray>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TOutbox {
public:
    explicit TOutbox(const QString& nativeFolder);
    // The account's outbox: the application-data folder, "courseplayer", "lrs".
    static QString DefaultFolder();
    const QString& Folder() const { return FolderPath; }
    QString QueueFile() const;
    QString RejectedFile() const;

    struct TStatus {
        qint64 Sent = 0;     // acknowledged by the store, ever
        qint64 Waiting = 0;  // in the queue
        qint64 Rejected = 0; // statements set aside
        qint64 RejectedBatches = 0;
        qint64 Told = 0; // rejected batches the learner has been told of
    };

    // Appends the statements (synced). "" or the reason.
    QString Append(const QJsonArray& statements);

    // The oldest statements, at most `max`, as JSON texts with their ids; where the batch
    // starts and ends in the queue.
    struct TBatch {
        QString Generation;
        qint64 Start = 0, End = 0;
        std::vector<QByteArray> Statements;
        QStringList Ids;
        bool Empty() const { return End <= Start; }
        // The statements as one JSON array.
        QByteArray Body() const;
    };
    TBatch Peek(int max, QString* error = nullptr) const;
    // The batch was stored: its statements leave the queue and count as sent.
    QString Acknowledge(const TBatch& batch);
    // The store refused the batch: it goes to the rejected file with the store's answer.
    QString Reject(const TBatch& batch, int status, const QByteArray& answer);
    // Once more than half the queue (or all of it) is done with, writes the rest as the
    // queue of a new generation (synced: it costs a few disk syncs, so the sender does it
    // off the window's thread when it has nothing to send).
    QString Compact();
    // Records that the learner has been told of every rejected batch so far.
    QString MarkTold();
    TStatus Status() const;

    // Holds the sending lock while it lives.
    class TSending {
    public:
        TSending(const QString& lockFile, int staleMs);
        bool Held() const { return Ok; }

    private:
        QLockFile Lock;
        bool Ok = false;
    };
    // Null when another player is sending. `staleMs`: longer than any one send may take.
    std::unique_ptr<TSending> TrySending(int staleMs = 10 * 60 * 1000) const;

private:
    struct TState {
        QString Generation;
        qint64 Offset = 0, Sent = 0, Told = 0;
    };
    TState ReadState() const;
    // Appends the state (synced and written anew when `sync`, or when the file is long).
    QString WriteState(const TState& s, bool sync = false) const;
    // The queue's generation and where its statements start; false when there is none.
    bool ReadHeader(QString& generation, qint64& bodyStart) const;
    QString Advance(const TBatch& batch, bool sent);
    QString StateFile() const;
    QString FolderPath;
};
