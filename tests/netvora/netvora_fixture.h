#pragma once

#include "fakes/vk_fake_server.h"
#include "netvora/netvora_api.h"

#include <gtest/gtest.h>

#include <string>

// The module loaded once per test program; each test gets a fresh fake and a fresh settings folder.
class NetvoraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes netvora.json in the settings folder before Initialize reads it.
    void WriteSettings(const std::string& json);
    std::string ReadFile(const std::string& name) const;
    // Signs in with the fake's account through the password grant; the result of Login.
    int SignInWithPassword(const char* login = "ann@example.com", const char* password = "s3cret pass");
    // The whole answer of one CallMethod, or the call's result code as text "error <n>".
    std::string Call(const char* method, const char* params);

    const NetvoraApiTable* api = nullptr;
    VkFakeServer fake;
    std::string home;
};

// The table of the module at VORNEL_BIN_DIR/Modules/Netvora.so, or null.
const NetvoraApiTable* LoadNetvora(std::string* error);
