#pragma once
// Bounded waits on a condition, shared by every test (and the benchmarks): no test sleeps a
// fixed time.

#include "util/uHostFs.h"

#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <functional>

// Waits until `done` holds, at most `ms`, running a real event loop meanwhile (the web
// engine's work needs one; a sleep-and-poll wait slows every page load a hundredfold).
inline bool WaitUntil(const std::function<bool()>& done, int ms = 15000) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    limit.start(ms);
    loop.exec();
    return done();
}

// For what must not happen (a paused movie moving on, a message shown twice): true when
// `holds` stays true while the event loop runs for `ms`; false the moment it fails, which
// ends the wait. Call it once the state it checks has been reached (WaitUntil), and give
// it the time in which a fault would show (a few steps of the poller or frames of the
// movie), never as a pause before something that can be waited for.
inline bool HoldsFor(const std::function<bool()>& holds, int ms) {
    bool broken = false; // latched: a moment of failure is a failure
    WaitUntil([&] { return broken = broken || !holds(); }, ms);
    return !broken;
}

// Waits until the host file system keeps listings of the native folder `native` and of
// every folder below it (a folder changed in the last seconds is read again on every
// lookup); false when that moment is more than `ms` away.
inline bool WaitUntilFoldersSettle(const QString& native, int ms = 5000) {
    const qint64 at = hostfs::treeSettlesAt(native) * 1000;
    const qint64 limit = QDateTime::currentMSecsSinceEpoch() + ms;
    if (at > limit)
        return false;
    while (QDateTime::currentMSecsSinceEpoch() < at)
        QThread::msleep(std::min<qint64>(50, at - QDateTime::currentMSecsSinceEpoch() + 1));
    return true;
}
