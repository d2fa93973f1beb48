#pragma once

#include "netvora/http_client.h"
#include "netvora/netvora_settings.h"

#include <memory>
#include <mutex>
#include <string>

namespace netvora {

// The component's state: settings, the pending credentials and the signed-in session.
// Every member is safe to call from any thread; Login calls are serialised among themselves.
class VkSession {
public:
    VkSession();
    ~VkSession();

    bool Initialize();
    void Finalize();

    void SetLogin(const std::string& login);
    void SetPassword(const std::string& password);
    std::string SavedLogin() const;
    void ForgetPendingCredentials();

    // One of NETVORA_LOGIN_*.
    int Login();
    bool IsLoggedIn() const;
    std::string UserId() const;

    // One of NETVORA_CALL_*; *body gets the answer on NETVORA_CALL_OK.
    int CallMethod(const std::string& method, const std::string& params, std::string* body) const;

private:
    enum class TokenCheck { Accepted, Refused, Failed, NoConnection };

    TokenCheck CheckToken(const std::string& token, const ConnectionSettings& settings,
                          std::string* userIdFromAnswer) const;
    int PasswordGrant(const std::string& login, const std::string& password,
                      const ConnectionSettings& settings);
    void StoreSignIn(const SavedSignIn& signIn);
    void DropSavedToken();

    mutable std::mutex mutex_; // guards everything below
    std::mutex loginMutex_;    // one sign-in at a time
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::unique_ptr<SettingsFile> file_;
    ConnectionSettings settings_;
    SavedSignIn saved_;
    std::string pendingLogin_;
    std::string pendingPassword_;
};

// Overwrites the text's bytes before clearing it, so a password does not linger in freed memory.
void WipeText(std::string& text);

} // namespace netvora
