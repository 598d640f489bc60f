#pragma once
// Sends the outbox to the school's record store in the background, with Qt Network on
// the thread it lives on (the window's): nothing here waits, every step runs from a
// socket's signal or a timer (see uHttpPost.h for why not the network access manager).
//
// The oldest statements go first, in batches of kBatch, as one POST to
// <endpoint>statements (xAPI 1.0.3, HTTP Basic). The store's answer decides:
//   2xx, 409   the batch is acknowledged (409: the store holds those ids already);
//   other 4xx  the batch is set aside with the answer, and Rejected() is emitted once;
//   5xx, a redirect, a network failure or timeout: the batch stays, and the next try
//   waits twice as long as the last (from RetryMin up to RetryMax); a success resets it.
// Redirects are never followed: the credentials go to the configured host only. A new
// start tries at once, and so does each Kick() (new statements) unless a retry is waiting.

#include "tutor/uHttpPost.h"
#include "tutor/uLrsConfig.h"
#include "tutor/uOutbox.h"

#include <QObject>
#include <QTimer>
#include <memory>

class TLrsSender : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatch = 100;

    TLrsSender(const TLrsConfig& config, const QString& outboxFolder, QObject* parent = nullptr);
    ~TLrsSender() override;

    void Start(); // first try now
    void Kick();  // statements were appended
    // Growing retry delays; tests make them short.
    void SetRetryDelays(int minMs, int maxMs);
    // How long to wait when another player is sending.
    void SetBusyDelay(int ms) { BusyDelayMs = ms; }

    TOutbox& Outbox() { return Box; }
    bool Sending() const { return Http->Busy(); }
    bool RetryWaiting() const { return Retry.isActive() && Failures > 0; }
    // What the last failed try met ("" after a success); never holds a credential.
    const QString& LastProblem() const { return Problem; }

signals:
    // After each answer of the store (or failure): the status may have changed.
    void StatusChanged();
    // A batch was refused: `message` is the learner's text, shown once.
    void Rejected(const QString& message);
    // The queue is empty and nothing is on its way.
    void Idle();

private:
    void SendNext();
    void Finished(int status, const QByteArray& answer, const QString& error);
    void Failed(const QString& why);
    TLrsConfig Config;
    TOutbox Box;
    THttpPost* Http = nullptr;
    std::unique_ptr<TOutbox::TSending> SendingLock;
    TOutbox::TBatch Batch;
    QTimer Retry;
    int Failures = 0;
    bool Acknowledged = false; // since the queue was last compacted
    int RetryMinMs = 5000, RetryMaxMs = 10 * 60 * 1000, BusyDelayMs = 3000;
    QString Problem;
};
