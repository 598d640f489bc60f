#pragma once
// One HTTP/1.1 POST at a time over a socket of our own (QTcpSocket, or QSslSocket with the
// system's certificate checks for https), kept open between requests to the same server.
//
// Qt's network access manager leaves Nagle's algorithm on, so the last piece of every
// request body waits for the server's delayed acknowledgement (about 40 ms a request on
// Linux): three times the time of the same requests sent by curl. Here the socket has
// TCP_NODELAY and each request goes out in one write.
//
// Redirects are answers like any other (never followed): credentials reach the configured
// server only. The answer's body is read by Content-Length, chunked transfer coding, or to
// the end of the connection. A request that meets no answer at all on a connection kept
// from before (the server closed it meanwhile) is sent once more on a new one.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <utility>

class QTcpSocket;

class THttpPost : public QObject {
    Q_OBJECT
public:
    using THeaders = QList<std::pair<QByteArray, QByteArray>>;
    explicit THttpPost(QObject* parent = nullptr);
    ~THttpPost() override;

    // Starts the POST; Finished follows once, from the event loop. `timeoutMs` bounds each
    // wait for the server (connecting, or the next bytes of its answer).
    void Post(const QUrl& url, const THeaders& headers, const QByteArray& body, int timeoutMs);
    bool Busy() const { return Pending; }
    void Abort();

signals:
    // `status` 0 means no answer (`error` says why).
    void Finished(int status, const QByteArray& body, const QString& error);

private:
    void Connect();
    void Send();
    void Read();
    void Fail(const QString& why);
    void Done(int status, const QByteArray& body);
    QTcpSocket* Socket = nullptr;
    QUrl Url;
    QByteArray Request;
    QByteArray Buffer;
    QTimer Timeout;
    int TimeoutMs = 30000;
    bool Pending = false;
    bool Reused = false;
    bool Answered = false; // bytes of the answer came in
};
