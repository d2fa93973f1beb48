/*
 * Tests the VK music window TVK_MUS against the fake VK server of VkWindowTest, checking the
 * friends list, the record list, the captions and the TVkMusicSession signals. Each test opens the
 * window, then clicks friends, searches or looks up ids, and follows each such command with
 * ASSERT_TRUE(WaitIdle()) before reading its results. Failed requests, delays and expired tokens
 * come from reconfiguring the fake server mid-test, and signal connections record whether
 * BusyEnded comes before the message or question that follows it.
 */
#include "vk_window_fixture.h"

#include "playlist/track_list_model.h"
#include "skin/img_play_list.h"
#include "ui/vk/img_friends_list.h"
#include "vk/vk_music_session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

using nlohmann::json;

// The caption counts 2 friends while the list holds 3 rows, Ann Lee first and selected; her
// records load on opening without any BusyStarted.
TEST_F(VkWindowTest, OpeningShowsFriendsAndTheFirstUsersRecords) {
    QSignalSpy busy(&window->Session(), &TVkMusicSession::BusyStarted);
    OpenWindow();
    EXPECT_EQ(window->FriendsCaption()->text(), QStringLiteral("Аудиозаписи друзей (2)"));
    ASSERT_EQ(window->FriendsList()->Count(), 3);
    EXPECT_EQ(window->FriendsList()->GetItem_(0)->Name, QStringLiteral("Ann Lee"));
    EXPECT_EQ(window->FriendsList()->ItemIndex(), 0);
    // The first user's records came without the busy window.
    EXPECT_EQ(busy.count(), 0);
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(List().GetItem_(0)->Name, QStringLiteral("Own- One"));
    EXPECT_EQ(window->ListCaption()->text(), QStringLiteral("В списке 2 аудиозаписей"));
    EXPECT_EQ(window->Session().CurrentVKUid(), QStringLiteral("1234"));
    EXPECT_EQ(window->Main_PlayList()->ItemIndex(), 0);
}

// An empty friends.get answer gives a count of 0 and a single row.
TEST_F(VkWindowTest, AnEmptyFriendsAnswerCountsNoFriends) {
    ASSERT_TRUE(fake.Setup({{"overrides", {{"friends.get", {{"response", json::array()}}}}}}));
    OpenWindow();
    EXPECT_EQ(window->FriendsCaption()->text(), QStringLiteral("Аудиозаписи друзей (0)"));
    EXPECT_EQ(window->FriendsList()->Count(), 1);
    // Without even the own user nothing is loaded and nothing breaks.
    ASSERT_TRUE(fake.Setup(
        {{"overrides",
          {{"friends.get", {{"response", json::array()}}}, {"users.get", {{"response", json::array()}}}}}}));
    List().Clear();
    OpenWindow();
    EXPECT_EQ(window->FriendsCaption()->text(), QStringLiteral("Аудиозаписи друзей (0)"));
    EXPECT_EQ(List().Count(), 0);
}

// Loading Bob at row 1 emits one BusyStarted and one BusyEnded, names the list after him and makes
// 5678 the current uid.
TEST_F(VkWindowTest, ClickingAFriendLoadsTheirRecordsUnderTheBusyWindow) {
    OpenWindow();
    QSignalSpy started(&window->Session(), &TVkMusicSession::BusyStarted);
    QSignalSpy ended(&window->Session(), &TVkMusicSession::BusyEnded);
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    ASSERT_EQ(List().Count(), 3);
    EXPECT_EQ(List().ListHeader().Name, QStringLiteral("Музыка из VK (Bob Ray)"));
    EXPECT_EQ(window->ListCaption()->text(), QStringLiteral("В списке 3 аудиозаписей"));
    EXPECT_EQ(window->Session().CurrentVKUid(), QStringLiteral("5678"));
}

// Row 2 is played from Bob's list; reloading Bob keeps played index 2, while Ann's list at row 0
// has -1.
TEST_F(VkWindowTest, ReloadingTheSameFriendKeepsThePlayingMark) {
    OpenWindow();
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    SelectRow(2);
    QSignalSpy play(window.get(), &TVK_MUS::PlayRequested);
    window->ListDoubleClick();
    ASSERT_EQ(play.count(), 1);
    EXPECT_EQ(List().PlayedIndex(), 2);

    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(List().PlayedIndex(), 2);
    // Another user's list has nothing playing.
    window->FriendClick(0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(List().PlayedIndex(), -1);
}

// The adder gets the uid of the user whose list is shown; the action is off for Ann's list, for
// Cid, and after a search, which leaves no current uid.
TEST_F(VkWindowTest, AddingAUserToTheLibraryNeedsAnotherUsersList) {
    std::vector<QString> added;
    window->SetLibraryAdder([&added](const TUser& user) { added.push_back(user.uid); });
    OpenWindow();
    EXPECT_FALSE(window->AddUserAction()->isEnabled()); // the own list
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(window->AddUserAction()->isEnabled());
    window->AddUserToLibraryClick();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], QStringLiteral("5678"));

    window->FriendClick(2); // Cid has no records
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(window->AddUserAction()->isEnabled());

    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    window->SearchField()->setText(QStringLiteral("bob"));
    window->SearchVKClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(window->ListCaption()->text(), QStringLiteral("Найдено 3 аудиозаписей"));
    EXPECT_TRUE(window->Session().CurrentVKUid().isEmpty());
    EXPECT_FALSE(window->AddUserAction()->isEnabled());
}

