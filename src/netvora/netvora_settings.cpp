/*
 * Reads netvora.json into a JSON object and derives the connection settings and the saved sign-in
 * from it, falling back to built-in defaults key by key. Load must run first; Connection and Saved
 * only read doc_. Save writes a copy of doc_ with the three sign-in keys replaced and adopts it
 * only once the file is on disk. A file that failed to parse clears writable_, so Save never
 * replaces it.
 */
#include "netvora/netvora_settings.h"

#include "base/settings_folder.h"
#include "netvora/private_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace netvora {
namespace {

constexpr const char* kDefaultApiBase = "https://api.vk.com/method/";
constexpr const char* kDefaultOAuthUrl = "https://oauth.vk.com/token";
constexpr const char* kDefaultApiVersion = "3.0";
constexpr const char* kDefaultScope = "audio,status,friends,offline";

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Accepts integers as well as strings, so an AppId written as the number 51234 reads as "51234";
// any other type gives the fallback.
std::string TextKey(const nlohmann::json& doc, const char* key, const std::string& fallback) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_string())
        return it->get<std::string>();
    if (it != doc.end() && it->is_number_integer())
        return std::to_string(it->get<long long>());
    return fallback;
}

long SecondsKey(const nlohmann::json& doc, const char* key, long fallback) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_number_integer()) {
        long long value = it->get<long long>();
        // Only 1 to 3600 seconds is taken: 0, a negative value, 7200 or a fraction all fall back
        // to the default.
        if (value > 0 && value <= 3600)
            return static_cast<long>(value);
    }
    return fallback;
}

// An unset or empty variable keeps the value from the file or the default.
void OverrideFromEnv(std::string& target, const char* name) {
    std::string value = EnvText(name);
    if (!value.empty())
        target = value;
}

} // namespace

std::string SettingsFolder() {
    return vornel::base::SettingsFolder();
}

void SettingsFile::Load() {
    doc_ = nlohmann::json::object();
    writable_ = true;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions yields a non-object on bad JSON. A syntax error, or an existing
    // but empty file, therefore leaves doc_ empty and the file closed to Save.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_object())
        doc_ = std::move(parsed);
    else
        writable_ = false;
}

ConnectionSettings SettingsFile::Connection() const {
    ConnectionSettings s;
    s.apiBase = TextKey(doc_, "ApiBase", kDefaultApiBase);
    s.oauthUrl = TextKey(doc_, "OAuthUrl", kDefaultOAuthUrl);
    s.appId = TextKey(doc_, "AppId", "");
    s.appSecret = TextKey(doc_, "AppSecret", "");
    s.apiVersion = TextKey(doc_, "ApiVersion", kDefaultApiVersion);
    s.scope = TextKey(doc_, "Scope", kDefaultScope);
    s.connectTimeoutSeconds = SecondsKey(doc_, "ConnectTimeout", 10);
    s.requestTimeoutSeconds = SecondsKey(doc_, "RequestTimeout", 30);
    // Only these four keys take environment overrides; the app secret and the scope come from the
    // file or the defaults alone.
    OverrideFromEnv(s.apiBase, "VORNEL_VK_API");
    OverrideFromEnv(s.oauthUrl, "VORNEL_VK_OAUTH");
    OverrideFromEnv(s.appId, "VORNEL_VK_APP_ID");
    OverrideFromEnv(s.apiVersion, "VORNEL_VK_API_VERSION");
    // The method name is appended directly, so a base given without its final slash gains one.
    if (!s.apiBase.empty() && s.apiBase.back() != '/')
        s.apiBase += '/';
    return s;
}

SavedSignIn SettingsFile::Saved() const {
    SavedSignIn saved;
    saved.login = TextKey(doc_, "Login", "");
    saved.accessToken = TextKey(doc_, "AccessToken", "");
    saved.userId = TextKey(doc_, "UserId", "");
    return saved;
}

bool SettingsFile::Save(const SavedSignIn& signIn) {
    if (!writable_)
        return false;
    // Works on a copy, so a failed dump or write leaves doc_ as it was.
    nlohmann::json doc = doc_;
    doc["Login"] = signIn.login;
    doc["AccessToken"] = signIn.accessToken;
    doc["UserId"] = signIn.userId;
    std::string text;
    try {
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        return false; // a login that is not valid UTF-8 cannot be written as JSON
    }
    if (!WritePrivateFile(path_, text))
        return false;
    doc_ = std::move(doc);
    return true;
}

} // namespace netvora
