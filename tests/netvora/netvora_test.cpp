/*
 * Exercises the Netvora module through its function table against the fake VK server. It covers
 * the table's layout, password and saved-token sign-in, how login and call results follow the
 * server's answers, method calls, seeking in the answer stream, concurrent calls and cancellation.
 * Each test calls Initialize itself, sometimes after WriteSettings, and most sign in before
 * calling methods. Tests that simulate a restart call Finalize and then Initialize on the same
 * loaded module. The fake logs every request, so tests clear the log at a chosen point and then
 * check exactly which requests followed.
 */
#include "netvora_fixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

using nlohmann::json;

namespace {

// Scans every regular file under the folder, recursively, for the byte string, reading each one
// whole.
bool FolderHoldsText(const std::string& folder, const std::string& needle) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST_F(NetvoraTest, TableHoldsThirteenEntriesAndNoSavedPassword) {
    // The thirteen of the contract, then the cancel the player added after them.
    static_assert(sizeof(NetvoraApiTable) == 14 * sizeof(void*));
    // Reads the table as raw slots to check that none is null and that the named members sit at
    // their positions: Login at 8, GetUserId at 12 and CancelCalls at 13.
    const void* const* slots = reinterpret_cast<const void* const*>(api);
    for (int i = 0; i < 14; ++i)
        EXPECT_NE(slots[i], nullptr) << "slot " << i;
    EXPECT_EQ(reinterpret_cast<const void*>(api->Login), slots[8]);
    EXPECT_EQ(reinterpret_cast<const void*>(api->GetUserId), slots[12]);
    EXPECT_EQ(reinterpret_cast<const void*>(api->CancelCalls), slots[13]);
    // With no settings file, nothing has been saved yet: the password text and user id are empty,
    // and nobody is signed in.
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    EXPECT_STREQ(api->SavedPasswordText(api->GetSavedPasswordData()), "");
    EXPECT_FALSE(api->IsLoggedIn());
    EXPECT_STREQ(api->GetUserId(), "");
}

TEST_F(NetvoraTest, PasswordGrantSignsInAndKeepsOnlyTheTokenInAPrivateFile) {
    WriteSettings(R"({"AppId": "4242", "ApiVersion": "3.0"})");
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    // Uses the fixture's default account, whose password holds a space so that the form encoding
    // shows in the body below.
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    EXPECT_TRUE(api->IsLoggedIn());
    EXPECT_STREQ(api->GetUserId(), "1234");
    EXPECT_STREQ(api->GetSavedLogin(), "ann@example.com");

    json requests = fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const json& grant = requests[0];
    EXPECT_EQ(grant["method"], "POST");
    EXPECT_EQ(grant["path"], "/token");
    EXPECT_EQ(grant["query"], ""); // no secret in the address
    EXPECT_EQ(grant["content_type"], "application/x-www-form-urlencoded");
    // The body holds the grant, the client id taken from AppId, the URL-encoded username and
    // password (@ as %40, space as %20), the scope and the ApiVersion setting.
    EXPECT_EQ(grant["body"], "grant_type=password&client_id=4242&username=ann%40example.com"
                             "&password=s3cret%20pass&scope=audio%2Cstatus%2Cfriends%2Coffline&v=3.0");

    struct stat info {};
    ASSERT_EQ(stat((home + "/netvora.json").c_str(), &info), 0);
    // The saved settings file is readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    json saved = json::parse(ReadFile("netvora.json"));
    EXPECT_EQ(saved["AppId"], "4242"); // the settings survive the save
    EXPECT_EQ(saved["Login"], "ann@example.com");
    EXPECT_EQ(saved["UserId"], "1234");
    // The saved token starts with the fake's prefix for user 1234.
    EXPECT_EQ(saved["AccessToken"].get<std::string>().rfind("token-1234-", 0), 0u);
    EXPECT_FALSE(FolderHoldsText(home, "s3cret"));
}

TEST_F(NetvoraTest, SavedTokenSignsInAfterARestartWithOneCheck) {
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    // Finalize and Initialize stand in for a restart of the player.
    api->Finalize();
    fake.ClearRequests();

    ASSERT_TRUE(api->Initialize(0, 0, 0));
    EXPECT_FALSE(api->IsLoggedIn());
    EXPECT_STREQ(api->GetSavedLogin(), "ann@example.com");
    EXPECT_STREQ(api->SavedPasswordText(api->GetSavedPasswordData()), "");
    // Login without fresh credentials uses the saved token, checked by a single users.get request,
    // again with an empty query.
    ASSERT_EQ(api->Login(), NETVORA_LOGIN_OK);
    EXPECT_STREQ(api->GetUserId(), "1234");
    json requests = fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"], "/method/users.get");
    EXPECT_EQ(requests[0]["query"], "");
}

TEST_F(NetvoraTest, CredentialsOfAnotherAccountBypassTheSavedToken) {
    // Two accounts on the fake, so the second sign-in uses credentials other than the saved ones.
    ASSERT_TRUE(fake.Setup({{"accounts",
                             {{{"login", "ann@example.com"}, {"password", "s3cret pass"}, {"user_id", 1234}},
                              {{"login", "bob@example.com"}, {"password", "pw2"}, {"user_id", 5678}}}}}));
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    fake.ClearRequests();
    ASSERT_EQ(SignInWithPassword("bob@example.com", "pw2"), NETVORA_LOGIN_OK);
    EXPECT_STREQ(api->GetUserId(), "5678");
    EXPECT_STREQ(api->GetSavedLogin(), "bob@example.com");
    json requests = fake.Requests();
    // New credentials go to /token even while a saved token exists.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"], "/token");
    // The password served that one sign-in only: signing in again uses the new token.
    fake.ClearRequests();
    ASSERT_EQ(api->Login(), NETVORA_LOGIN_OK);
    EXPECT_EQ(fake.Requests()[0]["path"], "/method/users.get");
}

TEST_F(NetvoraTest, RefusedTokenIsAnAccessErrorAndIsForgotten) {
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    api->Finalize();
    // Empties the fake's table of known tokens, so the token saved above is no longer accepted.
    ASSERT_TRUE(fake.Setup({{"tokens", json::object()}}));

    ASSERT_TRUE(api->Initialize(0, 0, 0));
    EXPECT_EQ(api->Login(), NETVORA_LOGIN_ACCESS_ERROR);
    EXPECT_FALSE(api->IsLoggedIn());
    // The refused token is cleared in the saved file as well as in memory.
    EXPECT_EQ(json::parse(ReadFile("netvora.json"))["AccessToken"], "");
    // The user then signs in again with the password.
    EXPECT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
}

TEST_F(NetvoraTest, LoginResultsFollowTheServersAnswer) {
    struct Case {
        const char* name;
        json fakeState;
        const char* password;
        int expected;
    };
    // Each case sets a fake state and a password, and every case must leave the module signed out.
    const Case cases[] = {
        {"wrong password", json::object(), "wrong", NETVORA_LOGIN_WRONG_PASSWORD},
        {"no password at all", json::object(), "", NETVORA_LOGIN_WRONG_PASSWORD},
        {"server error", {{"fail_status", 500}}, "s3cret pass", NETVORA_LOGIN_ACCESS_ERROR},
        {"other OAuth error",
         {{"token_override", {400, {{"error", "need_captcha"}}}}},
         "s3cret pass",
         NETVORA_LOGIN_ACCESS_ERROR},
        {"answer without a token",
         {{"token_override", {200, {{"user_id", 1}}}}},
         "s3cret pass",
         NETVORA_LOGIN_ACCESS_ERROR},
        {"connection dropped", {{"drop", true}}, "s3cret pass", NETVORA_LOGIN_NO_CONNECTION},
        {"time-out", {{"delay", 3}}, "s3cret pass", NETVORA_LOGIN_NO_CONNECTION},
    };
    // A one-second timeout, so the three-second delay in the time-out case counts as no
    // connection.
    WriteSettings(R"({"RequestTimeout": 1})");
    for (const Case& c : cases) {
        ASSERT_TRUE(
            fake.Setup({{"fail_status", 0}, {"drop", false}, {"delay", 0}, {"token_override", nullptr}}));
        ASSERT_TRUE(fake.Setup(c.fakeState));
        ASSERT_TRUE(api->Initialize(0, 0, 0));
        EXPECT_EQ(SignInWithPassword("ann@example.com", c.password), c.expected) << c.name;
        EXPECT_FALSE(api->IsLoggedIn()) << c.name;
        api->Finalize();
    }
}

TEST_F(NetvoraTest, NoServerListeningMeansNoConnection) {
    // Port 9 on loopback, expected to have no listener, so the connection is refused outright.
    setenv("VORNEL_VK_OAUTH", "http://127.0.0.1:9/token", 1);
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    EXPECT_EQ(SignInWithPassword(), NETVORA_LOGIN_NO_CONNECTION);
}

TEST_F(NetvoraTest, CallMethodPostsTheParametersWithTokenAndVersion) {
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    // Before sign-in, a call is refused with NETVORA_CALL_NOT_SIGNED_IN.
    EXPECT_EQ(Call("users.get", "uid=5678"), "error " + std::to_string(NETVORA_CALL_NOT_SIGNED_IN));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    fake.ClearRequests();

    json answer = json::parse(Call("users.get", "uid=5678&fields=uid,first_name"));
    EXPECT_EQ(answer["response"][0]["first_name"], "Bob");
    json requests = fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["query"], "");
    std::string token = json::parse(ReadFile("netvora.json"))["AccessToken"];
    // The caller's parameters come first, unchanged, followed by the saved token and the version.
    EXPECT_EQ(requests[0]["body"], "uid=5678&fields=uid,first_name&access_token=" + token + "&v=3.0");

