/*
 * The module's single export is a C function that returns a static function table, which the
 * player looks up by kInstanceChannelSymbol and checks by version.
 */
#include "app/instance/forward_server.h"
#include "app/instance/instance_channel_api.h"

#include <utility>

namespace {

QObject* Listen(const QString& serverName, std::function<void(const QString&)> onName,
                std::function<void(ForwardCommand)> onCommand) {
    // The server is the context of both connections, so the handlers stop with it. On failure,
    // unique_ptr deletes it; on success, the caller owns it.
    auto server = std::make_unique<ForwardServer>();
    QObject::connect(server.get(), &ForwardServer::NameReceived, server.get(), std::move(onName));
    QObject::connect(server.get(), &ForwardServer::CommandReceived, server.get(), std::move(onCommand));
    if (!server->Listen(serverName))
        return nullptr;
    return server.release();
}

const TInstanceChannelApi kApi{kInstanceChannelApiVersion, &Listen, &SendToRunningInstance};

} // namespace

extern "C" __attribute__((visibility("default"))) const TInstanceChannelApi* vornel_instance_channel_api() {
    return &kApi;
}
