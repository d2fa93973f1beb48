#pragma once

#include "playlist/track_data.h"
#include "vk/netvora_binding.h"
#include "vk/vk_json.h"
#include "vk/vk_user.h"

#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TPlayListModel;

// Every VK API request of the player and the mapping of its answer. Requests run synchronously on
// the calling thread. GetStatus, SetStatus and GetLyrics may also run on the track-opening thread
// while the interface thread runs another request: the class keeps no state that a request changes.
// No request reports an error to its caller: a missing sign-in shows one message, and an empty,
// unreadable or error answer (one without "response") changes nothing.
class TVkRequests {
public:
    using MessageFn = std::function<void(const QString& text)>;
    using YieldFn = std::function<void()>;

    // The text shown when a request is asked for while not signed in.
    static const QString kNotSignedInMessage;
    // The most pairs one "audio.getById" call carries.
    static constexpr int kLinkBatchSize = 200;

    explicit TVkRequests(const TNetvoraBinding& netvora);

    // Shows the not-signed-in message (the window sets a message box; by default nothing is shown).
    // It may be called on the track-opening thread.
    void SetMessageHandler(MessageFn handler) { FMessage = std::move(handler); }
    // Where user photos are cached; CacheFolder() when not set.
    void SetCacheFolder(const QString& folder) { FCacheFolder = folder; }
    // How a photo is fetched; DownloadToFile when not set.
    void SetPhotoFetcher(TPhotoFetcher fetch) { FFetch = std::move(fetch); }
    // Lets the message loop run between the users of a friends list.
    void SetYield(YieldFn yield) { FYield = std::move(yield); }
    // Told when VK refuses the access token of the session (it expired or was revoked): the session
    // has to be signed in again. It may be called on the track-opening thread.
    void SetAuthorizationLostHandler(std::function<void()> handler) {
        FAuthorizationLost = std::move(handler);
    }

    // The records of the user appended to list ("audio.get"); replace clears the list and names its
    // header after the user first. False when no answer came (the list is then as it was).
    bool GetUserAudio(const TUser& user, TPlayListModel& list, bool replace) const;
    // Renews the stream links of the list's VK tracks, 200 a call ("audio.getById").
    void UpdateVKLinks(TPlayListModel& list) const;
    // The search results appended to list ("audio.search"); clear empties the list first. False
    // when no answer came (the list is then as it was).
    bool SearchAudio(const QString& query, const TSearchParams& params, TPlayListModel& list,
                     bool clear) const;
    // The lyrics text, lines separated by line breaks, or empty.
    QString GetLyrics(const QString& lyricsId) const;
    bool AddAudio(const QString& aid, const QString& ownerId) const;
    bool DeleteAudio(const QString& aid, const QString& ownerId) const;
    // The user, or null.
    std::unique_ptr<TUser> GetUser(const QString& uid, bool withPhoto) const;
    // The signed-in user first, then the friends in VK's order; all with photos.
    void LoadFriends(TUserList& friends) const;
    QString GetStatus(const QString& uid) const;
    // Sets the status to the track (a VK track as its audio record, falling back to its name) or, for
    // no track, to text.
    void SetStatus(const QString& text, const TTrackData* track) const;

    // The parameter texts, as sent.
    static QString UserAudioParams(const QString& uid);
    static QString SearchParams(const QString& query, const TSearchParams& params);
    static QString UserParams(const QString& uid);

private:
    // Why a request brought nothing: not signed in, no answer text, or no "response".
    enum class TAnswerState { NotSignedIn, Empty, NoResponse, Response };
    struct TAnswer {
        TAnswerState state = TAnswerState::Empty;
        QJsonValue response;
    };

    TAnswer Request(const QString& method, const QString& params) const;
    QString CacheFolderPath() const;
    std::unique_ptr<TUser> UserFrom(const QJsonValue& value, bool withPhoto) const;
    void AppendTracks(const QJsonValue& response, int first, TPlayListModel& list) const;

    const TNetvoraBinding& FNetvora;
    MessageFn FMessage;
    QString FCacheFolder;
    TPhotoFetcher FFetch;
    YieldFn FYield;
    std::function<void()> FAuthorizationLost;
};
