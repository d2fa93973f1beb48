#pragma once

#include "fakes/vk_fake_server.h"
#include "support/qt_print.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A signed-in session against a fresh fake VK server, with a fresh settings folder.
class VkSessionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in as the fake's account (user 1234) through the password grant.
    void SignIn();
    // The parameter texts of every call of method so far, oldest first.
    QStringList ParamsOf(const std::string& method);

    VkFakeServer fake;
    QTemporaryDir home;
    TNetvoraBinding netvora;
    std::unique_ptr<TVkRequests> requests;
    QStringList messages;
};

// A JSON audio record as VK sends it.
nlohmann::json AudioRecord(int aid, int ownerId, const std::string& artist, const std::string& title,
                           const std::string& url = "");
