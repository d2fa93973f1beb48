/*
 * SetUp starts the fake, points the Netvora module at it and at a temporary home through
 * environment variables, loads and initializes the module, and wraps it in TVkRequests whose user
 * messages collect in messages. TearDown destroys the requests before unloading the module, SignIn
 * logs in through the module's API, and ParamsOf reads back the parameter text the fake received
 * for one method.
 */
#include "vk_session_fixture.h"

#include <cstdlib>

void VkSessionTest::SetUp() {
    std::string error;
    ASSERT_TRUE(fake.Start(&error)) << error;
    ASSERT_TRUE(home.isValid());
    // Overwrite flag 1 replaces values left by an earlier test in the same process; all three are
    // set before the module is loaded and initialized.
    setenv("VORNEL_HOME", home.path().toUtf8().constData(), 1);
    setenv("VORNEL_VK_API", fake.ApiUrl().c_str(), 1);
    setenv("VORNEL_VK_OAUTH", fake.OAuthUrl().c_str(), 1);
    const char* bin = std::getenv("VORNEL_BIN_DIR");
    const QString modules =
        QString::fromUtf8(bin && *bin ? bin : VORNEL_TEST_BIN_DIR) + "/Modules/Netvora.so";
    QString loadError;
    ASSERT_TRUE(netvora.Load(modules, &loadError)) << loadError.toStdString();
    ASSERT_TRUE(netvora.Api().Initialize(0, 0, 0));
    requests = std::make_unique<TVkRequests>(netvora);
    requests->SetMessageHandler([this](const QString& text) { messages << text; });
}

void VkSessionTest::TearDown() {
    // The requests object was built from netvora, so it is destroyed before the module is
    // unloaded.
    requests.reset();
    netvora.Unload();
}

void VkSessionTest::SignIn() {
    netvora.Api().SetLogin("ann@example.com");
    netvora.Api().SetPassword("s3cret pass");
    ASSERT_EQ(netvora.Api().Login(), NETVORA_LOGIN_OK);
    // Clearing afterwards leaves only the test's own requests in the fake's log.
    fake.ClearRequests();
}

QStringList VkSessionTest::ParamsOf(const std::string& method) {
    QStringList params;
    for (const auto& request : fake.MethodRequests(method))
        params << QString::fromStdString(ParamsOfBody(request.value("body", "")));
    return params;
}

nlohmann::json AudioRecord(int aid, int ownerId, const std::string& artist, const std::string& title,
                           const std::string& url) {
    // An empty url gives a default link built from the owner and aid, so aid 3 of owner 1234 ends
    // in /u1234/audio/a3.mp3.
    std::string link = url.empty() ? "http://cs1-2.vk.com/u" + std::to_string(ownerId) + "/audio/a" +
                                         std::to_string(aid) + ".mp3"
                                   : url;
    // Duration is fixed at 200 and lyrics_id is ten times aid as a string, so aid 7 has lyrics 70.
    return {{"aid", aid},
            {"owner_id", ownerId},
            {"artist", artist},
            {"title", title},
            {"duration", 200},
            {"url", link},
            {"lyrics_id", std::to_string(aid * 10)}};
}
