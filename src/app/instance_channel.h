#pragma once

#include "app/forwarding.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct TInstanceChannelApi;

// The player's way to the instance module (the local socket between a first and a later start),
// loaded at the first use.
class InstanceChannel {
public:
    explicit InstanceChannel(QString modulesFolder);

    // Loads the module once; false (with the reason) when it is missing or not ours.
    bool Load(QString* error = nullptr);
    // See TInstanceChannelApi; both fail when the module could not be loaded.
    std::unique_ptr<QObject> Listen(const QString& serverName, std::function<void(const QString&)> onName,
                                    std::function<void(ForwardCommand)> onCommand);
    bool Send(const QString& serverName, const QList<QByteArray>& messages, int connectTimeoutMs = 2000);

    static QString ModuleFileName();

private:
    QString modulesFolder_;
    const TInstanceChannelApi* api_ = nullptr;
};
