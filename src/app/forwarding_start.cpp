/*
 * Start-up glue between the parsed request and the instance channel. DecideStartRole picks the
 * role from the lock result. Then ForwardToFirstInstance or ListenForLaterStarts loads the
 * channel's module and sends or listens under the folder's socket name, reporting problems only on
 * standard error.
 */
#include "app/forwarding_start.h"

#include "app/instance_channel.h"

#include <cstdio>
#include <utility>

namespace {

// what is printed directly after "vornel: ", so an empty what leaves only the error text.
void ReportError(const char* what, const QString& error) {
    std::fprintf(stderr, "vornel: %s%s\n", what, error.toLocal8Bit().constData());
}

} // namespace

StartRole DecideStartRole(bool firstInstance, const ForwardRequest& request) {
    if (!firstInstance)
        return StartRole::Forward;
    // "--stop" with no player running gives End; "--stop a.mp3" gives RunPlayer, so the names
    // still open.
    if (request.command != ForwardCommand::Activate && request.names.isEmpty())
        return StartRole::End;
    return StartRole::RunPlayer;
}

int ForwardToFirstInstance(InstanceChannel& channel, const QString& appFolder,
                           const ForwardRequest& request) {
    QString error;
    if (!channel.Load(&error)) {
        ReportError("", error);
        return 0;
    }
    // Send's result is ignored: a missing answer and a broken connection both end with status 0.
    channel.Send(InstanceServerName(appFolder), BuildForwardMessages(request));
    return 0;
}

std::unique_ptr<QObject> ListenForLaterStarts(InstanceChannel& channel, const QString& appFolder,
                                              std::function<void(const QString&)> onName,
                                              std::function<void(ForwardCommand)> onCommand) {
    QString error;
    if (!channel.Load(&error)) {
        ReportError("later starts cannot reach this one: ", error);
        return nullptr;
    }
    std::unique_ptr<QObject> server =
        channel.Listen(InstanceServerName(appFolder), std::move(onName), std::move(onCommand));
    if (!server)
        ReportError("later starts cannot reach this one: ",
                    QStringLiteral("cannot listen on the local socket"));
    return server;
}
