/*
 * Sends every VK API request through the Netvora binding and maps the JSON answers into playlists,
 * users, statuses and lyrics. Request is the single gate: it checks sign-in, turns the answer
 * stream into text, parses it and sorts the outcome into one of four states that each public
 * method inspects. Playlist loaders append records through AppendTracks and then rewrite the list
 * header's track count. Optional handlers (message, authorization lost, photo fetcher, yield) are
 * plain members set before use and only read by requests.
 */
#include "vk/vk_requests.h"

#include "core/app_folders.h"
#include "core/download.h"
#include "core/form_encode.h"
#include "playlist/track_list_model.h"
#include "vk/vk_text.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Shown once per request that finds no sign-in, through the message handler when one is set.
const QString TVkRequests::kNotSignedInMessage = QStringLiteral("Вызов api функции не возможен");

namespace {

// The "owner_aid" form VK uses to name an audio record, e.g. owner "-5" and aid "12" give "-5_12".
QString PairOf(const TTrackData& track) {
    return track.owner_id + u'_' + track.aid;
}

// VK's error 5: the access token is no longer accepted.
bool IsAuthorizationError(const QJsonDocument& doc) {
    // A document that is not an object, including one that failed to parse, yields an empty object
    // here, so the check is simply false.
    const QJsonValue error = doc.object().value(QLatin1String("error"));
    return error.isObject() && error.toObject().value(QLatin1String("error_code")).toInt() == 5;
}

} // namespace

TVkRequests::TVkRequests(const TNetvoraBinding& netvora) : FNetvora(netvora) {}

// "need_user=1" makes VK put the user before the records, which is why GetUserAudio starts reading
// at element 1.
QString TVkRequests::UserAudioParams(const QString& uid) {
    return QStringLiteral("uid=") + uid + QStringLiteral("&need_user=1");
}

// The parts follow a fixed order: encoded query, optional auto_complete, sort, optional lyrics,
// count. For example AutoComplete true, Sort 2 and Lyrics false append
// "&auto_complete=1&sort=2&count=500" after the encoded query.
QString TVkRequests::SearchParams(const QString& query, const TSearchParams& params) {
    QString text = QStringLiteral("q=") + FormEncode(query);
    if (params.AutoComplete)
        text += QStringLiteral("&auto_complete=1");
    text += QStringLiteral("&sort=") + QString::number(params.Sort);
    if (params.Lyrics)
        text += QStringLiteral("&lyrics=1");
    return text + QStringLiteral("&count=500");
}

QString TVkRequests::UserParams(const QString& uid) {
    return QStringLiteral("uid=") + uid + QStringLiteral("&fields=uid,first_name,last_name,photo");
}

// Every public request goes through here; callers tell failures apart only by the returned state,
// never by an exception or error text.
TVkRequests::TAnswer TVkRequests::Request(const QString& method, const QString& params) const {
    if (!FNetvora.IsLoggedIn()) {
        if (FMessage)
            FMessage(kNotSignedInMessage);
        return {TAnswerState::NotSignedIn, {}};
    }
    const QString text = StreamToText(FNetvora.CallMethod(method, params));
    // No text at all from the component is reported as Empty, which UpdateVKLinks and SetStatus
    // treat as "stop, nothing is coming back".
    if (text.isEmpty())
        return {TAnswerState::Empty, {}};
    // An error object from VK has no "response" and so counts as no answer.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Unparsable text also ends up here as a null document and so as NoResponse; only an error
    // object with code 5 raises the authorization-lost handler.
    if (!doc.isObject() || !doc.object().contains(QLatin1String("response"))) {
        if (FAuthorizationLost && IsAuthorizationError(doc))
            FAuthorizationLost();
        return {TAnswerState::NoResponse, {}};
    }
    return {TAnswerState::Response, doc.object().value(QLatin1String("response"))};
}

QString TVkRequests::CacheFolderPath() const {
    // An empty configured folder falls back to the application's cache folder.
    return FCacheFolder.isEmpty() ? CacheFolder() : FCacheFolder;
}

// A value that is not an object, such as the undefined value from at(0) of an empty array, gives
// null rather than an empty user.
std::unique_ptr<TUser> TVkRequests::UserFrom(const QJsonValue& value, bool withPhoto) const {
    if (!value.isObject())
        return nullptr;
    // The cache folder is worked out only when a photo is wanted; without one the mapping gets an
    // empty folder.
    TPhotoFetcher fetch = FFetch ? FFetch : TPhotoFetcher(DownloadToFile);
    return UserFromJSON(value.toObject(), withPhoto, withPhoto ? CacheFolderPath() : QString(), fetch);
}

