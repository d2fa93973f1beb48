// Netvora's readers of what it is given: its settings file (netvora.json) and VK's answers to the
// token check and the password grant. The input is the settings file, a NUL byte, then the answer
// body; the HTTP client is replaced by one that gives that body to every request.
#include "netvora/netvora_api.h"
#include "netvora/vk_session.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace netvora {

namespace {
std::string g_answer;
long g_status = 200;
} // namespace

void HttpFinalize() {}
void CancelRequests(bool) {}
void AllowRequests() {}

HttpResult HttpPostForm(const std::string&, const std::string&, const HttpLimits&) {
    return HttpResult{HttpOutcome::Answered, g_status, g_answer};
}

std::string FormValue(const std::string& value) {
    return value;
}

} // namespace netvora

namespace {

std::string Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz-netvora-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        setenv("VORNEL_HOME", made, 1);
        return std::string(made);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string settings = input.substr(0, cut);
    netvora::g_answer = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    netvora::g_status = size > 0 && (data[0] & 1) ? 200 : 401;
    {
        std::ofstream file(Folder() + "/netvora.json", std::ios::binary | std::ios::trunc);
        file << settings;
    }
    netvora::VkSession session;
    session.Initialize();
    (void)session.SavedLogin();
    // A saved token (when the file has one) is checked first; then the password grant.
    session.SetLogin("user@example.org");
    session.SetPassword("secret");
    const int result = session.Login();
    if (result != NETVORA_LOGIN_OK && session.IsLoggedIn())
        std::abort(); // a failed sign-in must not leave the session signed in
    std::string body;
    if (session.IsLoggedIn() && session.CallMethod("users.get", "uids=1", &body) != NETVORA_CALL_OK)
        std::abort();
    session.Finalize();
    return 0;
}
