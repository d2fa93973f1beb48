#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace netvora {

// Where and how the component talks to VK. Defaults, then netvora.json, then the environment.
struct ConnectionSettings {
    std::string apiBase;    // ends with "/"; the method name is appended
    std::string oauthUrl;   // the token address of the direct authorisation
    std::string appId;      // client_id
    std::string appSecret;  // client_secret; sent only when set
    std::string apiVersion; // "v"
    std::string scope;
    long connectTimeoutSeconds = 10;
    long requestTimeoutSeconds = 30;
};

// The sign-in kept between runs. Never a password.
struct SavedSignIn {
    std::string login;
    std::string accessToken;
    std::string userId;
};

// The component's folder: the player's settings folder (vornel::base::SettingsFolder).
std::string SettingsFolder();

// netvora.json: the component's settings and the saved sign-in, readable by the user alone.
class SettingsFile {
public:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    // A missing file reads as empty. A file that is not a JSON object is left alone: it is never
    // overwritten, so a hand-edited file with a typo loses nothing.
    void Load();
    ConnectionSettings Connection() const;
    SavedSignIn Saved() const;
    // Writes the file again (atomically, mode 0600) with the sign-in replaced and every other key kept.
    // False when the file could not be written or was unreadable at Load.
    bool Save(const SavedSignIn& signIn);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    nlohmann::json doc_ = nlohmann::json::object();
    bool writable_ = true;
};

} // namespace netvora
