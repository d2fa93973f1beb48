/*
 * Checks the helpers that turn VK JSON into model objects: TrackFromJSON for audio records,
 * UploaderFromUrl and FormatFromUrl for pieces of a record's url, and UserFromJSON for users with
 * an optionally cached photo. The track tests pin both the mapped fields and the defaults, and
 * show that a field of the wrong JSON type reads as if it were absent. The user tests pass a
 * TPhotoFetcher lambda that records each url and writes a three-byte file, so they can count
 * fetches and make them fail on demand.
 */
#include "vk/vk_json.h"

#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Invalid text, or text that is not an object, yields an empty QJsonObject.
QJsonObject Object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST(TrackFromJSON, MapsAVkAudioRecord) {
    auto track = TrackFromJSON(Object(R"({"aid": 456239017, "owner_id": -42, "artist": "Band",
        "title": "Song", "duration": 215, "url": "http://cs4-1v4.vk.com/u17/audios/7f3a.mp3?extra=a.b",
        "lyrics_id": "8812"})"));
    EXPECT_TRUE(track->VKFlag);
    EXPECT_TRUE(track->InfoUpdt);
    EXPECT_FALSE(track->CUEFlag);
    EXPECT_FALSE(track->InBest);
    EXPECT_EQ(track->BitRate, 0);
    EXPECT_EQ(track->Freq, 0);
    // The name joins artist and title with a hyphen right after the artist and a space before the
    // title, so Band and Song give Band- Song.
    EXPECT_EQ(track->Name, QStringLiteral("Band- Song"));
    EXPECT_EQ(track->OrigName, track->Name);
    EXPECT_EQ(track->filename, QStringLiteral("http://cs4-1v4.vk.com/u17/audios/7f3a.mp3?extra=a.b"));
    EXPECT_EQ(track->time, 215);
    // Format is the upper-cased extension of the url path; the query after the question mark is
    // ignored.
    EXPECT_EQ(track->Format, QStringLiteral("MP3"));
    EXPECT_EQ(track->aid, QStringLiteral("456239017"));
    EXPECT_EQ(track->owner_id, QStringLiteral("-42"));
    // The uploader id is the digits after the u of the first path segment, so u17 gives 17.
    EXPECT_EQ(track->Uploader_id, QStringLiteral("17"));
    EXPECT_EQ(track->lyrics_id, QStringLiteral("8812"));
}

TEST(TrackFromJSON, AbsentOrWronglyTypedFieldsGiveZeroOrEmpty) {
    auto empty = TrackFromJSON(QJsonObject());
    // With nothing to read, the name is only the separator, numeric ids print as 0 and text fields
    // stay empty.
    EXPECT_EQ(empty->Name, QStringLiteral("- "));
    EXPECT_EQ(empty->aid, QStringLiteral("0"));
    EXPECT_EQ(empty->owner_id, QStringLiteral("0"));
    EXPECT_EQ(empty->time, 0);
    EXPECT_TRUE(empty->filename.isEmpty());
    EXPECT_TRUE(empty->Format.isEmpty());
    EXPECT_TRUE(empty->lyrics_id.isEmpty());
    EXPECT_TRUE(empty->VKFlag);

    // Every field has an unexpected type, including a numeric string for aid and a fractional
    // owner_id, and each one is read as missing.
    auto wrong = TrackFromJSON(Object(R"({"aid": "12", "owner_id": 1.5, "artist": 7, "title": ["x"],
        "duration": "200", "url": 3, "lyrics_id": 99})"));
    EXPECT_EQ(wrong->aid, QStringLiteral("0"));
    EXPECT_EQ(wrong->owner_id, QStringLiteral("0"));
    EXPECT_EQ(wrong->Name, QStringLiteral("- "));
    EXPECT_EQ(wrong->time, 0);
    EXPECT_TRUE(wrong->filename.isEmpty());
    EXPECT_TRUE(wrong->lyrics_id.isEmpty());
}

