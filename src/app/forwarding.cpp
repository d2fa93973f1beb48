#include "app/forwarding.h"

#include "core/code_list.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr char kAck = '\x06';
// How long a later instance waits for one name to be handled: a large folder takes a while, a
// hung first instance must not keep it forever.
constexpr int kAckTimeoutMs = 5 * 60 * 1000;

struct CommandWord {
    ForwardCommand command;
    const char* option;
    const char* word;
};
constexpr CommandWord kCommands[] = {
    {ForwardCommand::Activate, nullptr, "!activate"},
    {ForwardCommand::PlayPause, "--play-pause", "!play-pause"},
    {ForwardCommand::Next, "--next", "!next"},
    {ForwardCommand::Previous, "--previous", "!previous"},
    {ForwardCommand::Stop, "--stop", "!stop"},
};

// The socket address of a path; false when the path does not fit.
bool AddressOf(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || static_cast<size_t>(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

// Waits for the descriptor to become ready for `events`; false on time-out or error.
bool WaitReady(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n > 0)
            return (p.revents & events) != 0;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

bool WriteAll(int fd, const char* data, size_t size, int timeoutMs) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitReady(fd, POLLOUT, timeoutMs))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// A descriptor closed when it goes.
struct FdGuard {
    int fd;
    ~FdGuard() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString ForwardSocketPath(const QString& serverName) {
    return QDir::tempPath() + QLatin1Char('/') + serverName;
}

QByteArray ForwardCommandText(ForwardCommand command) {
    for (const CommandWord& c : kCommands)
        if (c.command == command)
            return QByteArray(c.word);
    return QByteArray();
}

std::optional<ForwardCommand> ParseForwardCommand(const QByteArray& message) {
    for (const CommandWord& c : kCommands)
        if (message == c.word)
            return c.command;
    return std::nullopt;
}

ForwardRequest ParseForwardArguments(const QStringList& arguments) {
    ForwardRequest request;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        bool isOption = false;
        if (!optionsEnded) {
            for (const CommandWord& c : kCommands) {
                if (c.option && argument == QLatin1String(c.option)) {
                    request.command = c.command;
                    isOption = true;
                }
            }
        }
        if (!isOption)
            request.names.append(argument);
    }
    return request;
}

QList<QByteArray> BuildForwardMessages(const ForwardRequest& request) {
    QList<QByteArray> messages;
    for (const QString& name : request.names)
        messages.append(EncodeCodeList(name));
    messages.append(ForwardCommandText(request.command));
    return messages;
}

QString InstanceServerName(const QString& appFolder) {
    const QString canonical = QDir(appFolder).canonicalPath().isEmpty() ? QDir::cleanPath(appFolder)
                                                                        : QDir(appFolder).canonicalPath();
    const QByteArray key = canonical.toUtf8() + '\n' + QByteArray::number(static_cast<qulonglong>(getuid()));
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("vornel-") + QString::fromLatin1(hash);
}

InstanceLock::InstanceLock(const QString& appFolder)
    : lock_(QDir(appFolder).filePath(QStringLiteral("vornel.lock"))) {
    // The lock lives as long as the first instance; a crashed one leaves a stale lock that the
    // next start takes over.
    lock_.setStaleLockTime(0);
}

bool InstanceLock::TryAcquire() {
    return lock_.tryLock(0);
}

struct ForwardServer::Client {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray buffer;
    int messages = 0;
};

ForwardServer::ForwardServer(QObject* parent) : QObject(parent) {}

ForwardServer::~ForwardServer() {
    while (!clients_.empty())
        Drop(clients_.back().get());
    acceptNotifier_.reset();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
}

bool ForwardServer::Listen(const QString& serverName) {
    sockaddr_un address;
    const QString path = ForwardSocketPath(serverName);
    if (listenFd_ >= 0 || !AddressOf(path, address))
        return false;
    FdGuard fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (fd.fd < 0)
        return false;
    // Only this instance holds the lock: a socket left at the path is a crashed one's.
    ::unlink(address.sun_path);
    if (::bind(fd.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // Narrowed before listening: until then nobody can connect.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd.fd, kMaxClients) != 0) {
        ::unlink(address.sun_path);
        return false;
    }
    listenFd_ = std::exchange(fd.fd, -1);
    socketPath_ = path;
    acceptNotifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this, &ForwardServer::Accept);
    return true;
}

void ForwardServer::Accept() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (static_cast<int>(clients_.size()) >= kMaxClients) {
            ::close(fd);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Client* raw = client.get();
        connect(client->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { ReadFrom(raw); });
        clients_.push_back(std::move(client));
    }
}

void ForwardServer::Drop(Client* client) {
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [client](const std::unique_ptr<Client>& c) { return c.get() == client; });
    if (it == clients_.end())
        return;
    // The notifier may be the sender of the running call: it goes once that call is over.
    client->notifier->setEnabled(false);
    client->notifier.release()->deleteLater();
    ::close(client->fd);
    clients_.erase(it);
}

void ForwardServer::ReadFrom(Client* client) {
    // Handlers may run the event loop: the client is not read again until this call is through.
    client->notifier->setEnabled(false);
    bool closed = false;
    bool drop = false;
    const auto readMore = [&] {
        char chunk[16 * 1024];
        for (;;) {
            const ssize_t n = ::recv(client->fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                client->buffer.append(chunk, n);
                if (client->buffer.size() > kMaxMessageBytes && !client->buffer.contains('\0'))
                    return;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                return;
            }
        }
    };
    readMore();
    qsizetype end;
    while (!drop && (end = client->buffer.indexOf('\0')) >= 0) {
        const QByteArray message = client->buffer.left(end);
        client->buffer.remove(0, end + 1);
        if (++client->messages > kMaxMessagesPerClient) {
            drop = true;
            break;
        }
        if (const auto command = ParseForwardCommand(message))
            emit CommandReceived(*command);
        else if (!message.isEmpty() && message.front() != '!')
            emit NameReceived(DecodeCodeList(message));
        if (!WriteAll(client->fd, &kAck, 1, 1000)) {
            drop = true;
            break;
        }
        readMore();
    }
    if (drop || closed || client->buffer.size() > kMaxMessageBytes) {
        Drop(client);
        return;
    }
    client->notifier->setEnabled(true);
}

bool SendToRunningInstance(const QString& serverName, const QList<QByteArray>& messages,
                           int connectTimeoutMs) {
    sockaddr_un address;
    if (!AddressOf(ForwardSocketPath(serverName), address))
        return false;
    const QDeadlineTimer deadline(connectTimeoutMs);
    FdGuard socket{-1};
    // The first instance may still be starting: keep trying until the guard time is over.
    for (;;) {
        socket.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket.fd < 0)
            return false;
        if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        ::close(std::exchange(socket.fd, -1));
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    for (const QByteArray& message : messages) {
        if (!WriteAll(socket.fd, message.constData(), static_cast<size_t>(message.size()), kAckTimeoutMs) ||
            !WriteAll(socket.fd, "\0", 1, kAckTimeoutMs))
            return false;
        char ack = 0;
        for (;;) {
            if (!WaitReady(socket.fd, POLLIN, kAckTimeoutMs))
                return false;
            const ssize_t n = ::recv(socket.fd, &ack, 1, MSG_DONTWAIT);
            if (n == 1)
                break;
            if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                return false;
        }
        if (ack != kAck)
            return false;
    }
    return true;
}
