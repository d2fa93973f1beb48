#pragma once

#include "app/forwarding.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class InstanceChannel;

// What a start of the program does: the first instance for its settings folder runs the player; a
// later one hands its names and command to the first and ends; a remote-control command with no
// player to control ends at once and starts none.
enum class StartRole { RunPlayer, Forward, End };
StartRole DecideStartRole(bool firstInstance, const ForwardRequest& request);

// The later start's side: hands request to the first instance of appFolder. The exit status is 0
// whether or not one answered; when the instance module is missing the reason goes to standard error.
int ForwardToFirstInstance(InstanceChannel& channel, const QString& appFolder, const ForwardRequest& request);

// The first instance's side: listens for later starts of appFolder. Null, with the reason on
// standard error, when it cannot; the player then runs on alone.
std::unique_ptr<QObject> ListenForLaterStarts(InstanceChannel& channel, const QString& appFolder,
                                              std::function<void(const QString&)> onName,
                                              std::function<void(ForwardCommand)> onCommand);
