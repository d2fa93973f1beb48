/*
 * Exercises TVkRequests through the VkSessionTest fixture, which loads the Netvora module against
 * a fake VK server, one request kind per test: user audio, search, link refresh, lyrics, add and
 * delete, users and friends, and status. Most tests sign in, seed the fake through Setup with
 * per-owner audio, lyrics or status, call a request that fills a TPlayListModel or returns a
 * value, then check both the result and the exact form parameters the fake received, read through
 * ParamsOf. The helpers build owned-audio records and playlist tracks carrying an expired link, so
 * a refreshed link is easy to tell apart.
 */
#include "vk_session_fixture.h"

#include "playlist/track_list_model.h"

#include <QFileInfo>

#include <thread>

using nlohmann::json;

namespace {

// Builds count records with aid 1 to count for ownerId, each with the default url ending in
// a<aid>.mp3.
json OwnAudio(int count, int ownerId = 1234) {
    json records = json::array();
    for (int i = 1; i <= count; ++i)
        records.push_back(AudioRecord(i, ownerId, "Artist " + std::to_string(i), "Title"));
    return records;
}

// Appends count VK-flagged tracks with aid 1 to count, all sharing one expired url that a refresh
// is expected to replace.
void AddVkTracks(TPlayListModel& list, int count, int ownerId = 1234) {
    for (int i = 1; i <= count; ++i) {
        auto track = std::make_unique<TTrackData>();
        track->VKFlag = true;
        track->aid = QString::number(i);
        track->owner_id = QString::number(ownerId);
        track->filename = QStringLiteral("http://old.vk.com/u1/expired.mp3");
        list.AddItem_(std::move(track));
    }
}

// The signed-in account, id 1234, with no photo.
TUser Ann() {
    return TUser{QStringLiteral("1234"), QStringLiteral("Ann Lee"), QString()};
}

} // namespace

// Without SignIn, each of the seven calls below must fail before any network request, leave the
// list as it was, and report one message.
TEST_F(VkSessionTest, RequestsWithoutSignInShowTheMessageAndChangeNothing) {
    TPlayListModel list;
    AddVkTracks(list, 2);
    requests->GetUserAudio(Ann(), list, true);
    requests->SearchAudio("x", {}, list, true);
    requests->UpdateVKLinks(list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem_(0)->filename, QStringLiteral("http://old.vk.com/u1/expired.mp3"));
    EXPECT_TRUE(requests->GetLyrics("1").isEmpty());
    EXPECT_FALSE(requests->AddAudio("1", "1234"));
    EXPECT_EQ(requests->GetUser("1234", false), nullptr);
    EXPECT_TRUE(requests->GetStatus("1234").isEmpty());
    EXPECT_EQ(messages.size(), 7);
    EXPECT_EQ(messages.front(), QString::fromUtf8("Вызов api функции не возможен"));
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(VkSessionTest, ReplacingUserAudioNamesTheListAfterTheUser) {
    SignIn();
    // The first title carries HTML entities; the expected name shows &amp; decoded while &quot; is
    // left as it was.
    ASSERT_TRUE(fake.Setup({{"audio",
                             {{"1234",
                               {AudioRecord(7, 1234, "Band", "Rock &amp; Roll &quot;live&quot;"),
                                AudioRecord(8, 1234, "Other", "Song")}}}}}));
    TPlayListModel list;
    // The list starts with three tracks of another owner, all of which the replacing load
    // discards.
    AddVkTracks(list, 3, 999);
    requests->GetUserAudio(Ann(), list, true);
    // The owner's uid is sent together with need_user=1.
    EXPECT_EQ(ParamsOf("audio.get"), QStringList{"uid=1234&need_user=1"});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem_(0)->Name, QString::fromUtf8("Band- Rock & Roll &quot;live&quot;"));
    EXPECT_EQ(list.GetItem_(1)->aid, QStringLiteral("8"));
    EXPECT_EQ(list.VKLIST().size(), 2u);
    EXPECT_EQ(list.ListHeader().Name, QString::fromUtf8("Музыка из VK (Ann Lee)"));
    EXPECT_EQ(list.ListHeader().Album, QString::fromUtf8("Ann Lee Музыка из VK"));
    // The header's Tracks field holds the track count as text.
    EXPECT_EQ(list.ListHeader().Tracks, QStringLiteral("2"));

    // Appending keeps what the list holds and its name.
    requests->GetUserAudio(Ann(), list, false);
    // Loading the same two records again without replacing gives four tracks; the header keeps its
    // name and only the count changes.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ListHeader().Name, QString::fromUtf8("Музыка из VK (Ann Lee)"));
    EXPECT_EQ(list.ListHeader().Tracks, QStringLiteral("4"));
}

