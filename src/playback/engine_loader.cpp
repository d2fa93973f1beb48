#include "playback/engine_loader.h"

#include <QDir>

#include <cstddef>
#include <cstring>
#include <system_error>

namespace {

// Every member after the three header fields is a function pointer; a table whose size the module
// reports as smaller than ours misses some of them.
template <typename Table> bool TableIsComplete(const Table* api, size_t firstPointer, QString* why) {
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!api)
        return fail(QStringLiteral("the entry function returned no table"));
    if (api->abi_major != VORNEL_ENGINE_ABI_MAJOR)
        return fail(
            QStringLiteral("ABI %1 where %2 is needed").arg(api->abi_major).arg(VORNEL_ENGINE_ABI_MAJOR));
    if (api->abi_minor > VORNEL_ENGINE_ABI_MINOR)
        return fail(
            QStringLiteral("ABI minor %1 is newer than %2").arg(api->abi_minor).arg(VORNEL_ENGINE_ABI_MINOR));
    if (api->table_size < sizeof(Table))
        return fail(QStringLiteral("table of %1 bytes, %2 needed").arg(api->table_size).arg(sizeof(Table)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(api);
    for (size_t at = firstPointer; at + sizeof(void (*)()) <= sizeof(Table); at += sizeof(void (*)())) {
        void (*pointer)() = nullptr;
        std::memcpy(&pointer, bytes + at, sizeof pointer);
        if (!pointer)
            return fail(QStringLiteral("table entry %1 is empty").arg((at - firstPointer) / sizeof pointer));
    }
    return true;
}

} // namespace

bool CoreTableIsComplete(const VornelEngineCoreApi* api, QString* why) {
    static_assert(sizeof(VornelEngineCoreApi) - offsetof(VornelEngineCoreApi, engine_create) ==
                      30 * sizeof(void (*)()),
                  "the core table holds only function pointers after its header");
    return TableIsComplete(api, offsetof(VornelEngineCoreApi, engine_create), why);
}

bool AddonTableIsComplete(const VornelEngineAddonApi* api, QString* why) {
    static_assert(sizeof(VornelEngineAddonApi) - offsetof(VornelEngineAddonApi, name) ==
                      3 * sizeof(void (*)()),
                  "the add-on table holds only function pointers after its header");
    return TableIsComplete(api, offsetof(VornelEngineAddonApi, name), why);
}

bool TEngineModules::EngineLoad(const QString& folder, QString* error) {
    if (core_)
        return true;
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QDir dir(folder);
    std::string why;
    LoadedModule core = LoadModule(dir.filePath(QString::fromLatin1(kCoreFile)).toStdString(),
                                   {VORNEL_ENGINE_CORE_ENTRY}, &why);
    if (!core.IsLoaded())
        return fail(QString::fromStdString(why));
    auto coreEntry = reinterpret_cast<VornelEngineCoreEntryFn>(core.Symbol(VORNEL_ENGINE_CORE_ENTRY));
    const VornelEngineCoreApi* coreApi = coreEntry();
    QString tableWhy;
    if (!CoreTableIsComplete(coreApi, &tableWhy))
        return fail(QString::fromLatin1(kCoreFile) + QStringLiteral(": ") + tableWhy);

    std::vector<Addon> addons;
    for (const char* file : kAddonFiles) {
        Addon addon;
        addon.module = LoadModule(dir.filePath(QString::fromLatin1(file)).toStdString(),
                                  {VORNEL_ENGINE_ADDON_ENTRY}, &why);
        if (!addon.module.IsLoaded())
            return fail(QString::fromStdString(why));
        auto entry =
            reinterpret_cast<VornelEngineAddonEntryFn>(addon.module.Symbol(VORNEL_ENGINE_ADDON_ENTRY));
        addon.api = entry();
        if (!AddonTableIsComplete(addon.api, &tableWhy))
            return fail(QString::fromLatin1(file) + QStringLiteral(": ") + tableWhy);
        addons.push_back(std::move(addon));
    }
    coreModule_ = std::move(core);
    core_ = coreApi;
    addons_ = std::move(addons);
    return true;
}

TEngineModulesPreload::TEngineModulesPreload(const QString& folder) {
    std::vector<std::string> paths;
    const QDir dir(folder);
    paths.push_back(dir.filePath(QString::fromLatin1(TEngineModules::kCoreFile)).toStdString());
    for (const char* file : TEngineModules::kAddonFiles)
        paths.push_back(dir.filePath(QString::fromLatin1(file)).toStdString());
    try {
        thread_ = std::thread([this, paths = std::move(paths)] {
            for (const std::string& path : paths) {
                LoadedModule module = LoadModule(path, {});
                if (module.IsLoaded())
                    modules_.push_back(std::move(module));
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: EngineLoad maps the modules itself, as it always can.
    }
}

TEngineModulesPreload::~TEngineModulesPreload() {
    Wait();
}

int TEngineModulesPreload::Wait() {
    if (thread_.joinable())
        thread_.join();
    return static_cast<int>(modules_.size());
}