void TVkRequests::AppendTracks(const QJsonValue& response, int first, TPlayListModel& list) const {
    const QJsonArray records = response.toArray();
    // Records before first are skipped; any element that is not an object (such as the leading
    // user or result count) is passed over too.
    for (qsizetype i = first; i < records.size(); ++i) {
        if (!records[i].isObject())
            continue;
        list.AddItem_(TrackFromJSON(records[i].toObject()));
        // Yield runs after each added item so the message loop stays responsive on long lists.
        list.Yield();
    }
}

bool TVkRequests::GetUserAudio(const TUser& user, TPlayListModel& list, bool replace) const {
    const TAnswer answer = Request(QStringLiteral("audio.get"), UserAudioParams(user.uid));
    // The answer is checked before the list is touched, so a failed request leaves the list and
    // its header as they were.
    if (answer.state != TAnswerState::Response || !answer.response.isArray())
        return false;
    if (replace) {
        list.Clear();
        TvnPlayList header;
        TPlayListModel::FillHeader(header);
        header.Name = QStringLiteral("Музыка из VK (") + user.Name + u')';
        header.Album = user.Name + QStringLiteral(" Музыка из VK");
        list.SetListHeader(header);
    }
    // Element 0 is the user ("need_user=1"); the records follow.
    AppendTracks(answer.response, 1, list);
    // Re-read rather than reusing the header built above, so that without replace the existing
    // header is kept and only its count changes; the count covers tracks already in the list as
    // well.
    TvnPlayList header = list.ListHeader();
    header.Tracks = QString::number(list.Count());
    list.SetListHeader(header);
    return true;
}

bool TVkRequests::SearchAudio(const QString& query, const TSearchParams& params, TPlayListModel& list,
                              bool clear) const {
    const TAnswer answer = Request(QStringLiteral("audio.search"), SearchParams(query, params));
    if (answer.state != TAnswerState::Response || !answer.response.isArray())
        return false;
    if (clear)
        list.Clear();
    // Unlike GetUserAudio, the header is always replaced with the search one, even when clear is
    // false and old tracks stay.
    TvnPlayList header;
    TPlayListModel::FillHeader(header);
    header.Album = QStringLiteral("Результат поиска по запросу: ") + query;
    header.Name = QStringLiteral("Поиск по запросу ") + query;
    list.SetListHeader(header);
    // Element 0 is the number of results.
    AppendTracks(answer.response, 1, list);
    // Tracks is the whole list's count, so with clear false it includes the earlier items.
    header.Tracks = QString::number(list.Count());
    list.SetListHeader(header);
    return true;
}

void TVkRequests::UpdateVKLinks(TPlayListModel& list) const {
    // Taken before the first request: the message loop runs between items and may change the list,
    // so a record is written only while the list still holds it.
    const std::vector<PTrackData> tracks = list.VKLIST();
    QStringList pairs;
    for (const PTrackData& track : tracks)
        pairs << PairOf(*track);
    // Pairs go out in batches of kLinkBatchSize; for 450 tracks the batches start at 0, 200 and
    // 400, the last with count 50.
    for (qsizetype first = 0; first < pairs.size(); first += kLinkBatchSize) {
        const qsizetype count = std::min<qsizetype>(kLinkBatchSize, pairs.size() - first);
        const TAnswer answer = Request(QStringLiteral("audio.getById"),
                                       QStringLiteral("audios=") + pairs.mid(first, count).join(u','));
        // No sign-in or no answer at all ends the whole update; a NoResponse batch is skipped and
        // the next one is still tried.
        if (answer.state == TAnswerState::NotSignedIn || answer.state == TAnswerState::Empty)
            return;
        if (answer.state != TAnswerState::Response)
            continue;
        // VK leaves out records that are gone, so an answer that names its records is matched by
        // owner and id; only one that does not is taken by position.
        QHash<QString, PTrackData> byPair;
        // Holds only this batch's pairs, so a record naming a track outside the batch finds
        // nothing.
        for (qsizetype i = first; i < first + count; ++i)
            byPair.insert(pairs[i], tracks[size_t(i)]);
        const QJsonArray records = answer.response.toArray();
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QJsonObject record = records[i].toObject();
            const QString url = JsonText(record, QStringLiteral("url"));
            if (url.isEmpty())
                continue;
            PTrackData target = nullptr;
            // The position fallback is used only for records that lack owner_id or aid, and only
            // while the index is inside this batch.
            if (record.contains(QLatin1String("aid")) && record.contains(QLatin1String("owner_id")))
                target = byPair.value(JsonNumberText(record, QStringLiteral("owner_id")) + u'_' +
                                      JsonNumberText(record, QStringLiteral("aid")));
            else if (i < count)
                target = tracks[size_t(first + i)];
            // The IndexOf check drops records whose track was removed from the list while the
            // message loop ran between items.
            if (target && list.IndexOf(target) >= 0)
                target->filename = url;
            list.Yield();
        }
    }
}

