/*
 * Wraps a dynamically loaded module that exports one entry function, which returns a table of
 * function pointers. Load copies that table into FApi and keeps the module. The other methods
 * forward to the copied entries, but only while the module is loaded. Unload, which the destructor
 * and the start of Load also run, calls Finalize before it clears the table and releases the
 * module.
 */
#include "vk/netvora_binding.h"

namespace {

// True only when all thirteen listed pointers are non-null. Load rejects any other table, so the
// wrappers below call these entries without checking them.
bool EveryEntryPresent(const NetvoraApiTable& api) {
    return api.Initialize && api.Finalize && api.SetLogin && api.SetPassword && api.GetSavedLogin &&
           api.GetSavedPasswordData && api.SavedPasswordText && api.LoginRejected && api.Login &&
           api.IsLoggedIn && api.CallMethod && api.GetUserId && api.CancelCalls;
}

} // namespace

TNetvoraBinding::~TNetvoraBinding() {
    Unload();
}

bool TNetvoraBinding::Load(const QString& path, QString* error) {
    // Any earlier module is dropped first, so a failed Load leaves the binding empty instead of
    // keeping the old table.
    Unload();
    std::string reason;
    LoadedModule module = LoadModule(path.toStdString(), {NETVORA_ENTRY_NAME}, &reason);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!module.IsLoaded())
        return fail(QString::fromStdString(reason));
    auto initApi = reinterpret_cast<NetvoraInitApiFn>(module.Symbol(NETVORA_ENTRY_NAME));
    // The first call is only a test: a module that offers no table counts as missing.
    if (!initApi())
        return fail(QStringLiteral("%1: InitAPI gave no table").arg(path));
    const NetvoraApiTable* table = initApi();
    if (!table || !EveryEntryPresent(*table))
        return fail(QStringLiteral("%1: the table lacks an entry").arg(path));
    // FApi and FModule are set only after every check has passed, so no early return keeps
    // anything.
    FApi = *table;
    FModule = std::move(module);
    return true;
}

void TNetvoraBinding::Unload() {
    if (!FModule.IsLoaded())
        return;
    // Finalize is called through the copied table while the module is still loaded. FApi is then
    // reset to nulls before the module goes.
    FApi.Finalize();
    FApi = NetvoraApiTable{};
    FModule.Unload();
}

bool TNetvoraBinding::IsLoggedIn() const {
    return FModule.IsLoaded() && FApi.IsLoggedIn();
}

QString TNetvoraBinding::GetUserId() const {
    if (!FModule.IsLoaded())
        return QString();
    return QString::fromUtf8(FApi.GetUserId());
}

NetvoraStream* TNetvoraBinding::CallMethod(const QString& method, const QString& params) const {
    if (!FModule.IsLoaded())
        return nullptr;
    NetvoraStream* answer = nullptr;
    // The byte arrays must stay alive across the call, because constData points into them.
    const QByteArray methodBytes = method.toUtf8();
    const QByteArray paramBytes = params.toUtf8();
    // Any status other than NETVORA_CALL_OK gives null, so callers see a failed call and a missing
    // answer the same way.
    if (FApi.CallMethod(methodBytes.constData(), paramBytes.constData(), &answer) != NETVORA_CALL_OK)
        return nullptr;
    return answer;
}

void TNetvoraBinding::CancelCalls(bool refuseLater) const {
    if (FModule.IsLoaded())
        FApi.CancelCalls(refuseLater);
}
