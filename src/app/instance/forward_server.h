#pragma once

#include "app/forwarding.h"

#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;

// The local socket of the single instance, in Qt Network: built into the instance module, which the
// player loads once its main window is up, so that starting maps neither Qt Network nor the
// Kerberos and proxy libraries behind it.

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
    void OnReadyRead(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> server_;
    int clients_ = 0;
};

// The later instance's side. False when no first instance answered within connectTimeoutMs (the
// caller then ends silently) or the connection broke.
bool SendToRunningInstance(const QString& serverName, const QList<QByteArray>& messages,
                           int connectTimeoutMs = 2000);
