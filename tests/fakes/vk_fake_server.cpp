/*
 * Runs the Python VK fake as a child process and talks to it over HTTP with libcurl. Start()
 * spawns it with pipes on its stdin and stdout and reads one "PORT n" line; from then on every
 * control call goes to BaseUrl() on that port: Setup posts a JSON state, Requests and
 * MethodRequests read the request log back, and ClearRequests empties it. The destructor closes
 * the child's stdin, waits about a second for it to exit and kills it otherwise.
 */
#include "fakes/vk_fake_server.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The current environment, passed to posix_spawn so the child sees the same variables as the test.
extern char** environ;

namespace {

// libcurl write callback: appends each chunk to the std::string set as WRITEDATA; returning the
// full size tells curl the chunk was taken.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// With postBody the request is a POST of that body, without it a GET. True only for a finished
// transfer with status 200; answer collects whatever body arrived either way.
bool Fetch(const std::string& url, const std::string* postBody, std::string* answer) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // NOSIGNAL keeps curl from using signals for its timeouts; each call gives up after 20
    // seconds.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, answer);
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return code == CURLE_OK && status == 200;
}

std::string ScriptPath() {
    const char* source = std::getenv("VORNEL_SOURCE_DIR");
    // An unset or empty VORNEL_SOURCE_DIR falls back to the compile-time VORNEL_TEST_SOURCE_DIR.
    std::string root = source && *source ? source : VORNEL_TEST_SOURCE_DIR;
    return root + "/tests/fakes/vk_fake.py";
}

} // namespace

VkFakeServer::~VkFakeServer() {
    if (stdinFd_ >= 0)
        close(stdinFd_); // the fake ends when its input closes
    if (pid_ > 0) {
        // Polls up to 50 times, 20 ms apart (about one second), for the child to exit; only then
        // is it killed.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (stdoutFd_ >= 0)
        close(stdoutFd_);
}

bool VkFakeServer::Start(std::string* error) {
    int in[2];
    int out[2];
    // Close-on-exec, so a second fake started by the same test does not inherit this one's pipes.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        *error = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the read end of in becomes stdin and the write end of out becomes stdout, and
    // the parent's ends are closed there.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = ScriptPath();
    char python[] = "/usr/bin/python3";
    char* argv[] = {python, script.data(), nullptr};
    int rc = posix_spawn(&pid_, python, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends even when spawning failed, and keeps its own ends so the
    // destructor closes them.
    close(in[0]);
    close(out[1]);
    stdinFd_ = in[1];
    stdoutFd_ = out[0];
    if (rc != 0) {
        pid_ = -1;
        *error = "cannot start /usr/bin/python3 " + script;
        return false;
    }
    std::string line;
    char c;
    // Reads one byte at a time up to a newline, end of stream or 64 characters, so nothing past
    // the port line is consumed; a read interrupted by a signal is retried.
    while (line.size() < 64) {
        ssize_t n = read(stdoutFd_, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    // rfind at position 0 tests for the prefix "PORT ".
    if (line.rfind("PORT ", 0) != 0) {
        *error = "the fake VK server did not report its port (got '" + line + "')";
        return false;
    }
    // "PORT 40123" gives 40123; text that does not parse gives 0, and Start returns false with
    // error left unset.
    port_ = std::atoi(line.c_str() + 5);
    return port_ > 0;
}

bool VkFakeServer::Setup(const nlohmann::json& state) {
    std::string body = state.dump();
    std::string answer;
    return Fetch(BaseUrl() + "/_control/setup", &body, &answer);
}

nlohmann::json VkFakeServer::Requests() {
    std::string answer;
    if (!Fetch(BaseUrl() + "/_control/requests", nullptr, &answer))
        return nlohmann::json::array();
    // With exceptions off, an answer that is not JSON gives a discarded value instead of throwing.
    return nlohmann::json::parse(answer, nullptr, false);
}

nlohmann::json VkFakeServer::MethodRequests(const std::string& method) {
    nlohmann::json matching = nlohmann::json::array();
    for (const auto& request : Requests()) {
        // The whole path must match, so "audio.get" does not match "/method/audio.getById".
        if (request.value("path", "") == "/method/" + method)
            matching.push_back(request);
    }
    return matching;
}

void VkFakeServer::ClearRequests() {
    std::string body;
    std::string answer;
    // Posts an empty body; the outcome is not checked.
    Fetch(BaseUrl() + "/_control/clear", &body, &answer);
}

std::string ParamsOfBody(const std::string& body) {
    size_t token = body.find("access_token=");
    if (token == std::string::npos)
        return body;
    // Drops access_token and everything after it plus the one character before it:
    // "q=x&access_token=t&v=5" gives "q=x"; a body that starts with access_token gives "".
    return token == 0 ? std::string() : body.substr(0, token - 1);
}
