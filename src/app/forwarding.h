#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
// The messages a later instance sends, in order; relative names made absolute against this
// process's working folder.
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