    // A VK error object is an answer like any other.
    EXPECT_NE(Call("no.such", "").find("\"error_code\": 3"), std::string::npos);
}

TEST_F(NetvoraTest, CallMethodRefusesBadNamesAndReportsFailures) {
    WriteSettings(R"({"RequestTimeout": 1})");
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    fake.ClearRequests();
    const std::string bad = "error " + std::to_string(NETVORA_CALL_BAD_ARGUMENT);
    // A name with a path part, a query part, or no name at all is refused before any request is
    // sent.
    EXPECT_EQ(Call("../token", ""), bad);
    EXPECT_EQ(Call("users.get?x=1", ""), bad);
    EXPECT_EQ(Call("", ""), bad);
    EXPECT_TRUE(fake.Requests().empty());

    ASSERT_TRUE(fake.Setup({{"fail_status", 503}}));
    // A failure status from the server maps to an access error, and a delay past the timeout maps
    // to no connection.
    EXPECT_EQ(Call("users.get", ""), "error " + std::to_string(NETVORA_CALL_ACCESS_ERROR));
    ASSERT_TRUE(fake.Setup({{"fail_status", 0}, {"delay", 3}}));
    EXPECT_EQ(Call("users.get", ""), "error " + std::to_string(NETVORA_CALL_NO_CONNECTION));
}

