#pragma once

#include "app/forwarding.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// What the instance module hands the player. Both sides are built from this tree with the same Qt,
// so the table speaks Qt types; its version changes with any change to it.
struct TInstanceChannelApi {
    int version;
    // Listens on serverName; the handlers run on the calling thread, one message at a time, each
    // acknowledged after its handler returned. The server object (the caller owns it), or nullptr
    // when nothing can listen there.
    QObject* (*listen)(const QString& serverName, std::function<void(const QString&)> onName,
                       std::function<void(ForwardCommand)> onCommand);
    // The later instance's side: false when no first instance answered within connectTimeoutMs or
    // the connection broke.
    bool (*send)(const QString& serverName, const QList<QByteArray>& messages, int connectTimeoutMs);
};

constexpr int kInstanceChannelApiVersion = 1;
constexpr const char* kInstanceChannelSymbol = "vornel_instance_channel_api";
