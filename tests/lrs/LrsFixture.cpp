/*
 * Runs a real record store as a node child process on a free local port, and a proxy that stands
 * between a sender and that store and can spoil chosen requests. A test starts the store, gives
 * its port to the proxy and points the sender at the proxy's endpoint; the statements are then
 * read back from the store directly, past the proxy. The proxy works on Qt signals and has no
 * thread of its own, so it makes progress only while events are processed, as WaitFor does.
 */
#include "LrsFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of 0. The limit is checked only between calls: a condition that itself waits, as Get does, can
// overrun it. The short sleep keeps the loop from using a full core.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::usleep(500);
    }
    return true;
}

QString TTestStore::Folder() {
    return QStringLiteral(COURSE_SOURCE_DIR "/third_party/lrs");
}

// An empty result means that both node and the installed store were found.
QString TTestStore::Missing() {
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return QStringLiteral("node is not installed");
    if (!QFileInfo::exists(Folder() + "/node_modules/xapi-statements/dist/server.js"))
        return QStringLiteral("the record store is not installed (scripts/install-test-lrs.sh)");
    return {};
}

namespace {

// Port 0 lets the system choose. The probe closes on return, so another process may take the port
// before node does; Start therefore tries again with a new one.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Makes up to three attempts, each with a new port and process, but gives up at once if node
// cannot be started. The reason must not be null. It may hold text from a failed attempt even when
// a later one succeeds, so it counts only when the result is false.
bool TTestStore::Start(QString* why) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        StorePort = FreePort();
        Node = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("AUTH_REPO", "test");
        env.insert("EVENTS_REPO", "test");
        env.insert("MODELS_REPO", "memory");
        env.insert("STORAGE_REPO", "memory");
        env.insert("EXPRESS_PORT", QString::number(StorePort));
        env.insert("WINSTON_CONSOLE_LEVEL", "error");
        Node->setProcessEnvironment(env);
        Node->setWorkingDirectory(Folder());
        // Error output is merged in, so the message about a silent store can quote it.
        Node->setProcessChannelMode(QProcess::MergedChannels);
        Node->start("node", {"node_modules/xapi-statements/dist/server.js"});
        if (!Node->waitForStarted(10000)) {
            *why = "node did not start: " + Node->errorString();
            return false;
        }
        QByteArray body;
        if (WaitFor(
                [&] {
                    // A process that has exited ends the wait early instead of using up the whole
                    // minute. The state is checked again afterwards to tell that case from a real
                    // answer.
                    return Node->state() != QProcess::Running || Get("/xAPI/about", &body) == 200;
                },
                60000) &&
            Node->state() == QProcess::Running)
            return true;
        *why = "the store did not answer: " + QString::fromUtf8(Node->readAll().right(2000));
        Node->kill();
        Node->waitForFinished(5000);
    }
    return false;
}

TTestStore::~TTestStore() {
    if (Node && Node->state() != QProcess::NotRunning) {
        Node->kill();
        Node->waitForFinished(5000);
    }
}

QUrl TTestStore::Endpoint() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/xAPI/").arg(StorePort));
}

// Blocks until the reply is finished and returns the HTTP status, or 0 if no HTTP answer came. The
// request gives up after 10 seconds without progress, before the 15 second wait runs out. The body
// may be null.
int TTestStore::Get(const QString& pathAndQuery, QByteArray* body) const {
    QNetworkAccessManager net;
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(StorePort) + pathAndQuery));
    request.setRawHeader("X-Experience-API-Version", "1.0.3");
    request.setRawHeader("Authorization", "Basic " + QByteArray("test:test").toBase64());
    request.setTransferTimeout(10000);
    QNetworkReply* reply = net.get(request);
    WaitFor([&] { return reply->isFinished(); }, 15000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (body)
        *body = reply->readAll();
    delete reply;
    return status;
}

// Follows the link to the next page until it is empty. If a page fails, the statements gathered so
// far are returned, so a short list can also mean a failed read.
QJsonArray TTestStore::Statements() const {
    QJsonArray all;
    QString next = QStringLiteral("/xAPI/statements?limit=1000");
    while (!next.isEmpty()) {
        QByteArray body;
        if (Get(next, &body) != 200)
            break;
        const QJsonObject page = QJsonDocument::fromJson(body).object();
        for (const QJsonValue& s : page.value("statements").toArray())
            all.append(s);
        next = page.value("more").toString();
    }
    return all;
}

// A statement without a registration reads as an empty string, so an empty argument would select
// exactly those.
QJsonArray WithRegistration(const QJsonArray& all, const QString& registration) {
    QJsonArray out;
    for (const QJsonValue& v : all)
        if (v.toObject().value("context").toObject().value("registration").toString() ==
            registration)
            out.append(v);
    return out;
}

