#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <sys/types.h>

// Runs tests/fakes/vk_fake.py on a free 127.0.0.1 port for the life of the object.
class VkFakeServer {
public:
    VkFakeServer() = default;
    ~VkFakeServer();
    VkFakeServer(const VkFakeServer&) = delete;
    VkFakeServer& operator=(const VkFakeServer&) = delete;

    // Starts the fake and waits for its port. False (with a reason) when it could not start.
    bool Start(std::string* error);

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string ApiUrl() const { return BaseUrl() + "/method/"; }
    std::string OAuthUrl() const { return BaseUrl() + "/token"; }

    // Merges the object into the fake's state (accounts, users, audio, overrides, delay, ...).
    bool Setup(const nlohmann::json& state);
    // Every request the fake received, oldest first.
    nlohmann::json Requests();
    // Only the requests whose path is "/method/" + method.
    nlohmann::json MethodRequests(const std::string& method);
    void ClearRequests();

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    int port_ = 0;
};

// The text of a form body without the access_token and v pairs that every API call carries.
std::string ParamsOfBody(const std::string& body);
