/*
 * Gives each Netvora test a fresh fake VK server and a fresh temporary settings folder, and points
 * the module at both through environment variables before loading it. It also wraps password
 * sign-in and method calls in helpers that return plain results. SetUp must run before any helper,
 * since api and home come from it. TearDown finalizes the module and removes the folder.
 */
#include "netvora_fixture.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>

const NetvoraApiTable* LoadNetvora(std::string* error) {
    // Loaded once and kept: the module holds process-wide libcurl state.
    static void* handle = nullptr;
    if (!handle) {
        const char* bin = std::getenv("VORNEL_BIN_DIR");
        // An empty VORNEL_BIN_DIR is treated like an unset one and falls back to
        // VORNEL_TEST_BIN_DIR.
        std::string path = std::string(bin && *bin ? bin : VORNEL_TEST_BIN_DIR) + "/Modules/Netvora.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            *error = dlerror();
            return nullptr;
        }
    }
    // The entry is looked up on every call, even when the handle is kept, so each caller gets the
    // table the entry returns at that moment.
    auto init = reinterpret_cast<NetvoraInitApiFn>(dlsym(handle, NETVORA_ENTRY_NAME));
    if (!init) {
        *error = "no InitAPI";
        return nullptr;
    }
    return init();
}

void NetvoraTest::SetUp() {
    std::string error;
    ASSERT_TRUE(fake.Start(&error)) << error;
    std::string templ = (std::filesystem::temp_directory_path() / "netvora-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    home = templ;
    // These are set before LoadNetvora and before any Initialize, so the module sees this test's
    // folder and the fake's addresses.
    setenv("VORNEL_HOME", home.c_str(), 1);
    setenv("VORNEL_VK_API", fake.ApiUrl().c_str(), 1);
    setenv("VORNEL_VK_OAUTH", fake.OAuthUrl().c_str(), 1);
    api = LoadNetvora(&error);
    ASSERT_NE(api, nullptr) << error;
}

void NetvoraTest::TearDown() {
    if (api)
        api->Finalize();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

void NetvoraTest::WriteSettings(const std::string& json) {
    std::ofstream(home + "/netvora.json") << json;
}

std::string NetvoraTest::ReadFile(const std::string& name) const {
    std::ifstream in(home + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int NetvoraTest::SignInWithPassword(const char* login, const char* password) {
    api->SetLogin(login);
    api->SetPassword(password);
    return api->Login();
}

std::string NetvoraTest::Call(const char* method, const char* params) {
    NetvoraStream* stream = nullptr;
    int result = api->CallMethod(method, params, &stream);
    // A failed call and a missing stream both come back as "error <n>" with the call's code, so
    // tests can compare whole strings.
    if (result != NETVORA_CALL_OK || !stream)
        return "error " + std::to_string(result);
    std::string text;
    char buffer[7]; // small on purpose: answers arrive in many reads
    uint32_t got = 0;
    // Reads until Read stops returning NETVORA_S_OK or reports zero bytes, then releases the
    // stream exactly once.
    while (stream->Read(stream, buffer, sizeof buffer, &got) == NETVORA_S_OK && got > 0)
        text.append(buffer, got);
    stream->Release(stream);
    return text;
}
