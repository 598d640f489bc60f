/*
 * Drains the outbox into the record store one batch at a time, as a loop driven by a single-shot
 * timer and the end of each POST. SendNext takes the sending lock, peeks a batch and posts it;
 * Finished settles that batch, drops the lock and arms the timer for the next round. Batch and
 * SendingLock carry the state between the two. An empty queue ends the loop until Start or Kick
 * arms the timer again.
 */
#include "tutor/uLrsSender.h"

#include "util/uLogging.h"

#include <QThreadPool>

TLrsSender::TLrsSender(const TLrsConfig& config, const QString& outboxFolder, QObject* parent)
    : QObject(parent), Config(config), Box(outboxFolder), Http(new THttpPost(this)) {
    connect(Http, &THttpPost::Finished, this, &TLrsSender::Finished);
    Retry.setSingleShot(true);
    connect(&Retry, &QTimer::timeout, this, &TLrsSender::SendNext);
    if (Config.Endpoint.scheme() == u"http")
        qCWarning(lcTutor) << "record store: the endpoint is plain http; its credentials go "
                              "unencrypted";
}

TLrsSender::~TLrsSender() = default;

void TLrsSender::SetRetryDelays(int minMs, int maxMs) {
    // The minimum is at least 1 because Failed doubles it by shifting, and zero would stay zero
    // and retry without a pause.
    RetryMinMs = qMax(1, minMs);
    RetryMaxMs = qMax(RetryMinMs, maxMs);
}

void TLrsSender::Start() {
    Retry.start(0);
}

void TLrsSender::Kick() {
    // With no failures counted, a wait for another player is cut short here; a back-off after a
    // failure is not. During a request nothing needs doing, as Finished arms the timer itself.
    if (!Http->Busy() && !RetryWaiting())
        Retry.start(0);
}

void TLrsSender::SendNext() {
    if (Http->Busy())
        return;
    // One player of the account sends at a time, so batches never overlap.
    SendingLock = Box.TrySending((Config.TimeoutSeconds + 60) * 1000);
    // Another player sending is no failure: Failures and Problem stay as they are. The stale time
    // above outlasts the request by a minute, 90000 ms for a 30 second timeout.
    if (!SendingLock) {
        Retry.start(BusyDelayMs);
        return;
    }
    QString error;
    Batch = Box.Peek(kBatch, &error);
    if (!error.isEmpty()) {
        SendingLock.reset();
        Failed(QStringLiteral("очередь: ") + error);
        return;
    }
    // Empty() compares offsets, not statements: a batch of unusable lines alone has moved End and
    // is handled further down.
    if (Batch.Empty()) {
        SendingLock.reset();
        // The flag is cleared as it is read, so a drained queue is compacted once. The task owns a
        // copy of the folder path and opens its own TOutbox, so it does not depend on this object
        // still being alive.
        if (std::exchange(Acknowledged, false)) {
            // The queue written anew costs disk syncs: never on the window's thread.
            QThreadPool::globalInstance()->start([folder = Box.Folder()] {
                if (const QString why = TOutbox(folder).Compact(); !why.isEmpty())
                    qCWarning(lcTutor) << "outbox: not compacted:" << why;
            });
        }
        emit StatusChanged();
        emit Idle();
        return;
    }
    if (Batch.Statements.empty()) { // only lines cut short: passed over
        Box.Acknowledge(Batch);
        SendingLock.reset();
        Retry.start(0);
        return;
    }
    Http->Post(Config.StatementsUrl(),
               {{"Content-Type", "application/json"},
                {"X-Experience-API-Version", "1.0.3"},
                {"Authorization", Config.Authorization()}},
               Batch.Body(), Config.TimeoutSeconds * 1000);
}

void TLrsSender::Finished(int status, const QByteArray& answer, const QString& error) {
    if (status == 0) {
        SendingLock.reset();
        Failed(QStringLiteral("нет связи с хранилищем: ") + error);
        return;
    }
    if ((status >= 200 && status < 300) || status == 409) {
        // The queue is updated before the lock is dropped; the other way round, another player
        // could peek the same batch and send it again.
        const QString why = Box.Acknowledge(Batch);
        SendingLock.reset();
        if (!why.isEmpty()) {
            Failed(QStringLiteral("очередь: ") + why);
            return;
        }
        Failures = 0;
        Problem.clear();
        Acknowledged = true;
        emit StatusChanged();
        Retry.start(0);
        return;
    }
    // 409 has been dealt with above. Setting the batch aside moves the queue past it, so the
    // statements behind it can go.
    if (status >= 400 && status < 500) {
        const QString why = Box.Reject(Batch, status, answer);
        SendingLock.reset();
        if (!why.isEmpty()) {
            Failed(QStringLiteral("очередь: ") + why);
            return;
        }
        qCWarning(lcTutor) << "record store refused a batch of" << Batch.Ids.size()
                           << "statements:" << status;
        Box.MarkTold();
        emit StatusChanged();
        emit Rejected(QStringLiteral("Школьное хранилище результатов не приняло %1 записей "
                                     "(ответ %2). Они сохранены в файле\r\n%3\r\nСообщите об "
                                     "этом учителю.")
                          .arg(Batch.Ids.size())
                          .arg(status)
                          .arg(Box.RejectedFile()));
        Retry.start(0);
        return;
    }
    SendingLock.reset();
    Failed(status >= 300 && status < 400
               ? QStringLiteral("хранилище переадресует запрос (%1); адрес в lrs.ini нужно "
                                "исправить")
                     .arg(status)
               : QStringLiteral("хранилище ответило %1").arg(status));
}

void TLrsSender::Failed(const QString& why) {
    Problem = why;
    qCInfo(lcTutor) << "record store:" << why;
    // With the default limits the waits are 5, 10, 20 and so on up to 320 seconds, then 600,
    // because the eighth would be 640. The 64-bit shift of at most 20 places cannot overflow.
    // Failures is raised afterwards, so the first wait is the minimum itself.
    const int delay = int(qMin<qint64>(qint64(RetryMinMs) << qMin(Failures, 20), RetryMaxMs));
    ++Failures;
    emit StatusChanged();
    Retry.start(delay);
}