// --- the proxy ---------------------------------------------------------------------

namespace {

// Whether `buffer` holds a whole HTTP message (headers and Content-Length's body).
bool WholeMessage(const QByteArray& buffer, qsizetype* bodyAt = nullptr,
                  qsizetype* length = nullptr) {
    // The blank line ends the headers, and the body starts 4 bytes further on. With the blank line
    // at 100 and a length of 20, the message is whole at 124 bytes.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Stays 0 without a length header, so such a message counts as whole once its headers are in.
    qsizetype len = 0;
    for (const QByteArray& line : buffer.left(end).split('\n')) {
        // Trimming removes the carriage return left by the split, and lower case makes the
        // header's spelling irrelevant.
        const QByteArray l = line.trimmed().toLower();
        if (l.startsWith("content-length:"))
            len = l.mid(15).trimmed().toLongLong();
    }
    if (bodyAt)
        *bodyAt = end + 4;
    if (length)
        *length = len;
    return buffer.size() >= end + 4 + len;
}

// The proxy closes the connection after one answer, so the header must say so, or the sender might
// try to reuse it. Only the head is changed; the same words in the body stay as they are.
QByteArray CloseAfter(QByteArray response) {
    const qsizetype end = response.indexOf("\r\n\r\n");
    QByteArray head = response.left(end);
    head.replace("Connection: keep-alive", "Connection: close");
    return head + response.mid(end);
}

} // namespace

// The system picks the port, which Endpoint reads back. One signal can stand for several
// connections, hence the loop.
TFaultProxy::TFaultProxy(quint16 storePort) : StorePort(storePort) {
    Server.listen(QHostAddress::LocalHost, 0);
    connect(&Server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = Server.nextPendingConnection())
            Serve(client);
    });
}

QUrl TFaultProxy::Endpoint() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/xAPI/").arg(Server.serverPort()));
}

void TFaultProxy::Serve(QTcpSocket* client) {
    // One buffer for each connection, kept alive by the handler that shares it.
    auto buffer = std::make_shared<QByteArray>();
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QTcpSocket::readyRead, this, [this, client, buffer] {
        *buffer += client->readAll();
        qsizetype bodyAt = 0, length = 0;
        if (!WholeMessage(*buffer, &bodyAt, &length))
            return;
        // Emptying the buffer lets the next request on the same connection start afresh.
        const QByteArray request = std::exchange(*buffer, QByteArray());
        // Requests are numbered from 0 in order of arrival, and the policy and both signals use
        // this number.
        const int n = Requests++;
        // A body that is not a JSON array counts as 0.
        LargestBatch = qMax(
            LargestBatch, int(QJsonDocument::fromJson(request.mid(bodyAt, length)).array().size()));
        // The second word of the request line is the path with its query.
        Paths << QString::fromLatin1(request.left(request.indexOf('\r')).split(' ').value(1));
        emit Arrived(n);
        const Act act = Policy(n);
        if (act == Act::Refuse) {
            // Drops the connection without a single byte of answer; the store never sees the
            // request.
            client->abort();
            return;
        }
        if (act == Act::Redirect) {
            // A 307 asks for the same method and body again. The target is this proxy, so a sender
            // that follows it shows up as another path in the list.
            client->write(
                "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.1:" +
                QByteArray::number(Server.serverPort()) +
                "/elsewhere/statements\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        if (act == Act::Fail500) {
            client->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n"
                          "Connection: close\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        // Whatever is left, Hold included, goes to the store over a connection of its own.
        auto* store = new QTcpSocket(this);
        auto answer = std::make_shared<QByteArray>();
        connect(store, &QTcpSocket::connected, store, [store, request] { store->write(request); });
        // The client deletes itself on disconnecting, which can happen before the store answers;
        // the guarded pointer is then null and the answer is dropped.
        const QPointer<QTcpSocket> to(client);
        connect(store, &QTcpSocket::readyRead, this, [this, store, answer, to, act, n] {
            *answer += store->readAll();
            if (!WholeMessage(*answer))
                return;
            // Counted when the store has answered in full, even if the sender never hears of it.
            ++Forwarded;
            store->disconnectFromHost();
            // Deleted later because this code runs inside the socket's own signal.
            store->deleteLater();
            if (act == Act::Hold) {
                emit Held(n);
                return; // never answered: the sender is killed meanwhile
            }
            if (!to)
                return;
            to->write(CloseAfter(*answer));
            to->disconnectFromHost();
        });
        store->connectToHost(QHostAddress::LocalHost, StorePort);
    });
}