TEST(UploaderFromUrl, CutsTheIdFromTheFirstPathSegment) {
    struct Case {
        const char* url;
        const char* id;
    };
    // The hosts vary while the expected id always comes from the first path segment; an empty url
    // gives an empty id.
    const Case cases[] = {
        {"http://cs1234.vk.com/u5678/audio/abc.mp3", "5678"},
        {"http://cs1234.userapi.com/u91/audio/abc.mp3", "91"},
        {"http://cs9.vkontakte.ru/u42/audio/x.mp3", "42"},
        {"http://cs1-2.vk.me/u1234/audio/abc.mp3", "1234"},
        {"http://cs1.vk.com/u77", ""}, // no "/" after the id
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UploaderFromUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.id)) << c.url;
}

TEST(FormatFromUrl, TakesThePathsExtension) {
    EXPECT_EQ(FormatFromUrl("http://h.com/u1/a/x.mp3"), QStringLiteral("MP3"));
    EXPECT_EQ(FormatFromUrl("http://h.com/u1/a/x.ogg?extra=1.2"), QStringLiteral("OGG"));
    // A path with no extension gives an empty format.
    EXPECT_EQ(FormatFromUrl("http://h.com/u1/a/x"), QString());
}

class UserFromJSONTest : public ::testing::Test {
protected:
    QTemporaryDir cache;
    QStringList fetched;
    bool fetchSucceeds = true;
    // Records each url before deciding, so failed fetches are counted too; on success it writes
    // three bytes at path and reports whether all three were written.
    TPhotoFetcher fetch = [this](const QString& url, const QString& path) {
        fetched << url;
        if (!fetchSucceeds)
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("img") == 3;
    };
    // Builds user 1234 with a fixed name and the given photo url; withPhoto decides whether
    // UserFromJSON may fetch the photo into the cache folder.
    std::unique_ptr<TUser> User(const char* photo, bool withPhoto = true) {
        QJsonObject object{{"uid", 1234}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"photo", photo}};
        return UserFromJSON(object, withPhoto, cache.path(), fetch);
    }
};

TEST_F(UserFromJSONTest, MapsIdAndNameAndSkipsThePhotoWhenNotAsked) {
    auto user = User("https://pp.vk.me/c1/a_1.jpg", false);
    EXPECT_EQ(user->uid, QStringLiteral("1234"));
    EXPECT_EQ(user->Name, QStringLiteral("Ann Lee"));
    EXPECT_TRUE(user->photo.isEmpty());
    EXPECT_TRUE(fetched.isEmpty());
    // A string uid is read as absent and gives 0, and missing names leave only the joining space.
    auto nameless = UserFromJSON(QJsonObject{{"uid", "12"}}, false, cache.path(), fetch);
    EXPECT_EQ(nameless->uid, QStringLiteral("0"));
    EXPECT_EQ(nameless->Name, QStringLiteral(" "));
}

TEST_F(UserFromJSONTest, FetchesAMissingPhotoOnceKeepingHttps) {
    auto user = User("https://pp.vk.me/c1/a_1.jpg");
    // The cached file is named after the last path segment of the url and sits directly in the
    // cache folder, while the fetcher receives the https url unchanged.
    EXPECT_EQ(user->photo, QDir(cache.path()).filePath("a_1.jpg"));
    EXPECT_EQ(fetched, QStringList{"https://pp.vk.me/c1/a_1.jpg"});
    auto again = User("https://pp.vk.me/c1/a_1.jpg");
    EXPECT_EQ(again->photo, user->photo);
    EXPECT_EQ(fetched.size(), 1); // found in the cache
}

TEST_F(UserFromJSONTest, NoPhotoWhenTheFetchFailsOrTheNameIsNotAPlainFileName) {
    fetchSucceeds = false;
    // A failed fetch leaves photo empty rather than pointing at a file that was never written.
    EXPECT_TRUE(User("http://pp.vk.me/c1/b.jpg")->photo.isEmpty());
    fetchSucceeds = true;
    fetched.clear();
    // File names of .., ., an empty last segment, and an empty url must not reach the fetcher at
    // all.
    for (const char* link : {"http://pp.vk.me/c1/..", "http://pp.vk.me/c1/.", "http://pp.vk.me/c1/", ""})
        EXPECT_TRUE(User(link)->photo.isEmpty()) << link;
    EXPECT_TRUE(fetched.isEmpty());
}
