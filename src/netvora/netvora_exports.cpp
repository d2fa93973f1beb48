// The module's C face: one process-wide session behind the 13 entries of the table. No exception
// leaves an entry; each one answers with its failure value instead.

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
    try {
        return Session().Initialize();
    } catch (...) {
        return false;
    }
}

void Finalize() {
    try {
        Session().Finalize();
    } catch (...) {
    }
}

void SetLogin(const char* login) {
    try {
        Session().SetLogin(TextOf(login));
    } catch (...) {
    }
}

void SetPassword(const char* password) {
    try {
        std::string text = TextOf(password);
        Session().SetPassword(text);
        netvora::WipeText(text);
    } catch (...) {
    }
}

const char* GetSavedLogin() {
    try {
        return KeepForCaller(Session().SavedLogin());
    } catch (...) {
        return "";
    }
}

// The password is never kept, so there is nothing to hand back.
uintptr_t GetSavedPasswordData() {
    return 0;
}
const char* SavedPasswordText(uintptr_t) {
    return "";
}

void LoginRejected(bool rejected) {
    if (!rejected)
        return;
    try {
        Session().ForgetPendingCredentials();
    } catch (...) {
    }
}

int32_t Login() {
    try {
        return Session().Login();
    } catch (...) {
        return NETVORA_LOGIN_ACCESS_ERROR;
    }
}

void Reserved() {}

bool IsLoggedIn() {
    try {
        return Session().IsLoggedIn();
    } catch (...) {
        return false;
    }
}

int32_t CallMethod(const char* method, const char* params, NetvoraStream** answer) {
    if (answer)
        *answer = nullptr;
    try {
        std::string body;
        int32_t result = Session().CallMethod(TextOf(method), TextOf(params), &body);
        if (result == NETVORA_CALL_OK && answer) {
            *answer = netvora::NewMemoryStream(std::move(body));
            if (!*answer)
                return NETVORA_CALL_ACCESS_ERROR;
        }
        return result;
    } catch (...) {
        return NETVORA_CALL_ACCESS_ERROR;
    }
}

const char* GetUserId() {
    try {
        return KeepForCaller(Session().UserId());
    } catch (...) {
        return "";
    }
}

const NetvoraApiTable kTable = {
    .Initialize = Initialize,
    .Finalize = Finalize,
    .SetLogin = SetLogin,
    .SetPassword = SetPassword,
    .GetSavedLogin = GetSavedLogin,
    .GetSavedPasswordData = GetSavedPasswordData,
    .SavedPasswordText = SavedPasswordText,
    .LoginRejected = LoginRejected,
    .Login = Login,
    .Reserved = Reserved,
    .IsLoggedIn = IsLoggedIn,
    .CallMethod = CallMethod,
    .GetUserId = GetUserId,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const NetvoraApiTable* InitAPI(void) {
    return &kTable;
}