TEST_F(NetvoraTest, HttpsAddressIsNeverTakenAsPlainHttp) {
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    api->Finalize();
    fake.ClearRequests();
    // The fake speaks plain http only: the https address must fail, not fall back.
    std::string https = "https://127.0.0.1:" + fake.BaseUrl().substr(fake.BaseUrl().rfind(':') + 1);
    setenv("VORNEL_VK_API", (https + "/method/").c_str(), 1);
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    EXPECT_NE(api->Login(), NETVORA_LOGIN_OK);
    // The fake received nothing, so no request went out over plain http instead.
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(NetvoraTest, AnswerStreamSeeksFromStartCurrentAndEnd) {
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    NetvoraStream* stream = nullptr;
    ASSERT_EQ(api->CallMethod("status.get", "", &stream), NETVORA_CALL_OK);
    ASSERT_NE(stream, nullptr);
    uint64_t size = 0;
    // Seeking zero from the end reports the size of the answer.
    ASSERT_EQ(stream->Seek(stream, 0, NETVORA_SEEK_END, &size), NETVORA_S_OK);
    EXPECT_GT(size, 10u);
    uint64_t position = 0;
    EXPECT_EQ(stream->Seek(stream, -4, NETVORA_SEEK_CUR, &position), NETVORA_S_OK);
    EXPECT_EQ(position, size - 4);
    // A negative absolute position is refused, and the position stays where it was.
    EXPECT_EQ(stream->Seek(stream, -1, NETVORA_SEEK_SET, &position), NETVORA_E_INVALIDARG);
    EXPECT_EQ(position, size - 4);
    char bytes[16] = {};
    uint32_t got = 0;
    EXPECT_EQ(stream->Read(stream, bytes, sizeof bytes, &got), NETVORA_S_OK);
    EXPECT_EQ(got, 4u);
    // At the end, Read returns NETVORA_S_FALSE and reports zero bytes.
    EXPECT_EQ(stream->Read(stream, bytes, sizeof bytes, &got), NETVORA_S_FALSE);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(stream->Seek(stream, 0, NETVORA_SEEK_SET, nullptr), NETVORA_S_OK);
    EXPECT_EQ(stream->Read(stream, bytes, 1, &got), NETVORA_S_OK);
    EXPECT_EQ(bytes[0], '{');
    stream->Release(stream);
}

TEST_F(NetvoraTest, TwoThreadsCallAtOnceAndEachGetsItsOwnAnswer) {
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    // A small delay on each answer keeps requests from both threads in flight at the same time.
    ASSERT_TRUE(fake.Setup({{"delay", 0.02}}));
    std::atomic<int> wrong{0};
    auto worker = [&](const char* uid, const char* firstName) {
        for (int i = 0; i < 15; ++i) {
            std::string text = Call("users.get", (std::string("uid=") + uid).c_str());
            json answer = json::parse(text, nullptr, false);
            // Each answer must name the user that its own thread asked for, and the signed-in user
            // must stay 1234 throughout.
            if (!answer.is_object() || answer["response"][0]["first_name"] != firstName)
                ++wrong;
            if (!api->IsLoggedIn() || std::string(api->GetUserId()) != "1234")
                ++wrong;
        }
    };
    std::thread first(worker, "5678", "Bob");
    std::thread second(worker, "9012", "Cid");
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    // Fifteen calls from each of two threads: all 30 requests reached the fake.
    EXPECT_EQ(fake.MethodRequests("users.get").size(), 30u);
}

// A call that hangs on a silent server ends at once when cancelled; a refusing cancel also ends the
// calls that follow, until the next Initialize.
TEST_F(NetvoraTest, CancelEndsAHangingCallAtOnce) {
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    ASSERT_TRUE(fake.Setup({{"delay", 5}}));
    const std::string noConnection = "error " + std::to_string(NETVORA_CALL_NO_CONNECTION);
    // One round with refuseLater false and one with true; each cancels, after 300 ms, a call held
    // by the fake's five-second delay.
    for (bool refuseLater : {false, true}) {
        std::string answer;
        const auto started = std::chrono::steady_clock::now();
        std::thread caller([&] { answer = Call("users.get", "uid=5678"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        api->CancelCalls(refuseLater);
        caller.join();
        // The call must end well before the five-second delay would have run out.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(answer, noConnection);
    }
    EXPECT_EQ(Call("users.get", "uid=5678"), noConnection); // refused without a request
    ASSERT_TRUE(fake.Setup({{"delay", 0}}));
    // A new Initialize lifts the refusal; with the delay removed, a signed-in call gets a real
    // answer again.
    ASSERT_TRUE(api->Initialize(0, 0, 0));
    ASSERT_EQ(SignInWithPassword(), NETVORA_LOGIN_OK);
    EXPECT_NE(Call("users.get", "uid=5678").find("Bob"), std::string::npos);
}
