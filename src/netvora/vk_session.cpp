/*
 * Holds one process's VK sign-in and the authenticated API calls built on it. Initialize loads
 * netvora.json into settings_ and saved_. Login first checks a saved token with users.get
 * (CheckToken), otherwise asks the OAuth server with the password grant (PasswordGrant);
 * StoreSignIn and DropSavedToken update both memory and the file. mutex_ guards the shared fields
 * only briefly, while network calls run on copies; loginMutex_, always taken before mutex_,
 * serialises Login against Initialize and Finalize.
 */
#include "netvora/vk_session.h"

#include "netvora/netvora_api.h"

#include <nlohmann/json.hpp>

namespace netvora {
namespace {

// VK's error code for an access token it does not accept.
constexpr int kVkAuthorizationFailed = 5;

HttpLimits LimitsOf(const ConnectionSettings& settings) {
    return HttpLimits{settings.connectTimeoutSeconds, settings.requestTimeoutSeconds};
}

// Limits the name to A-Z a-z 0-9 . _ because it is appended to the API base as part of the
// address, e.g. audio.get.
bool IsMethodName(const std::string& method) {
    if (method.empty())
        return false;
    for (char c : method) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Ids come as numbers or strings. Both become decimal text, and anything else becomes empty, which
// callers treat as no id.
std::string IdText(const nlohmann::json& value) {
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    if (value.is_string())
        return value.get<std::string>();
    return std::string();
}

} // namespace

void WipeText(std::string& text) {
    // Writes through a volatile pointer, so the zeroing stores are not dropped as dead before the
    // clear.
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

VkSession::VkSession() = default;

VkSession::~VkSession() {
    WipeText(pendingPassword_);
}

bool VkSession::Initialize() {
    std::lock_guard<std::mutex> login(loginMutex_);
    // Lifts any refusal left by CancelCalls(true) and forgets an earlier sign-in: each Initialize
    // starts signed out and rereads the file.
    std::lock_guard<std::mutex> lock(mutex_);
    initialized_ = true;
    loggedIn_ = false;
    AllowRequests();
    file_ = std::make_unique<SettingsFile>(SettingsFolder() + "/netvora.json");
    file_->Load();
    settings_ = file_->Connection();
    saved_ = file_->Saved();
    return true;
}

void VkSession::Finalize() {
    std::lock_guard<std::mutex> login(loginMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    WipeText(pendingPassword_);
    pendingLogin_.clear();
    saved_ = SavedSignIn();
    loggedIn_ = false;
    file_.reset();
    // libcurl is torn down only after a matching Initialize.
    if (initialized_)
        HttpFinalize();
    initialized_ = false;
}

void VkSession::SetLogin(const std::string& login) {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingLogin_ = login;
}

void VkSession::SetPassword(const std::string& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The previous password is zeroed before its buffer is reused or released.
    WipeText(pendingPassword_);
    pendingPassword_ = password;
}

std::string VkSession::SavedLogin() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return saved_.login;
}

void VkSession::ForgetPendingCredentials() {
    std::lock_guard<std::mutex> lock(mutex_);
    WipeText(pendingPassword_);
    pendingLogin_.clear();
}

bool VkSession::IsLoggedIn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loggedIn_;
}

std::string VkSession::UserId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // An id loaded from the file is not reported until a Login of this run succeeds.
    return loggedIn_ ? saved_.userId : std::string();
}

int VkSession::Login() {
    std::lock_guard<std::mutex> login(loginMutex_);
    ConnectionSettings settings;
    SavedSignIn saved;
    std::string pendingLogin;
    std::string password;
    {
        // Settings and credentials are copied out under mutex_, so the network work below never
        // blocks IsLoggedIn, CallMethod or the setters. loggedIn_ drops to false for the whole
        // attempt, so CallMethod answers NOT_SIGNED_IN meanwhile.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialized_)
            return NETVORA_LOGIN_ACCESS_ERROR;
        settings = settings_;
        saved = saved_;
        pendingLogin = pendingLogin_;
        // The password serves this one attempt only.
        password.swap(pendingPassword_);
        loggedIn_ = false;
    }
    // Zeroes the taken password on every return path below.
    struct Wipe {
        std::string& text;
        ~Wipe() { WipeText(text); }
    } wipe{password};

    // A saved token is tried first unless the user typed the credentials of another account.
    bool otherAccount = !password.empty() && !pendingLogin.empty() && pendingLogin != saved.login;
    // Example: saved login a with typed login b and a password skips the token and goes to
    // PasswordGrant. A password typed for a, or none at all, tries the token first.
    if (!saved.accessToken.empty() && !otherAccount) {
        std::string answeredId;
        switch (CheckToken(saved.accessToken, settings, &answeredId)) {
        case TokenCheck::Accepted: {
            std::lock_guard<std::mutex> lock(mutex_);
            // Reads saved_ again, not the copy: a stored id wins and the answered id only fills a
            // gap; with neither, the sign-in fails.
            if (saved_.userId.empty())
                saved_.userId = answeredId;
            loggedIn_ = !saved_.userId.empty();
            return loggedIn_ ? NETVORA_LOGIN_OK : NETVORA_LOGIN_ACCESS_ERROR;
        }
        // A lost connection ends the attempt at once, and a typed password is wiped untried.
        case TokenCheck::NoConnection:
            return NETVORA_LOGIN_NO_CONNECTION;
        case TokenCheck::Refused:
            DropSavedToken();
            break;
        case TokenCheck::Failed:
            break;
        }
        // A refused or failed token with no password typed ends in ACCESS_ERROR, not
        // WRONG_PASSWORD; a typed password falls through to the grant.
        if (password.empty())
            return NETVORA_LOGIN_ACCESS_ERROR;
    }
    // Without both a login and a password no grant is tried; WRONG_PASSWORD also covers missing
    // credentials.
    if (password.empty() || pendingLogin.empty())
        return NETVORA_LOGIN_WRONG_PASSWORD;
    return PasswordGrant(pendingLogin, password, settings);
}

VkSession::TokenCheck VkSession::CheckToken(const std::string& token, const ConnectionSettings& settings,
                                            std::string* userIdFromAnswer) const {
    std::string body = "access_token=" + FormValue(token) + "&v=" + FormValue(settings.apiVersion);
    HttpResult answer = HttpPostForm(settings.apiBase + "users.get", body, LimitsOf(settings));
    if (answer.outcome == HttpOutcome::NoConnection)
        return TokenCheck::NoConnection;
    if (answer.outcome != HttpOutcome::Answered || answer.status >= 400)
        return TokenCheck::Failed;
    nlohmann::json doc = nlohmann::json::parse(answer.body, nullptr, false);
    if (!doc.is_object())
        return TokenCheck::Failed;
    auto response = doc.find("response");
    if (response != doc.end()) {
        // Any response key counts as acceptance. The id is taken from uid, or from id when uid is
        // absent, and may stay empty.
        if (response->is_array() && !response->empty() && response->front().is_object()) {
            const nlohmann::json& user = response->front();
            auto id = user.find("uid");
            if (id == user.end())
                id = user.find("id");
            if (id != user.end())
                *userIdFromAnswer = IdText(*id);
        }
        return TokenCheck::Accepted;
    }
    auto error = doc.find("error");
    if (error != doc.end() && error->is_object()) {
        auto code = error->find("error_code");
        // Only this VK error means the token itself is refused; any other error leaves it saved.
        if (code != error->end() && code->is_number_integer() && code->get<int>() == kVkAuthorizationFailed)
            return TokenCheck::Refused;
    }
    return TokenCheck::Failed;
}

int VkSession::PasswordGrant(const std::string& login, const std::string& password,
                             const ConnectionSettings& settings) {
    // Secrets travel in the body of a POST, never in the address, so no log or proxy keeps them.
    std::string body = "grant_type=password&client_id=" + FormValue(settings.appId);
    if (!settings.appSecret.empty())
        body += "&client_secret=" + FormValue(settings.appSecret);
    body += "&username=" + FormValue(login) + "&password=" + FormValue(password) +
            "&scope=" + FormValue(settings.scope) + "&v=" + FormValue(settings.apiVersion);
    HttpResult answer = HttpPostForm(settings.oauthUrl, body, LimitsOf(settings));
    // The body holds the password, so it is zeroed right after sending.
    WipeText(body);
    if (answer.outcome == HttpOutcome::NoConnection)
        return NETVORA_LOGIN_NO_CONNECTION;
    if (answer.outcome != HttpOutcome::Answered)
        return NETVORA_LOGIN_ACCESS_ERROR;

    nlohmann::json doc = nlohmann::json::parse(answer.body, nullptr, false);
    if (!doc.is_object())
        return NETVORA_LOGIN_ACCESS_ERROR;
    auto error = doc.find("error");
    if (error != doc.end()) {
        // RFC 6749 5.2: a refused resource owner password is "invalid_grant"; VK answers "invalid_client".
        std::string code = error->is_string() ? error->get<std::string>() : std::string();
        return code == "invalid_client" || code == "invalid_grant" ? NETVORA_LOGIN_WRONG_PASSWORD
                                                                   : NETVORA_LOGIN_ACCESS_ERROR;
    }
    // The status is checked only after the error key, since OAuth refusals come with 4xx statuses
    // and would otherwise all read as ACCESS_ERROR.
    if (answer.status >= 400)
        return NETVORA_LOGIN_ACCESS_ERROR;
    auto token = doc.find("access_token");
    auto userId = doc.find("user_id");
    // Nothing is stored unless there is both a non-empty token and a usable user id.
    if (token == doc.end() || !token->is_string() || token->get<std::string>().empty() ||
        userId == doc.end() || IdText(*userId).empty())
        return NETVORA_LOGIN_ACCESS_ERROR;

    StoreSignIn(SavedSignIn{login, token->get<std::string>(), IdText(*userId)});
    return NETVORA_LOGIN_OK;
}

void VkSession::StoreSignIn(const SavedSignIn& signIn) {
    std::lock_guard<std::mutex> lock(mutex_);
    saved_ = signIn;
    loggedIn_ = true;
    // A successful sign-in uses up the pending login.
    pendingLogin_.clear();
    // A file that cannot be written only costs the next run a fresh sign-in.
    if (file_)
        file_->Save(saved_);
}

void VkSession::DropSavedToken() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The login stays so it can still be shown; the token and id are cleared both in memory and in
    // the file.
    saved_.accessToken.clear();
    saved_.userId.clear();
    if (file_)
        file_->Save(saved_);
}

