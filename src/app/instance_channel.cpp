/*
 * Loads the instance module once and keeps its function table. Listen and Send each call Load
 * first, so either one may be the first use. A failed load leaves api_ null, so the next call
 * tries again.
 */
#include "app/instance_channel.h"

#include "app/instance/instance_channel_api.h"
#include "core/module_loader.h"

#include <QFile>

#include <utility>

InstanceChannel::InstanceChannel(QString modulesFolder) : modulesFolder_(std::move(modulesFolder)) {}

QString InstanceChannel::ModuleFileName() {
    return QStringLiteral("VornelInstance.so");
}

bool InstanceChannel::Load(QString* error) {
    if (api_)
        return true;
    std::string reason;
    // modulesFolder_ is joined directly with the file name, so it must end with a separator:
    // "Modules/" gives "Modules/VornelInstance.so".
    LoadedModule module = LoadModule(QFile::encodeName(modulesFolder_ + ModuleFileName()).toStdString(),
                                     {kInstanceChannelSymbol}, &reason);
    if (!module.IsLoaded()) {
        if (error)
            *error = QString::fromStdString(reason);
        return false;
    }
    using GetApi = const TInstanceChannelApi* (*)();
    const auto get = reinterpret_cast<GetApi>(module.Symbol(kInstanceChannelSymbol));
    const TInstanceChannelApi* api = get();
    // A table of another version is rejected without calling into it, since its layout may differ.
    if (!api || api->version != kInstanceChannelApiVersion) {
        if (error)
            *error = ModuleFileName() + QStringLiteral(": another version of the player's instance module");
        return false;
    }
    // Qt may still reach the module's server class while the process ends: it stays loaded.
    module.Release();
    api_ = api;
    return true;
}

std::unique_ptr<QObject> InstanceChannel::Listen(const QString& serverName,
                                                 std::function<void(const QString&)> onName,
                                                 std::function<void(ForwardCommand)> onCommand) {
    if (!Load())
        return nullptr;
    // unique_ptr takes ownership of the returned server and deletes it when released.
    return std::unique_ptr<QObject>(api_->listen(serverName, std::move(onName), std::move(onCommand)));
}

bool InstanceChannel::Send(const QString& serverName, const QList<QByteArray>& messages,
                           int connectTimeoutMs) {
    // Load is called without an error pointer here, so the reason for a failed load is dropped.
    return Load() && api_->send(serverName, messages, connectTimeoutMs);
}