TEST_F(VkSessionTest, ReplacingWithOnlyTheUserGivesAnEmptyListAndAnErrorChangesNothing) {
    SignIn();
    TPlayListModel list;
    AddVkTracks(list, 3);
    // Replacing with a user the fake holds no records for empties the list instead of keeping the
    // old tracks.
    requests->GetUserAudio(TUser{"5678", "Bob Ray", ""}, list, true); // Bob has no records
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ListHeader().Tracks, QStringLiteral("0"));

    AddVkTracks(list, 3);
    // Neither an API error answer nor an HTTP 500 touches the three tracks, and neither produces a
    // user message.
    ASSERT_TRUE(fake.Setup({{"overrides", {{"audio.get", {{"error", {{"error_code", 15}}}}}}}}));
    requests->GetUserAudio(Ann(), list, true);
    EXPECT_EQ(list.Count(), 3);
    ASSERT_TRUE(fake.Setup({{"fail_status", 500}}));
    requests->GetUserAudio(Ann(), list, true);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(VkSessionTest, SearchSendsTheQueryFormEncodedWithItsOptions) {
    SignIn();
    ASSERT_TRUE(fake.Setup(
        {{"audio",
          {{"5678", {AudioRecord(1, 5678, "Band", "Song"), AudioRecord(2, 5678, "Band", "Other")}}}}}));
    TPlayListModel list;
    AddVkTracks(list, 1);
    // The fake matches one record, so the list grows from one to two tracks and the header counts
    // both.
    requests->SearchAudio("Band Song", TSearchParams{}, list, false);
    EXPECT_EQ(list.Count(), 2); // appended after the track that was there
    EXPECT_EQ(list.GetItem_(1)->Name, QStringLiteral("Band- Song"));
    EXPECT_EQ(list.ListHeader().Name, QString::fromUtf8("Поиск по запросу Band Song"));
    EXPECT_EQ(list.ListHeader().Album, QString::fromUtf8("Результат поиска по запросу: Band Song"));
    EXPECT_EQ(list.ListHeader().Tracks, QStringLiteral("2"));

    // Replacing with a query that matches nothing empties the list.
    requests->SearchAudio(QString::fromUtf8("Привет"), TSearchParams{true, 2, true}, list, true);
    EXPECT_EQ(list.Count(), 0);
    requests->SearchAudio("a&b=c", TSearchParams{false, 1, false}, list, true);
    // The query is form-encoded: spaces become +, & and = are percent-encoded, and non-ASCII text
    // is sent as percent-encoded UTF-8. The options map to auto_complete, sort and lyrics, where
    // auto_complete and lyrics appear only when true, sort always appears and count is fixed at
    // 500.
    EXPECT_EQ(ParamsOf("audio.search"),
              (QStringList{"q=Band+Song&sort=0&count=500",
                           "q=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82&auto_complete=1&sort=2&lyrics=1&count=500",
                           "q=a%26b%3Dc&sort=1&count=500"}));
}

TEST_F(VkSessionTest, LinksAreRefreshedInBatchesOf200) {
    SignIn();
    ASSERT_TRUE(fake.Setup({{"audio", {{"1234", OwnAudio(450)}}}}));
    TPlayListModel single;
    AddVkTracks(single, 1);
    requests->UpdateVKLinks(single);
    // Ids go as owner_aid pairs joined by commas in the audios parameter.
    EXPECT_EQ(ParamsOf("audio.getById"), QStringList{"audios=1234_1"});
    EXPECT_EQ(single.GetItem_(0)->filename, QStringLiteral("http://cs1-2.vk.com/u1234/audio/a1.mp3"));

    fake.ClearRequests();
    TPlayListModel list;
    // 450 tracks are split into batches of 200, 200 and 50, in list order.
    AddVkTracks(list, 450);
    requests->UpdateVKLinks(list);
    const QStringList calls = ParamsOf("audio.getById");
    ASSERT_EQ(calls.size(), 3);
    // Commas plus one gives the number of ids in a batch.
    EXPECT_EQ(calls[0].count(u',') + 1, 200);
    EXPECT_EQ(calls[1].count(u',') + 1, 200);
    EXPECT_EQ(calls[2].count(u',') + 1, 50);
    EXPECT_TRUE(calls[0].startsWith("audios=1234_1,1234_2,"));
    EXPECT_TRUE(calls[2].endsWith(",1234_450"));
    // The last track receives record 450's link, so answers are matched back to the right track
    // across batches.
    EXPECT_EQ(list.GetItem_(449)->filename, QStringLiteral("http://cs1-2.vk.com/u1234/audio/a450.mp3"));
}

