/*
 * Turns a start's arguments into a request, turns a request into the messages a later start sends,
 * and decides which process is the first. The kCommands table is read in both directions:
 * ForwardCommandText and ParseForwardCommand map a command to and from its "!word", and
 * ParseForwardArguments matches the command-line options against the same table.
 * BuildForwardMessages sends each name as code-list text and puts the command word last.
 * InstanceServerName and InstanceLock are both derived from the settings folder, so the process
 * that holds the lock is the one a later start finds by name.
 */
#include "app/forwarding.h"

#include "core/code_list.h"
#include "core/name_helpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One row per command; option is null when no argument selects that command, as for Activate,
// which is the request's default.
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

} // namespace

// Returns an empty array only for a command that has no row; every enumerator has one.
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

// Options are matched only before "--"; after it, "--next" is taken as a name. When several
// command options are given, the last one wins: "--next --stop" yields Stop. A repeated name is
// appended twice.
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

// The command word always follows every name, so the first instance receives it after all of them.
QList<QByteArray> BuildForwardMessages(const ForwardRequest& request) {
    QList<QByteArray> messages;
    for (const QString& name : request.names) {
        // The running player has another working folder: a relative name is resolved here.
        const bool relative = !IsLink(name) && QDir::isRelativePath(name);
        messages.append(
            EncodeCodeList(relative ? QDir::cleanPath(QDir::current().absoluteFilePath(name)) : name));
    }
    messages.append(ForwardCommandText(request.command));
    return messages;
}

// canonicalPath is empty for a folder that does not exist, and cleanPath stands in for it then.
// The uid in the key gives two users of one folder different names. Only 24 hex digits, that is 96
// bits of the digest, are kept.
QString InstanceServerName(const QString& appFolder) {
    const QString canonical = QDir(appFolder).canonicalPath().isEmpty() ? QDir::cleanPath(appFolder)
                                                                        : QDir(appFolder).canonicalPath();
    const QByteArray key = canonical.toUtf8() + '\n' + QByteArray::number(static_cast<qulonglong>(getuid()));
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("vornel-") + QString::fromLatin1(hash);
}

InstanceLock::InstanceLock(const QString& appFolder)
    : path_(QDir(appFolder).filePath(QStringLiteral("vornel.lock"))) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The kernel drops the lock with the process however it ends, so a crashed first instance leaves
// nothing stale behind; and taking it writes nothing to the disk.
bool InstanceLock::TryAcquire() {
    // A second call on an object that already holds the lock returns true without opening the file
    // again.
    if (fd_ >= 0)
        return true;
    // O_CLOEXEC keeps programs that this process starts from inheriting the descriptor, and with
    // it the lock.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // With LOCK_NB, a lock held elsewhere fails at once instead of waiting; the descriptor is
    // closed so nothing leaks.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // fd_ stays open until the destructor, and closing it is what releases the lock.
    fd_ = fd;
    return true;
}
