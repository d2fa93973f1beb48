#pragma once

#include "playlist/track_data.h"
#include "vk/vk_user.h"
#include "vk/vk_worker.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TNetvoraBinding;
class TPlayListModel;
class TVkRequests;

// The VK music window's state and every request it makes: the friends with their photos, the list
// of one user's records or of a search, adding and removing records in the own audio. Requests run
// on workers; their results are applied here on the interface thread, and a request that brings
// nothing leaves the list as it was.
class TVkMusicSession : public QObject {
    Q_OBJECT
public:
    // list: the window's track list, shown by its list control. cacheFolder: where photos go.
    TVkMusicSession(const TNetvoraBinding& netvora, TPlayListModel& list, QString cacheFolder,
                    QObject* parent = nullptr);
    ~TVkMusicSession() override;

    static const QString kNoAnswerMessage;
    static const QString kUserNotFoundMessage;

    TPlayListModel& List() { return FList; }
    const TUserList& Friends() const { return FFriends; }
    // The user whose records are shown, and that user's uid (empty after a search).
    const TUser& CurrentVKUser() const { return FCurrentVKUser; }
    const QString& CurrentVKUid() const { return FCurrentVKUid; }
    // The playing index saved before the last reload.
    int SavedPlayed() const { return FSavedPlayed; }
    bool IsLoggedIn() const;
    QString OwnId() const;
    // Requests asked for and not yet answered (photos not counted).
    int Pending() const { return FWorker.Pending(); }

    // Friends again (the signed-in user first); when the list is still empty, the first user's
    // records are loaded as well, without the busy window.
    void UpdateVKList();
    // The user's records replace the list; userClicked shows the busy window meanwhile. Reloading
    // the user already shown keeps the playing mark.
    void LoadUserAudio(const TUser& user, bool userClicked);
    // The records of the user with this id, as if chosen in the friends list.
    void LoadById(const QString& uid);
    void Search(const QString& query, const TSearchParams& params);
    // Adds the record to the own audio. With adoptIn, the list's row of that record (found again by
    // its ids, the list may have changed meanwhile) becomes the user's own once VK agreed.
    void AddToOwn(const TTrackData& track, std::function<void(bool added)> done,
                  TPlayListModel* adoptIn = nullptr);
    // Removes the record from the own audio and, when VK agreed, its row.
    void DeleteFromOwn(const TTrackData& track, std::function<void(bool deleted)> done);
    // The shown user's records appended to target (replace: instead of its tracks). done gets the
    // count target had before, or -1 when no answer came.
    void CopyUserListTo(TPlayListModel& target, bool replace, std::function<void(int countBefore)> done);
    // The same for any user (the user library's entries).
    void CopyUserListTo(const TUser& user, TPlayListModel& target, bool replace,
                        std::function<void(int countBefore)> done);
    // A user without photo, or null.
    void FetchUser(const QString& uid, std::function<void(std::shared_ptr<TUser>)> done);
    void FetchLyrics(const QString& lyricsId, std::function<void(QString)> done);
    // Any other work that must stay off the interface thread (reading tags over a link).
    TVkWorker& Worker() { return FWorker; }

signals:
    // The friends list was replaced.
    void FriendsChanged();
    // The photo of friends row index is now on disk.
    void PhotoArrived(int index);
    // The list now shows a user's records or a search's results; caption counts them.
    void ListLoaded(const QString& caption);
    // A row left the list: the caption counts what remains.
    void ListCaptionChanged(const QString& caption);
    // A user's records did not come: the list still shows CurrentVKUser's.
    void UserLoadFailed();
    // The first user is being loaded by UpdateVKList.
    void FriendAutoSelected(int index);
    void BusyStarted();
    void BusyEnded();
    // A message for the user ("Вызов api функции не возможен", a failed request).
    void Message(const QString& text);
    // VK refused the session's token: it has to be signed in again.
    void AuthorizationLost();

private:
    // What a request has to tell the user, gathered on the worker and told once its result is
    // applied (after the busy window closed, so no box stands over the animation).
    struct TNotes {
        QStringList Messages;
        bool AuthorizationLost = false;
    };
    using TNotesPtr = std::shared_ptr<TNotes>;
    struct TListAnswer {
        bool SignedIn = false;
        bool Ok = false;
        TvnPlayList Header;
        std::vector<std::unique_ptr<TTrackData>> Tracks;
    };
    struct TFriendsAnswer;
    using TListRequest = std::function<bool(TVkRequests& requests, TPlayListModel& list)>;

    std::shared_ptr<TListAnswer> ListRequest(const TListRequest& request, TNotes& notes);
    std::unique_ptr<TVkRequests> MakeRequests(TNotes& notes);
    void ReplaceList(TListAnswer& answer);
    // Tells the notes; for a list that did not come, also that nothing came.
    void Tell(const TNotes& notes, const TListAnswer* failed = nullptr);
    QString ListCaption() const;
    void FetchPhotos(const std::vector<std::pair<int, std::pair<QString, QString>>>& photos);

    const TNetvoraBinding& FNetvora;
    TPlayListModel& FList;
    QString FCacheFolder;
    TUserList FFriends;
    TUser FCurrentVKUser;
    QString FCurrentVKUid;
    int FSavedPlayed = -1;
    int FFriendsGeneration = 0;
    QString FCaptionFormat = QStringLiteral("В списке %1 аудиозаписей");
    // Declared last: they go first, so no result arrives into a half-destroyed session. Photos
    // have their own worker so a long row of them never delays a list.
    TVkWorker FWorker;
    TVkWorker FPhotoWorker;
};
