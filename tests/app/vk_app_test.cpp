#include "app/player_app.h"
#include "fakes/vk_fake_server.h"
#include "playlist/playlist_session.h"
#include "playlist/track_list_model.h"
#include "skin/list_update.h"
#include "support/fake_user_prompts.h"
#include "support/file_io.h"
#include "support/loop_stall.h"
#include "support/qt_print.h"
#include "ui/playlist/play_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using nlohmann::json;

namespace {

// The whole player in this process, signed in with a saved token, against a fake VK server that
// answers every call only after five seconds.
class VkAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fake.Start(&error)) << error;
        ASSERT_TRUE(home.isValid());
        setenv("VORNEL_HOME", home.path().toUtf8().constData(), 1);
        setenv("VORNEL_VK_API", fake.ApiUrl().c_str(), 1);
        setenv("VORNEL_VK_OAUTH", fake.OAuthUrl().c_str(), 1);
        const json record = {{"aid", 1},
                             {"owner_id", 1234},
                             {"artist", "Own"},
                             {"title", "One"},
                             {"duration", 100},
                             {"lyrics_id", ""},
                             {"url", "http://127.0.0.1:9/expired/a1.mp3"}};
        ASSERT_TRUE(fake.Setup({{"tokens", {{"tok", 1234}}},
                                {"audio", {{"1234", json::array({record})}}},
                                {"delay", kVkSeconds}}));
        WriteAll(home.filePath("netvora.json"),
                 R"({"Login": "ann@example.com", "AccessToken": "tok", "UserId": "1234"})");
        WriteAll(
            home.filePath("vornel.ini"),
            "[Main]\r\nOpenPl=1\r\n[Options]\r\nCheckExt=0\r\nVKLogin=1\r\nDefVkLoad=1\r\nRunPlay=0\r\n");
    }

    static TPlay_List* PlaylistWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<TPlay_List*>(widget))
                return list;
        return nullptr;
    }

    static constexpr int kVkSeconds = 5;
    static constexpr qint64 kWaitBoundMs = 1000;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Every step runs two to three times slower under the sanitizers; a wait on VK is still seconds.
    static constexpr qint64 kBlockedBoundMs = 150;
#else
    static constexpr qint64 kBlockedBoundMs = 50;
#endif
    static void ExpectNoWait(LoopStallMeter& stall) {
        const qint64 longest = stall.LongestMs();
        const qint64 blocked = stall.LongestBlockedMs();
        std::printf("longest event-loop stall: %lld ms, of it blocked: %lld ms\n",
                    static_cast<long long>(longest), static_cast<long long>(blocked));
        EXPECT_LT(blocked, kBlockedBoundMs);
        EXPECT_LT(longest, kWaitBoundMs);
    }
    VkFakeServer fake;
    QTemporaryDir home;
    FakeUserPrompts prompts;
};

} // namespace

// Start-up filling the list from VK, a library user's records, a link renewal and the exit: the
// event loop turns all along, and the exit does not wait for the call still out. Every VK answer
// takes five seconds, so a wait on VK shows as seconds blocked. The interface thread may block 50 ms
// at most in one turn (an X round trip, a small file); the whole turn is held to a second only, as a
// loaded machine painting the windows takes longer than 50 ms without waiting on anything.
TEST_F(VkAppTest, NothingWaitsOnASlowVkServer) {
    auto player = std::make_unique<PlayerApp>(QStringList{}, &prompts);
    ASSERT_TRUE(player->Startup());
    TPlaylistSession& session = player->Session();
    {
        LoopStallMeter stall;
        // Sign-in check, status, the library's own user, the records: one after another.
        ASSERT_TRUE(LoopStallMeter::RunUntil([&] { return player->StartupDone(); }, 40000));
        ExpectNoWait(stall);
    }
    ASSERT_EQ(session.Model().Count(), 1);
    EXPECT_EQ(session.Model().GetItem_(0)->aid, QStringLiteral("1"));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('|').toStdString();

    TPlay_List* playlist = PlaylistWindow();
    ASSERT_NE(playlist, nullptr);
    {
        LoopStallMeter stall;
        emit playlist->VKUserAppend(0); // "Добавить к текущему" of the signed-in user
        ASSERT_TRUE(LoopStallMeter::RunUntil([&] { return session.Model().Count() == 2; }, 20000));
        ExpectNoWait(stall);
    }

    {
        // The record's link is dead: the open renews the list's links through VK.
        LoopStallMeter stall;
        fake.ClearRequests();
        session.Select(0);
        session.PlaySelected(true);
        ASSERT_TRUE(
            LoopStallMeter::RunUntil([&] { return !fake.MethodRequests("audio.getById").empty(); }, 10000))
            << fake.Requests().dump();
        LoopStallMeter::RunUntil([] { return false; }, 500);
        ExpectNoWait(stall);
    }

    // The renewal is still waiting for VK.
    QElapsedTimer exit;
    exit.start();
    player->ExitRoutine();
    EXPECT_LT(exit.elapsed(), kWaitBoundMs);
    player.reset();
    EXPECT_LT(exit.elapsed(), 1000);
    EXPECT_TRUE(QFile::exists(home.filePath("CurList.vnpl")));
}
