#pragma once
// Record store test support: the learning record store of the npm package xapi-statements
// (installed by scripts/install-test-lrs.sh into third_party/lrs) started on a free
// loopback port with its in-memory stores, a small HTTP proxy in front of it that can
// refuse, fail or hold requests, and reading back what the store holds.

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <memory>

// Runs the event loop until `done` holds or `ms` pass; whether it holds.
bool WaitFor(const std::function<bool()>& done, int ms);

class TTestStore {
public:
    // Where the store is installed, and "" or why it cannot run here.
    static QString Folder();
    static QString Missing();
    // Starts it (a free port, waits for /xAPI/about); false with the reason.
    bool Start(QString* why);
    ~TTestStore();
    quint16 Port() const { return StorePort; }
    QUrl Endpoint() const; // http://127.0.0.1:<port>/xAPI/
    // Every statement the store holds (its own pages followed).
    QJsonArray Statements() const;
    // A GET of `path` under the server, with the store's headers; the status and body.
    int Get(const QString& pathAndQuery, QByteArray* body) const;

private:
    std::unique_ptr<QProcess> Node;
    quint16 StorePort = 0;
};

// Sits between the player and the store: each request (numbered from 0) is refused (the
// connection closed unanswered), answered 500, forwarded, or forwarded with the store's
// answer held back (the test kills the sender meanwhile), or sent elsewhere by a redirect
// (to this proxy's /elsewhere/, so a request that followed it would be seen).
class TFaultProxy : public QObject {
    Q_OBJECT
public:
    enum class Act { Forward, Refuse, Fail500, Hold, Redirect };
    explicit TFaultProxy(quint16 storePort);
    QUrl Endpoint() const;
    std::function<Act(int request)> Policy = [](int) { return Act::Forward; };
    int Requests = 0;
    int Forwarded = 0;
    int LargestBatch = 0; // statements in one request
    QStringList Paths;    // of every request, in order

signals:
    void Arrived(int request); // a whole request came in
    void Held(int request);    // the store answered a held request

private:
    void Serve(class QTcpSocket* client);
    QTcpServer Server;
    quint16 StorePort;
};

// The store's statements whose registration is `registration`.
QJsonArray WithRegistration(const QJsonArray& all, const QString& registration);
