/*
 * Carries the forwarding protocol over QLocalSocket. SendToRunningInstance writes each message
 * followed by a zero byte and blocks until an acknowledgement comes back. The server side splits
 * the stream at zero bytes, emits NameReceived or CommandReceived, and writes the acknowledgement
 * only after the connected handlers have returned, so the sender's wait covers the handling.
 * Per-socket state (unfinished buffer, message count, busy flag) lives in the socket's dynamic
 * properties and goes away with it, while clients_ counts the open sockets.
 */
#include "app/instance/forward_server.h"

#include "core/code_list.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QVariant>

namespace {

constexpr char kAck = '\x06';
// How long a later instance waits for one name to be handled: a large folder takes a while, a
// hung first instance must not keep it forever.
constexpr int kAckTimeoutMs = 5 * 60 * 1000;

} // namespace

ForwardServer::ForwardServer(QObject* parent) : QObject(parent) {}

ForwardServer::~ForwardServer() = default;

bool ForwardServer::Listen(const QString& serverName) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Without this removal, a socket file left behind by a crashed instance would make listen
    // fail.
    QLocalServer::removeServer(serverName);
    if (!server_->listen(serverName))
        return false;
    connect(server_.get(), &QLocalServer::newConnection, this, &ForwardServer::OnNewConnection);
    return true;
}

void ForwardServer::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connections past kMaxClients are aborted at once, and the sender sees a broken
        // connection.
        if (clients_ >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++clients_;
        socket->setProperty("messages", 0);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            --clients_;
            socket->deleteLater();
        });
        // Data that arrived before the readyRead connection was made is read now; otherwise it
        // would wait for the next readyRead.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void ForwardServer::OnReadyRead(QLocalSocket* socket) {
    // Handlers may run the event loop; a second readyRead of the same socket must wait its turn.
    if (socket->property("busy").toBool())
        return;
    socket->setProperty("busy", true);
    // The unfinished tail of an earlier read is carried over in the "buffer" property.
    QByteArray buffer = socket->property("buffer").toByteArray();
    buffer += socket->readAll();
    int handled = socket->property("messages").toInt();
    qsizetype end;
    bool drop = false;
    while ((end = buffer.indexOf('\0')) >= 0) {
        const QByteArray message = buffer.left(end);
        buffer.remove(0, end + 1);
        // Messages are counted per connection across reads; the message over the limit is not
        // handled, and the connection is aborted.
        if (++handled > kMaxMessagesPerClient) {
            drop = true;
            break;
        }
        if (const auto command = ParseForwardCommand(message))
            emit CommandReceived(*command);
        else if (!message.isEmpty() && message.front() != '!')
            emit NameReceived(DecodeCodeList(message));
        // The event loop may have run during a handler and the client may be gone; the loop stops
        // before writing, and the rest of the buffer is kept.
        if (socket->state() != QLocalSocket::ConnectedState)
            break;
        socket->write(&kAck, 1);
        socket->flush();
        // Picks up messages that arrived while the handler ran, because a readyRead during it
        // returned early on busy.
        buffer += socket->readAll();
    }
    // Only the unterminated remainder is measured, so a single message over 256 KiB aborts the
    // connection.
    if (buffer.size() > kMaxMessageBytes)
        drop = true;
    socket->setProperty("messages", handled);
    socket->setProperty("buffer", drop ? QByteArray() : buffer);
    socket->setProperty("busy", false);
    if (drop)
        socket->abort();
}

bool SendToRunningInstance(const QString& serverName, const QList<QByteArray>& messages,
                           int connectTimeoutMs) {
    QLocalSocket socket;
    const QDeadlineTimer deadline(connectTimeoutMs);
    // The first instance may still be starting: keep trying until the guard time is over.
    for (;;) {
        socket.connectToServer(serverName);
        // Each attempt waits between 1 and 200 ms and never past the deadline; with 2000 ms and
        // the 50 ms sleep, that is about eight attempts.
        if (socket.waitForConnected(qMax<qint64>(1, qMin<qint64>(200, deadline.remainingTime()))))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    for (const QByteArray& message : messages) {
        socket.write(message);
        socket.write("\0", 1);
        // A write or acknowledgement that takes longer than kAckTimeoutMs, or an answer byte other
        // than kAck, fails the whole send.
        if (!socket.waitForBytesWritten(kAckTimeoutMs))
            return false;
        while (socket.bytesAvailable() < 1) {
            if (!socket.waitForReadyRead(kAckTimeoutMs))
                return false;
        }
        char ack = 0;
        if (socket.read(&ack, 1) != 1 || ack != kAck)
            return false;
    }
    socket.disconnectFromServer();
    return true;
}
