/*
 * Loads the engine, Netvora and Lorvane in that order and stops at the first failure. failures
 * therefore holds at most one line, and the modules after a failed one stay null.
 */
#include "app/module_set.h"

#include "playback/engine_loader.h"
#include "playback/lorvane_binding.h"
#include "vk/netvora_binding.h"

// Defined here, where the three module types are complete, because unique_ptr needs the full type
// to delete them.
ModuleSet::ModuleSet() = default;
ModuleSet::~ModuleSet() = default;
ModuleSet::ModuleSet(ModuleSet&&) noexcept = default;
ModuleSet& ModuleSet::operator=(ModuleSet&&) noexcept = default;

namespace {

// Reason("Netvora.so", "") gives "Netvora.so: not loaded".
QString Reason(const QString& module, const QString& error) {
    return module + QStringLiteral(": ") + (error.isEmpty() ? QStringLiteral("not loaded") : error);
}

} // namespace

ModuleSet LoadModuleSet(const QString& modulesFolder) {
    ModuleSet set;
    QString error;
    set.engine = std::make_unique<TEngineModules>();
    if (!set.engine->EngineLoad(modulesFolder + QStringLiteral("Engine/"), &error)) {
        set.failures << Reason(QStringLiteral("Engine"), error);
        return set;
    }
    // Cleared so that text left by a successful call cannot reach the next reason.
    error.clear();
    set.netvora = std::make_unique<TNetvoraBinding>();
    if (!set.netvora->Load(modulesFolder + QStringLiteral("Netvora.so"), &error)) {
        set.failures << Reason(QStringLiteral("Netvora.so"), error);
        return set;
    }
    error.clear();
    set.lorvane = std::make_unique<TLorvaneBinding>();
    // Lorvane is given the folder itself, not a file path.
    if (!set.lorvane->Load(modulesFolder, &error))
        set.failures << Reason(QStringLiteral("Lorvane.so"), error);
    return set;
}

QString CriticalLoadText(const QStringList& failures) {
    QString text = QStringLiteral("Critical error at application loading\nPlease reinstall this program");
    // With an empty list, only the two fixed lines remain.
    if (!failures.isEmpty())
        text += QStringLiteral("\n\n") + failures.join(u'\n');
    return text;
}
