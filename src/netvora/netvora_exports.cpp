// The module's C face: one process-wide session behind the entries of the table. No exception
// leaves an entry: each one that can throw sits behind the catch-all and answers its failure value.

#include "core/module_boundary.h"
#include "netvora/memory_stream.h"
#include "netvora/netvora_api.h"
#include "netvora/vk_session.h"

#include <string>

namespace {

netvora::VkSession& Session() {
    static netvora::VkSession session;
    return session;
}

// Returned texts live per thread until that thread asks for the next one.
const char* KeepForCaller(std::string text) {
    thread_local std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

std::string TextOf(const char* text) {
    return text ? std::string(text) : std::string();
}

bool Initialize(uintptr_t, uintptr_t, uintptr_t) {
    return Session().Initialize();
}

void Finalize() {
    Session().Finalize();
}

void SetLogin(const char* login) {
    Session().SetLogin(TextOf(login));
}

void SetPassword(const char* password) {
    std::string text = TextOf(password);
    Session().SetPassword(text);
    netvora::WipeText(text);
}

const char* GetSavedLogin() {
    return KeepForCaller(Session().SavedLogin());
}

// The password is never kept, so there is nothing to hand back.
uintptr_t GetSavedPasswordData() noexcept {
    return 0;
}
const char* SavedPasswordText(uintptr_t) noexcept {
    return "";
}

void LoginRejected(bool rejected) {
    if (rejected)
        Session().ForgetPendingCredentials();
}

int32_t Login() {
    return Session().Login();
}

void Reserved() noexcept {}

void CancelCalls(bool refuseLater) noexcept {
    netvora::CancelRequests(refuseLater);
}

bool IsLoggedIn() {
    return Session().IsLoggedIn();
}

int32_t CallMethod(const char* method, const char* params, NetvoraStream** answer) {
    if (answer)
        *answer = nullptr;
    std::string body;
    int32_t result = Session().CallMethod(TextOf(method), TextOf(params), &body);
    if (result == NETVORA_CALL_OK && answer) {
        *answer = netvora::NewMemoryStream(std::move(body));
        if (!*answer)
            return NETVORA_CALL_ACCESS_ERROR;
    }
    return result;
}

const char* GetUserId() {
    return KeepForCaller(Session().UserId());
}

// The texts handed back on failure must stay valid after the call, as the kept ones do.
const char* EmptyText() noexcept {
    return "";
}
const char* SavedLoginOrEmpty() noexcept {
    return vornel::GuardedCall(EmptyText(), [] { return GetSavedLogin(); });
}
const char* UserIdOrEmpty() noexcept {
    return vornel::GuardedCall(EmptyText(), [] { return GetUserId(); });
}

using vornel::Guarded;

const NetvoraApiTable kTable = {
    .Initialize = Guarded<&Initialize, false>,
    .Finalize = Guarded<&Finalize>,
    .SetLogin = Guarded<&SetLogin>,
    .SetPassword = Guarded<&SetPassword>,
    .GetSavedLogin = &SavedLoginOrEmpty,
    .GetSavedPasswordData = &GetSavedPasswordData,
    .SavedPasswordText = &SavedPasswordText,
    .LoginRejected = Guarded<&LoginRejected>,
    .Login = Guarded<&Login, NETVORA_LOGIN_ACCESS_ERROR>,
    .Reserved = &Reserved,
    .IsLoggedIn = Guarded<&IsLoggedIn, false>,
    .CallMethod = Guarded<&CallMethod, NETVORA_CALL_ACCESS_ERROR>,
    .GetUserId = &UserIdOrEmpty,
    .CancelCalls = &CancelCalls,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const NetvoraApiTable* InitAPI(void) {
    return &kTable;
}
