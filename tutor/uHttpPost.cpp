/*
 * Sends an HTTP/1.1 POST over a socket kept open between requests, and reports the outcome through
 * Finished: a status and body, or status 0 and a reason. Post builds the request bytes; Send
 * writes them at once on a live connection to the same server, or after Connect has opened a new
 * one. Read gathers the answer in Buffer and tries to parse it whenever bytes arrive or the
 * connection closes. Pending guards them all: once it is false, late socket events and failures
 * emit nothing.
 */
#include "tutor/uHttpPost.h"

#include <QSslSocket>
#include <QTcpSocket>

THttpPost::THttpPost(QObject* parent) : QObject(parent) {
    Timeout.setSingleShot(true);
    connect(&Timeout, &QTimer::timeout, this,
            [this] { Fail(QStringLiteral("время ожидания истекло")); });
}

THttpPost::~THttpPost() {
    Abort();
}

// Ends the exchange without emitting. The signals are disconnected first because abort() can emit
// disconnected at once and re-enter Read; deleteLater is needed since this may run inside a signal
// of the same socket.
void THttpPost::Abort() {
    Pending = false;
    Timeout.stop();
    if (Socket) {
        Socket->disconnect(this);
        Socket->abort();
        Socket->deleteLater();
        Socket = nullptr;
    }
}

void THttpPost::Post(const QUrl& url, const THeaders& headers, const QByteArray& body,
                     int timeoutMs) {
    const bool sameServer = Socket && Socket->state() == QAbstractSocket::ConnectedState &&
                            Url.scheme() == url.scheme() && Url.host() == url.host() &&
                            Url.port() == url.port();
    Url = url;
    TimeoutMs = timeoutMs;
    Pending = true;
    Answered = false;
    Buffer.clear();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 host comes without brackets, and its colons would run into the port: "::1" with port
    // 8080 becomes "[::1]:8080".
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());
    Request = "POST " + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.1\r\nHost: " + host +
              "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto& [name, value] : headers)
        Request += name + ": " + value + "\r\n";
    Request += "\r\n" + body;
    if (sameServer) {
        Reused = true;
        Send();
    } else {
        Connect();
    }
}

void THttpPost::Connect() {
    if (Socket) {
        Socket->disconnect(this);
        Socket->abort();
        Socket->deleteLater();
    }
    // Lets Read retry at most once: a fresh connection closed without an answer fails instead of
    // reconnecting forever.
    Reused = false;
    const bool tls = Url.scheme() == u"https";
    QSslSocket* ssl = tls ? new QSslSocket(this) : nullptr;
    Socket = ssl ? ssl : new QTcpSocket(this);
    connect(Socket, &QTcpSocket::readyRead, this, &THttpPost::Read);
    // An answer that ends with the connection, or none: read when it is closed.
    connect(Socket, &QAbstractSocket::disconnected, this, &THttpPost::Read);
    // A close by the server may be the normal end of an answer, so it is left to Read through
    // disconnected.
    connect(Socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError && Socket)
            Fail(Socket->errorString());
    });
    if (ssl) {
        connect(ssl, &QSslSocket::encrypted, this, &THttpPost::Send);
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            Fail(errors.isEmpty() ? QStringLiteral("TLS") : errors.first().errorString());
        });
        ssl->connectToHostEncrypted(Url.host(), quint16(Url.port(443)));
    } else {
        connect(Socket, &QTcpSocket::connected, this, &THttpPost::Send);
        Socket->connectToHost(Url.host(), quint16(Url.port(80)));
    }
    // Covers connecting and the TLS handshake. Send and each arrival of data restart it, so it
    // limits silence, not the total time.
    Timeout.start(TimeoutMs);
}

void THttpPost::Send() {
    Socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Socket->write(Request);
    Timeout.start(TimeoutMs);
}

namespace {

// The body of a chunked answer from `at`; false while it is not whole.
bool Unchunk(const QByteArray& data, qsizetype at, QByteArray& body) {
    body.clear();
    for (;;) {
        const qsizetype eol = data.indexOf("\r\n", at);
        if (eol < 0)
            return false;
        bool ok = false;
        // The size is hexadecimal and anything after ";" is dropped: "1a;x=y" gives 26.
        const qint64 size = data.mid(at, eol - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return false;
        at = eol + 2;
        if (size == 0)
            return data.indexOf("\r\n", at) >= 0; // trailers end with an empty line
        // The 2 is the line end after the chunk's data.
        if (data.size() < at + size + 2)
            return false;
        body += data.mid(at, size);
        at += size + 2;
    }
}

} // namespace

void THttpPost::Read() {
    if (!Pending || !Socket)
        return;
    const QByteArray more = Socket->readAll();
    if (!more.isEmpty()) {
        Answered = true;
        Buffer += more;
        Timeout.start(TimeoutMs);
    }
    const bool closed = Socket->state() != QAbstractSocket::ConnectedState;
    // A break means the answer is not whole yet; Buffer is kept and parsed again from its start on
    // the next call.
    for (;;) {
        const qsizetype end = Buffer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        const QList<QByteArray> lines = Buffer.left(end).split('\n');
        const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
        const int status = statusLine.size() >= 2 ? statusLine[1].toInt() : 0;
        if (status >= 100 && status < 200) { // an interim answer: the real one follows
            Buffer.remove(0, end + 4);
            continue;
        }
        qint64 length = -1;
        bool chunked = false, keep = true;
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed().toLower();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "transfer-encoding")
                chunked = value.contains("chunked");
            else if (name == "connection")
                keep = !value.contains("close");
        }
        QByteArray body;
        // These statuses carry no body, whatever the headers say.
        if (status == 204 || status == 304) {
            length = 0;
        } else if (chunked) {
            if (!Unchunk(Buffer, end + 4, body))
                break;
            Done(status, body);
            if (!keep && Socket)
                Socket->disconnectFromHost();
            return;
        }
        if (length >= 0) {
            if (Buffer.size() < end + 4 + length)
                break;
            Done(status, Buffer.mid(end + 4, length));
            if (!keep && Socket)
                Socket->disconnectFromHost();
            return;
        }
        if (!closed)
            break; // to the end of the connection
        Done(status, Buffer.mid(end + 4));
        return;
    }
    if (closed) {
        // Not a single byte came, so the request still held in Request is sent again; a partly
        // received answer fails instead.
        if (!Answered && Reused) {
            Connect(); // a kept connection the server had closed: once more on a new one
            return;
        }
        Fail(QStringLiteral("сервер закрыл соединение, не ответив"));
    }
}

// Abort clears Pending before the signal, so an error followed by a timeout reports once.
void THttpPost::Fail(const QString& why) {
    if (!Pending)
        return;
    Abort();
    emit Finished(0, {}, why);
}

// The socket stays open for the next Post to reuse.
void THttpPost::Done(int status, const QByteArray& body) {
    Pending = false;
    Timeout.stop();
    emit Finished(status, body, {});
}