QString TVkRequests::GetLyrics(const QString& lyricsId) const {
    const TAnswer answer =
        Request(QStringLiteral("audio.getLyrics"), QStringLiteral("lyrics_id=") + lyricsId);
    if (answer.state != TAnswerState::Response)
        return QString();
    return JsonText(answer.response.toObject(), QStringLiteral("text"));
}

bool TVkRequests::AddAudio(const QString& aid, const QString& ownerId) const {
    return Request(QStringLiteral("audio.add"),
                   QStringLiteral("aid=") + aid + QStringLiteral("&oid=") + ownerId)
               .state == TAnswerState::Response;
}

bool TVkRequests::DeleteAudio(const QString& aid, const QString& ownerId) const {
    return Request(QStringLiteral("audio.delete"),
                   QStringLiteral("aid=") + aid + QStringLiteral("&oid=") + ownerId)
               .state == TAnswerState::Response;
}

std::unique_ptr<TUser> TVkRequests::GetUser(const QString& uid, bool withPhoto) const {
    const TAnswer answer = Request(QStringLiteral("users.get"), UserParams(uid));
    if (answer.state != TAnswerState::Response)
        return nullptr;
    // users.get answers with an array; its first element is the user, and anything else gives null
    // through UserFrom.
    return UserFrom(answer.response.toArray().at(0), withPhoto);
}

// The list is emptied first, so every early return leaves it empty or holding only the signed-in
// user.
void TVkRequests::LoadFriends(TUserList& friends) const {
    friends.clear();
    // The same parameters serve both calls, so users.get also carries "order=hints".
    const QString params = UserParams(FNetvora.GetUserId()) + QStringLiteral("&order=hints");
    const TAnswer self = Request(QStringLiteral("users.get"), params);
    // Stopping here on no sign-in keeps the not-signed-in message to one; other failures of the
    // first call still go on to the friends.
    if (self.state == TAnswerState::NotSignedIn)
        return;
    if (self.state == TAnswerState::Response) {
        if (auto user = UserFrom(self.response.toArray().at(0), true))
            friends.push_back(std::move(user));
    }
    const TAnswer others = Request(QStringLiteral("friends.get"), params);
    if (others.state != TAnswerState::Response)
        return;
    for (const QJsonValue& value : others.response.toArray()) {
        if (auto user = UserFrom(value, true))
            friends.push_back(std::move(user));
        // Lets the message loop run between users, since each may fetch a photo.
        if (FYield)
            FYield();
    }
}

QString TVkRequests::GetStatus(const QString& uid) const {
    const TAnswer answer = Request(QStringLiteral("status.get"), QStringLiteral("uid=") + uid);
    if (answer.state != TAnswerState::Response)
        return QString();
    return JsonText(answer.response.toObject(), QStringLiteral("text"));
}

// When a track is given, text is not used; the status comes from the track.
void TVkRequests::SetStatus(const QString& text, const TTrackData* track) const {
    const QString method = QStringLiteral("status.set");
    if (!track) {
        Request(method, QStringLiteral("text=") + FormEncode(text));
        return;
    }
    if (track->VKFlag) {
        const TAnswerState state = Request(method, QStringLiteral("audio=") + PairOf(*track)).state;
        // Only a NoResponse answer (VK refused the audio form) falls back to the track's name; no
        // sign-in or no answer also stops here.
        if (state != TAnswerState::NoResponse)
            return; // set, or nothing came back at all
    }
    // Non-VK tracks come straight here; the name is form-encoded like any status text.
    Request(method, QStringLiteral("text=") + FormEncode(track->Name));
}
