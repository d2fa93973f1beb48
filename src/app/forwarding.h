#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One player per AppFolder. The first process holds a lock file in that folder for its whole life
// and listens on a user-only local socket named after the folder. A later process sends each of
// its arguments as code-list text ended by a zero byte, waits for a one-byte acknowledgement
// before the next, then sends a command (normally the activation) and ends.

enum class ForwardCommand { Activate, PlayPause, Next, Previous, Stop };

// Command words travel as "!word": code-list text holds only digits and "%", so they never clash.
QByteArray ForwardCommandText(ForwardCommand command);
std::optional<ForwardCommand> ParseForwardCommand(const QByteArray& message);

// What a start of the program asks for: names to open and the command to send after them.
struct ForwardRequest {
    QStringList names;
    ForwardCommand command = ForwardCommand::Activate;
};
// "--play-pause", "--next", "--previous", "--stop" choose the command; "--" ends the options;
// everything else is a name.
ForwardRequest ParseForwardArguments(const QStringList& arguments);
// The messages a later instance sends, in order.
QList<QByteArray> BuildForwardMessages(const ForwardRequest& request);

// The socket name for a settings folder: a hash of the folder and the user id, so that two
// folders (or two users) never meet.
QString InstanceServerName(const QString& appFolder);

// The first-instance decision: the lock file in AppFolder, held until the object goes.
class InstanceLock {
public:
    explicit InstanceLock(const QString& appFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // True when this process is now the first instance.
    bool TryAcquire();

private:
    QString path_;
    int fd_ = -1;
};

// The first instance's side: receives names and commands, acknowledging each after its handler ran.
class ForwardServer : public QObject {
    Q_OBJECT
public:
    // A name's code list is at most six bytes per UTF-16 unit; this leaves room for any real path
    // while keeping a flooding client from growing our memory.
    static constexpr qsizetype kMaxMessageBytes = 256 * 1024;
    static constexpr int kMaxClients = 8;
    static constexpr int kMaxMessagesPerClient = 100000;

    explicit ForwardServer(QObject* parent = nullptr);
    ~ForwardServer() override;
    // Removes a stale socket of a crashed first instance and listens; false when it cannot.
    bool Listen(const QString& serverName);

signals:
    void NameReceived(const QString& name);
    void CommandReceived(ForwardCommand command);

private:
    void OnNewConnection();
    void OnReadyRead(class QLocalSocket* socket);

    std::unique_ptr<QLocalServer> server_;
    int clients_ = 0;
};

// The later instance's side. False when no first instance answered within connectTimeoutMs (the
// caller then ends silently) or the connection broke.
bool SendToRunningInstance(const QString& serverName, const QList<QByteArray>& messages,
                           int connectTimeoutMs = 2000);
