/*
 * Loads the engine's core module and each add-on module, checks that every module's function table
 * is complete, and keeps them in TEngineModules only when all succeeded. Modules are bound into
 * locals first and moved into the members at the end. A failure part-way therefore leaves the
 * object unloaded, and a later EngineLoad can try again.
 */
#include "playback/engine_loader.h"

#include "engine/table_check.h"

#include <QDir>

namespace {

// Fills why with the checker's fault text only when the table is unusable and a place for the text
// was given.
bool Verdict(const auto* api, const vornel::engine::TableVerdict& verdict, QString* why) {
    if (!verdict.Usable() && why)
        *why = QString::fromStdString(vornel::engine::TableFaultText(api, verdict));
    return verdict.Usable();
}

} // namespace

bool CoreTableIsComplete(const VornelEngineCoreApi* api, QString* why) {
    return Verdict(api, vornel::engine::CheckCoreTable(api), why);
}

bool AddonTableIsComplete(const VornelEngineAddonApi* api, QString* why) {
    return Verdict(api, vornel::engine::CheckAddonTable(api), why);
}

// Returns true at once when a core is already bound, without loading anything again.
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

    // Add-ons are collected locally; any failure below returns before the members change.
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
    // The members change only here, after every module passed, so IsLoaded turns true only with
    // the full set.
    coreModule_ = std::move(core);
    core_ = coreApi;
    addons_ = std::move(addons);
    return true;
}