TEST_F(VkSessionTest, ARecordGoneFromVkKeepsItsLinkAndShiftsNoOther) {
    SignIn();
    json records = OwnAudio(3);
    // Erasing index 1 removes the record whose aid is 2.
    records.erase(1); // record 2 was deleted on VK
    ASSERT_TRUE(fake.Setup({{"audio", {{"1234", records}}}}));
    TPlayListModel list;
    AddVkTracks(list, 3);
    requests->UpdateVKLinks(list);
    // The tracks are matched by id rather than by position: the second keeps its expired link and
    // the third still gets record 3's link.
    EXPECT_EQ(list.GetItem_(0)->filename, QStringLiteral("http://cs1-2.vk.com/u1234/audio/a1.mp3"));
    EXPECT_EQ(list.GetItem_(1)->filename, QStringLiteral("http://old.vk.com/u1/expired.mp3"));
    EXPECT_EQ(list.GetItem_(2)->filename, QStringLiteral("http://cs1-2.vk.com/u1234/audio/a3.mp3"));
}

TEST_F(VkSessionTest, LyricsAddDeleteAndStatusUseTheirMethods) {
    SignIn();
    ASSERT_TRUE(fake.Setup({{"audio", {{"5678", OwnAudio(2, 5678)}}},
                            {"lyrics", {{"70", "line one\nline two"}}},
                            {"status", {{"1234", "Sunny &amp; warm"}}}}));
    // Lyrics 70 exists; 71 is unknown to the fake and yields an empty string.
    EXPECT_EQ(requests->GetLyrics("70"), QStringLiteral("line one\nline two"));
    EXPECT_TRUE(requests->GetLyrics("71").isEmpty()); // an error answer
    // The status text comes back with &amp; decoded.
    EXPECT_EQ(requests->GetStatus("1234"), QStringLiteral("Sunny & warm"));
    EXPECT_TRUE(requests->AddAudio("2", "5678"));
    EXPECT_FALSE(requests->AddAudio("9", "5678"));
    EXPECT_TRUE(requests->DeleteAudio("1001", "1234"));
    EXPECT_FALSE(requests->DeleteAudio("1", "5678"));
    // Each call sends only its own ids, with add and delete sending aid before oid.
    EXPECT_EQ(ParamsOf("audio.getLyrics"), (QStringList{"lyrics_id=70", "lyrics_id=71"}));
    EXPECT_EQ(ParamsOf("status.get"), QStringList{"uid=1234"});
    EXPECT_EQ(ParamsOf("audio.add"), (QStringList{"aid=2&oid=5678", "aid=9&oid=5678"}));
    EXPECT_EQ(ParamsOf("audio.delete"), (QStringList{"aid=1001&oid=1234", "aid=1&oid=5678"}));
}