// Parameters are sent in this order: the query with its space as +, auto_complete, sort as the box
// index 2, lyrics and count 500.
TEST_F(VkWindowTest, SearchSendsTheChosenOptions) {
    OpenWindow();
    fake.ClearRequests();
    window->SearchField()->setText(QStringLiteral("bob a"));
    window->AutoCompleteBox()->setChecked(true);
    window->LyricsBox()->setChecked(true);
    window->SortBox()->setCurrentIndex(2);
    window->SearchVKClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ParamsOf("audio.search"),
              QStringList{QStringLiteral("q=bob+a&auto_complete=1&sort=2&lyrics=1&count=500")});
    EXPECT_EQ(List().Count(), 1);
    // Opening again puts the sort choice back to its first entry.
    window->UpdateVKList();
    EXPECT_EQ(window->SortBox()->currentIndex(), 0);
    ASSERT_TRUE(WaitIdle());
}

// The entered id is trimmed, so " 5678 " loads Bob's three records; an unknown id leaves the list
// and gives one message; a cancelled input sends no users.get request.
TEST_F(VkWindowTest, UserIdLookUp) {
    OpenWindow();
    prompts.inputValue = QStringLiteral(" 5678 ");
    window->GetByIdClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(List().Count(), 3);
    EXPECT_EQ(window->Session().CurrentVKUid(), QStringLiteral("5678"));

    prompts.inputValue = QStringLiteral("424242");
    window->GetByIdClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(List().Count(), 3); // left as it was
    ASSERT_EQ(prompts.informations.size(), 1);
    EXPECT_EQ(prompts.informations[0], QStringLiteral("Пользователь ВК с id 424242 не найден"));

    prompts.inputAccepted = false;
    fake.ClearRequests();
    window->GetByIdClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(fake.MethodRequests("users.get").empty());
}

// A 5 ms precise timer records the largest gap between its ticks while audio.get is delayed 2 s; a
// gap under 50 ms shows the event loop kept turning during the request.
TEST_F(VkWindowTest, TheWindowKeepsPaintingWhileVkTakesTwoSeconds) {
    OpenWindow();
    ASSERT_TRUE(fake.Setup({{"method_delay", {{"audio.get", 2}}}}));
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            longestGap = std::max(longestGap, now - last);
        last = now;
    });
    ticker.start(5);
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    ticker.stop();
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_LT(longestGap, 50);
    EXPECT_EQ(List().Count(), 3);
}

// A friend's records that do not come leave the list, the highlight on the friend whose records it
// shows, and the box comes only after the busy window closed.
TEST_F(VkWindowTest, AFailedRequestLeavesTheListAndSaysSo) {
    OpenWindow();
    ASSERT_TRUE(fake.Setup({{"fail_status", 500}}));
    QStringList order;
    QObject::connect(&window->Session(), &TVkMusicSession::BusyEnded, [&order] { order << "busy off"; });
    QObject::connect(&window->Session(), &TVkMusicSession::Message,
                     [&order](const QString&) { order << "box"; });
    window->FriendsList()->SetItemIndex(1); // as the click left it
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(List().Count(), 2);
    EXPECT_EQ(window->Session().CurrentVKUid(), QStringLiteral("1234"));
    EXPECT_EQ(window->Session().CurrentVKUser().uid, QStringLiteral("1234"));
    // The highlight goes back to row 0, Ann, whose records are still shown.
    EXPECT_EQ(window->FriendsList()->ItemIndex(), 0);
    ASSERT_EQ(prompts.informations.size(), 1);
    EXPECT_EQ(prompts.informations[0], TVkMusicSession::kNoAnswerMessage);
    EXPECT_EQ(order, QStringList({"busy off", "box"}));

    // After a search no friend's records are shown: the highlight goes.
    ASSERT_TRUE(fake.Setup({{"fail_status", 0}}));
    // A search that succeeds leaves no friend's list shown, so the failed friend click that
    // follows leaves no highlight, -1.
    window->SearchVKClick();
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(fake.Setup({{"fail_status", 500}}));
    window->FriendsList()->SetItemIndex(1);
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(window->FriendsList()->ItemIndex(), -1);
}

// With an empty tokens object on the fake server the request fails authorization: the list is
// kept, SignInNeeded fires once, one notice and no information box, and BusyEnded comes before
// AuthorizationLost.
TEST_F(VkWindowTest, AnExpiredTokenAsksToSignInAndKeepsTheList) {
    OpenWindow();
    ASSERT_TRUE(fake.Setup({{"tokens", json::object()}}));
    QSignalSpy signIn(window.get(), &TVK_MUS::SignInNeeded);
    QStringList order;
    QObject::connect(&window->Session(), &TVkMusicSession::BusyEnded, [&order] { order << "busy off"; });
    QObject::connect(&window->Session(), &TVkMusicSession::AuthorizationLost,
                     [&order] { order << "question"; });
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(List().Count(), 2);
    EXPECT_EQ(signIn.count(), 1);
    EXPECT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.informations.isEmpty());
    EXPECT_EQ(order, QStringList({"busy off", "question"}));
}

// After netvora.Unload() a search only shows the one information message and loads no records.
TEST_F(VkWindowTest, NotSignedInShowsTheMessageAndNothingElse) {
    netvora.Unload();
    window->SearchField()->setText(QStringLiteral("x"));
    window->SearchVKClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Вызов api функции не возможен")});
    EXPECT_EQ(List().Count(), 0);
}
