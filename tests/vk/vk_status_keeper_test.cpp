#include "vk_session_fixture.h"

#include "vk/vk_open_gate.h"
#include "vk/vk_status_keeper.h"

using nlohmann::json;

namespace {

TTrackData VkTrack() {
    TTrackData track;
    track.VKFlag = true;
    track.aid = QStringLiteral("11");
    track.owner_id = QStringLiteral("5678");
    track.Name = QStringLiteral("Bob- A");
    return track;
}

} // namespace

// The status is read once, before the first title goes out, and the user's own text comes back.
TEST_F(VkSessionTest, TheKeptStatusIsReadOnceAndGivenBack) {
    ASSERT_TRUE(fake.Setup({{"status", {{"1234", "at the sea"}}},
                            {"audio", {{"5678", json::array({AudioRecord(11, 5678, "Bob", "A")})}}}}));
    SignIn();
    TVkStatusKeeper keeper(netvora);
    EXPECT_FALSE(keeper.Kept());
    const TTrackData track = VkTrack();
    keeper.Broadcast(*requests, track);
    keeper.Broadcast(*requests, track);
    EXPECT_EQ(ParamsOf("status.get"), QStringList{QStringLiteral("uid=1234")});
    EXPECT_EQ(ParamsOf("status.set"), QStringList(2, QStringLiteral("audio=5678_11")));
    EXPECT_EQ(keeper.Kept(), QStringLiteral("at the sea"));

    EXPECT_TRUE(keeper.Restore(*requests, true, true));
    EXPECT_EQ(ParamsOf("status.set").last(), QStringLiteral("text=at+the+sea"));
}

// One rule for both restores (the switch going off, the exit): signed in, interaction on,
// broadcasting on (or on until just now) and something kept.
TEST_F(VkSessionTest, ARestoreIsDueOnlyWithEverythingInPlace) {
    SignIn();
    TVkStatusKeeper keeper(netvora);
    EXPECT_FALSE(keeper.RestoreDue(true, true)); // nothing kept yet
    keeper.SignedIn(*requests);
    ASSERT_TRUE(keeper.Kept());
    const struct {
        bool interaction;
        bool broadcast;
        bool due;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(keeper.RestoreDue(c.interaction, c.broadcast), c.due) << c.interaction << c.broadcast;
    fake.ClearRequests();
    EXPECT_FALSE(keeper.Restore(*requests, true, false));
    EXPECT_TRUE(fake.MethodRequests("status.set").empty());

    // Signed out: nothing goes out, and a new sign-in starts from what VK says then.
    netvora.Api().Finalize();
    ASSERT_TRUE(netvora.Api().Initialize(0, 0, 0));
    EXPECT_FALSE(keeper.Restore(*requests, true, true));
    keeper.SignedIn(*requests);
    EXPECT_FALSE(keeper.Kept());
}

TEST(VkOpenGate, SaysWhatOpeningTheVkWindowDoesFirst) {
    const struct {
        bool interaction;
        bool signedIn;
        bool savedLogin;
        TVkOpenStep step;
    } cases[] = {
        {true, true, true, TVkOpenStep::Show},           {true, false, true, TVkOpenStep::SignInSaved},
        {true, false, false, TVkOpenStep::AskToSignIn},  {false, false, false, TVkOpenStep::AskToSwitchOn},
        {false, true, true, TVkOpenStep::AskToSwitchOn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VkOpenStep(c.interaction, c.signedIn, c.savedLogin), c.step)
            << c.interaction << c.signedIn << c.savedLogin;
    EXPECT_TRUE(VkOpenStepText(TVkOpenStep::AskToSignIn).contains(QStringLiteral("\"Вход\"")));
    EXPECT_TRUE(
        VkOpenStepText(TVkOpenStep::AskToSwitchOn).contains(QStringLiteral("Взаимодействовать с VK")));
    EXPECT_TRUE(VkOpenStepText(TVkOpenStep::Show).isEmpty());
}