TEST_F(VkSessionTest, UsersAndFriendsComeWithCachedPhotos) {
    SignIn();
    // With withPhoto false the user comes back named but with no photo fetched.
    auto bob = requests->GetUser("5678", false);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->Name, QStringLiteral("Bob Ray"));
    EXPECT_TRUE(bob->photo.isEmpty());
    // An id the fake does not know gives nullptr.
    EXPECT_EQ(requests->GetUser("4444", true), nullptr); // VK knows no such user

    TUserList friends;
    // The list starts with one blank user, which is gone after loading.
    friends.push_back(std::make_unique<TUser>());
    requests->LoadFriends(friends);
    ASSERT_EQ(friends.size(), 3u);
    EXPECT_EQ(friends[0]->uid, QStringLiteral("1234"));
    EXPECT_EQ(friends[1]->Name, QStringLiteral("Bob Ray"));
    EXPECT_EQ(friends[2]->uid, QStringLiteral("9012"));
    // Photos are stored in the Cache folder under the settings home.
    EXPECT_EQ(friends[0]->photo, home.path() + "/Cache/ann.jpg");
    EXPECT_TRUE(QFileInfo(friends[2]->photo).isFile());
    // Loading friends sends the same parameter text, with order=hints, to both users.get and
    // friends.get.
    const QString own = "uid=1234&fields=uid,first_name,last_name,photo&order=hints";
    EXPECT_EQ(ParamsOf("users.get"), (QStringList{"uid=5678&fields=uid,first_name,last_name,photo",
                                                  "uid=4444&fields=uid,first_name,last_name,photo", own}));
    EXPECT_EQ(ParamsOf("friends.get"), QStringList{own});
    EXPECT_EQ(fake.Requests().size(), 7u); // 3 users.get, friends.get, three photos

    // Cached photos are not fetched again.
    fake.ClearRequests();
    requests->LoadFriends(friends);
    // A second load repeats only the two API calls, since every photo is already cached.
    EXPECT_EQ(fake.Requests().size(), 2u);
}

TEST_F(VkSessionTest, StatusFallsBackToTheTrackName) {
    SignIn();
    ASSERT_TRUE(fake.Setup({{"audio", {{"1234", OwnAudio(1)}}}}));
    // For a VK track whose record exists, SetStatus sends audio=owner_aid instead of text.
    TTrackData vk;
    vk.VKFlag = true;
    vk.owner_id = "1234";
    vk.aid = "1";
    vk.Name = QString::fromUtf8("Группа- Песня & co");
    requests->SetStatus(QString(), &vk); // VK takes the record
    vk.aid = "5";
    requests->SetStatus(QString(), &vk); // no such record: the name goes as text
    TTrackData local = vk;
    local.VKFlag = false;
    requests->SetStatus(QString(), &local);
    requests->SetStatus(QStringLiteral("Back soon"), nullptr);
    // The missing record shows as an audio attempt followed by a text retry, the local track goes
    // straight to text, and with no track the given text is sent; the name is form-encoded,
    // including its hyphen and ampersand.
    EXPECT_EQ(
        ParamsOf("status.set"),
        (QStringList{"audio=1234_1", "audio=1234_5",
                     "text=%D0%93%D1%80%D1%83%D0%BF%D0%BF%D0%B0%2D+%D0%9F%D0%B5%D1%81%D0%BD%D1%8F+%26+co",
                     "text=%D0%93%D1%80%D1%83%D0%BF%D0%BF%D0%B0%2D+%D0%9F%D0%B5%D1%81%D0%BD%D1%8F+%26+co",
                     "text=Back+soon"}));

    // No answer at all ends the attempt.
    fake.ClearRequests();
    // After HTTP 502 the audio attempt is made once and no text retry follows.
    ASSERT_TRUE(fake.Setup({{"fail_status", 502}}));
    requests->SetStatus(QString(), &vk);
    EXPECT_EQ(ParamsOf("status.set"), QStringList{"audio=1234_5"});
}

TEST_F(VkSessionTest, StatusFromTheOpeningThreadOverlapsAListRequest) {
    SignIn();
    // A small delay on every answer makes the status calls from the second thread overlap the list
    // loads.
    ASSERT_TRUE(
        fake.Setup({{"audio", {{"1234", OwnAudio(40)}}}, {"status", {{"1234", "Hello"}}}, {"delay", 0.01}}));
    QStringList statuses;
    // Ten status calls on a second thread run while the main thread replaces the list ten times;
    // each status must arrive whole and the list must end with all 40 records.
    std::thread opener([&] {
        for (int i = 0; i < 10; ++i)
            statuses << requests->GetStatus("1234");
    });
    TPlayListModel list;
    for (int i = 0; i < 10; ++i)
        requests->GetUserAudio(Ann(), list, true);
    // Joined before checking, so statuses is no longer being written.
    opener.join();
    EXPECT_EQ(list.Count(), 40);
    EXPECT_EQ(statuses, QStringList(10, "Hello"));
}