int VkSession::CallMethod(const std::string& method, const std::string& params, std::string* body) const {
    if (!IsMethodName(method))
        return NETVORA_CALL_BAD_ARGUMENT;
    ConnectionSettings settings;
    std::string token;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialized_ || !loggedIn_)
            return NETVORA_CALL_NOT_SIGNED_IN;
        settings = settings_;
        token = saved_.accessToken;
    }
    // params is taken as already form-encoded and passed through unchanged. The token and version
    // are appended, so audio.get with count=10 posts count=10&access_token=, then the encoded
    // token, then &v=3.0, to the API base plus audio.get.
    std::string form = params;
    if (!form.empty())
        form += '&';
    form += "access_token=" + FormValue(token) + "&v=" + FormValue(settings.apiVersion);
    HttpResult answer = HttpPostForm(settings.apiBase + method, form, LimitsOf(settings));
    if (answer.outcome == HttpOutcome::NoConnection)
        return NETVORA_CALL_NO_CONNECTION;
    // A VK error object in an answer below 400 is handed back as CALL_OK for the player to read.
    if (answer.outcome != HttpOutcome::Answered || answer.status >= 400)
        return NETVORA_CALL_ACCESS_ERROR;
    *body = std::move(answer.body);
    return NETVORA_CALL_OK;
}

} // namespace netvora
