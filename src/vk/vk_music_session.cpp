/*
 * Runs each VK request on FWorker in two parts. The worker part builds its own TVkRequests and,
 * for lists, fills a temporary list whose tracks are copied into a shared answer. The result part
 * then changes FList, FFriends or a caller's target list, and only afterwards tells the messages
 * gathered in a shared TNotes. Friends' photos are downloaded through FPhotoWorker. Each download
 * is checked against a generation counter and the row's uid, so a late photo is dropped once the
 * friends list was replaced.
 */
#include "vk/vk_music_session.h"

#include "core/download.h"
#include "playlist/track_list_model.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

const QString TVkMusicSession::kNoAnswerMessage =
    QStringLiteral("ВК не ответил на запрос. Список остался прежним.");
const QString TVkMusicSession::kUserNotFoundMessage = QStringLiteral("Пользователь ВК с id %1 не найден");

namespace {

using TPendingPhoto = std::pair<int, std::pair<QString, QString>>; // row, (link, file)

} // namespace

// Gathered on the worker: the friends, plus the downloads still owed, each with the friends row it
// belongs to.
struct TVkMusicSession::TFriendsAnswer {
    TUserList Users;
    std::vector<TPendingPhoto> Photos;
};

// FWorker gets a callback that calls CancelCalls(false) on the binding; false leaves later calls
// allowed. FPhotoWorker gets no such callback.
TVkMusicSession::TVkMusicSession(const TNetvoraBinding& netvora, TPlayListModel& list, QString cacheFolder,
                                 QObject* parent)
    : QObject(parent), FNetvora(netvora), FList(list), FCacheFolder(std::move(cacheFolder)),
      FWorker(this, [&netvora] { netvora.CancelCalls(false); }), FPhotoWorker(this) {}

TVkMusicSession::~TVkMusicSession() = default;

QString TVkMusicSession::ListCaption() const {
    // The count is read at each call, so after a row is deleted the caption shows the new count.
    return FCaptionFormat.arg(FList.Count());
}

bool TVkMusicSession::IsLoggedIn() const {
    return FNetvora.IsLoggedIn();
}

QString TVkMusicSession::OwnId() const {
    return FNetvora.GetUserId();
}

std::unique_ptr<TVkRequests> TVkMusicSession::MakeRequests(TNotes& notes) {
    // One per request on the worker thread: nothing of it is shared with the interface thread.
    auto requests = std::make_unique<TVkRequests>(FNetvora);
    requests->SetCacheFolder(FCacheFolder);
    // The handlers hold notes by reference. Each caller keeps notes in a shared_ptr captured by
    // both parts, so notes outlives the requests object.
    requests->SetMessageHandler([&notes](const QString& text) { notes.Messages << text; });
    requests->SetAuthorizationLostHandler([&notes] { notes.AuthorizationLost = true; });
    return requests;
}

void TVkMusicSession::Tell(const TNotes& notes, const TListAnswer* failed) {
    for (const QString& text : notes.Messages)
        emit Message(text);
    // Lost authorization takes precedence, so the no-answer message is skipped.
    if (notes.AuthorizationLost)
        emit AuthorizationLost();
    // Not signed in has its own message already; a refused token has the sign-in question.
    else if (failed && failed->SignedIn)
        emit Message(kNoAnswerMessage);
}

void TVkMusicSession::UpdateVKList() {
    if (!IsLoggedIn())
        return;
    auto notes = std::make_shared<TNotes>();
    FWorker.Run(
        [this, notes] {
            TFriendsAnswer answer;
            auto requests = MakeRequests(*notes);
            // Photos are fetched afterwards by their own worker: the list shows at once with
            // placeholders. The fetcher only notes which row waits for which file.
            requests->SetPhotoFetcher([&answer](const QString& url, const QString& path) {
                // Returning false leaves the user's photo empty, so the friends list is not held
                // up by downloads. The row noted is the number of users gathered so far.
                answer.Photos.push_back({int(answer.Users.size()), {url, path}});
                return false;
            });
            requests->LoadFriends(answer.Users);
            return std::make_shared<TFriendsAnswer>(std::move(answer));
        },
        [this, notes](std::shared_ptr<TFriendsAnswer>& answer) {
            FFriends = std::move(answer->Users);
            // Raising the generation makes the results of earlier FetchPhotos calls be dropped.
            ++FFriendsGeneration;
            emit FriendsChanged();
            Tell(*notes);
            FetchPhotos(answer->Photos);
            // Only an empty list gets the first friend loaded. userClicked is false, so no busy
            // window opens.
            if (FList.Count() == 0 && !FFriends.empty()) {
                emit FriendAutoSelected(0);
                LoadUserAudio(*FFriends.front(), false);
            }
        });
}

void TVkMusicSession::FetchPhotos(const std::vector<TPendingPhoto>& photos) {
    const int generation = FFriendsGeneration;
    for (const TPendingPhoto& photo : photos) {
        const int row = photo.first;
        const QString url = photo.second.first;
        const QString path = photo.second.second;
        // A noted row outside the new friends list is skipped.
        if (row < 0 || row >= int(FFriends.size()))
            continue;
        const QString uid = FFriends[size_t(row)]->uid;
        FPhotoWorker.Run([url, path] { return DownloadToFile(url, path); },
                         [this, generation, row, uid, path](bool fetched) {
                             // The result is dropped when the download failed, the friends were
                             // replaced, or the row now holds another uid.
                             if (!fetched || generation != FFriendsGeneration ||
                                 row >= int(FFriends.size()) || FFriends[size_t(row)]->uid != uid)
                                 return;
                             FFriends[size_t(row)]->photo = path;
                             emit PhotoArrived(row);
                         });
    }
}

void TVkMusicSession::ReplaceList(TListAnswer& answer) {
    // The header is set after Clear, then the tracks are moved in. answer.Tracks is emptied
    // because its pointers are now null.
    FList.Clear();
    FList.SetListHeader(answer.Header);
    for (auto& track : answer.Tracks)
        FList.AddItem_(std::move(track));
    answer.Tracks.clear();
}

std::shared_ptr<TVkMusicSession::TListAnswer> TVkMusicSession::ListRequest(const TListRequest& request,
                                                                           TNotes& notes) {
    // Filled on the worker thread in a list of its own; the window's list is touched only when the
    // answer is applied.
    auto answer = std::make_shared<TListAnswer>();
    // Read before the request runs. Tell uses it to skip the no-answer message when the user was
    // not signed in.
    answer->SignedIn = FNetvora.IsLoggedIn();
    TPlayListModel list;
    const auto requests = MakeRequests(notes);
    answer->Ok = request(*requests, list);
    answer->Header = list.ListHeader();
    for (int i = 0; i < list.Count(); ++i)
        answer->Tracks.push_back(CopyTrack(*list.GetItem_(i)));
    return answer;
}

void TVkMusicSession::LoadUserAudio(const TUser& user, bool userClicked) {
    // Saved before asking. It is restored only if the same uid is reloaded successfully.
    FSavedPlayed = FList.PlayedIndex();
    if (userClicked)
        emit BusyStarted();
    auto notes = std::make_shared<TNotes>();
    FWorker.Run(
        [this, user, notes] {
            return ListRequest(
                [&user](TVkRequests& requests, TPlayListModel& list) {
                    return requests.GetUserAudio(user, list, true);
                },
                *notes);
        },
        [this, user, userClicked, notes](std::shared_ptr<TListAnswer>& answer) {
            if (answer->Ok) {
                ReplaceList(*answer);
                // Only now is it this user's list that is shown.
                FCurrentVKUser = user;
                // If uid "5" is shown and "5" is reloaded, the saved playing index comes back.
                // Loading "7" stores the new uid instead.
                if (user.uid != FCurrentVKUid)
                    FCurrentVKUid = user.uid;
                else
                    FList.SetPlayedIndex(FSavedPlayed);
                // The caption format changes only on success, so a failed load keeps the previous
                // caption.
                FCaptionFormat = QStringLiteral("В списке %1 аудиозаписей");
            }
            // The busy window closes before the failure signal and the messages are sent.
            if (userClicked)
                emit BusyEnded();
            if (!answer->Ok) {
                emit UserLoadFailed();
                Tell(*notes, answer.get());
                return;
            }
            emit ListLoaded(ListCaption());
            Tell(*notes);
        });
}

void TVkMusicSession::LoadById(const QString& uid) {
    // FetchUser skips done when authorization was lost. The not-found message is shown only while
    // signed in.
    FetchUser(uid, [this, uid](std::shared_ptr<TUser> user) {
        if (user)
            LoadUserAudio(*user, true);
        else if (IsLoggedIn())
            emit Message(kUserNotFoundMessage.arg(uid));
    });
}

void TVkMusicSession::Search(const QString& query, const TSearchParams& params) {
    emit BusyStarted();
    auto notes = std::make_shared<TNotes>();
    FWorker.Run(
        [this, query, params, notes] {
            return ListRequest(
                [&](TVkRequests& requests, TPlayListModel& list) {
                    return requests.SearchAudio(query, params, list, true);
                },
                *notes);
        },
        [this, notes](std::shared_ptr<TListAnswer>& answer) {
            if (answer->Ok) {
                ReplaceList(*answer);
                FCaptionFormat = QStringLiteral("Найдено %1 аудиозаписей");
            }
            // The uid is cleared even after a failed search, so reloading the earlier user
            // afterwards does not restore its playing index.
            FCurrentVKUid.clear();
            emit BusyEnded();
            if (answer->Ok) {
                emit ListLoaded(ListCaption());
                Tell(*notes);
            } else {
                Tell(*notes, answer.get());
            }
        });
}

void TVkMusicSession::AddToOwn(const TTrackData& track, std::function<void(bool)> done,
                               TPlayListModel* adoptIn) {
    // The ids are copied, because track may be gone by the time the result arrives.
    const QString aid = track.aid;
    const QString owner = track.owner_id;
    auto notes = std::make_shared<TNotes>();
    FWorker.Run([this, aid, owner, notes] { return MakeRequests(*notes)->AddAudio(aid, owner); },
                [this, aid, owner, adoptIn, notes, done = std::move(done)](bool added) {
                    if (added && adoptIn) {
                        const QString own = OwnId();
                        // adoptIn is a raw pointer and must still be alive when the result comes.
                        // Only the first row matching both ids gets the own id.
                        for (int i = 0; i < adoptIn->Count(); ++i) {
                            const PTrackData row = adoptIn->GetItem_(i);
                            if (row->VKFlag && row->aid == aid && row->owner_id == owner) {
                                row->owner_id = own;
                                break;
                            }
                        }
                    }
                    if (done)
                        done(added);
                    Tell(*notes);
                });
}

void TVkMusicSession::DeleteFromOwn(const TTrackData& track, std::function<void(bool)> done) {
    const QString aid = track.aid;
    const QString owner = track.owner_id;
    auto notes = std::make_shared<TNotes>();
    FWorker.Run([this, aid, owner, notes] { return MakeRequests(*notes)->DeleteAudio(aid, owner); },
                [this, aid, owner, notes, done = std::move(done)](bool deleted) {
                    // The list may have changed meanwhile: the row is found again by its record.
                    if (deleted) {
                        for (int i = 0; i < FList.Count(); ++i) {
                            const PTrackData row = FList.GetItem_(i);
                            if (row->VKFlag && row->aid == aid && row->owner_id == owner) {
                                // Only the first matching row is removed, and the caption is sent
                                // again with the remaining count.
                                FList.DelItem_(i);
                                emit ListCaptionChanged(ListCaption());
                                break;
                            }
                        }
                    }
                    if (done)
                        done(deleted);
                    Tell(*notes);
                });
}

void TVkMusicSession::CopyUserListTo(TPlayListModel& target, bool replace, std::function<void(int)> done) {
    // The user shown at call time is copied into the request. Loading another user meanwhile does
    // not change which records are copied.
    CopyUserListTo(FCurrentVKUser, target, replace, std::move(done));
}

void TVkMusicSession::CopyUserListTo(const TUser& user, TPlayListModel& target, bool replace,
                                     std::function<void(int)> done) {
    auto notes = std::make_shared<TNotes>();
    FWorker.Run(
        [this, user, replace, notes] {
            return ListRequest(
                [&](TVkRequests& requests, TPlayListModel& list) {
                    return requests.GetUserAudio(user, list, replace);
                },
                *notes);
        },
        [this, &target, replace, notes, done = std::move(done)](std::shared_ptr<TListAnswer>& answer) {
            if (!answer->Ok) {
                // The caller closes its busy window first.
                if (done)
                    done(-1);
                Tell(*notes, answer.get());
                return;
            }
            if (replace) {
                target.Clear();
                target.SetListHeader(answer->Header);
            }
            // With replace, target was just cleared, so before is 0. Without it, a target of 10
            // rows gives 10.
            const int before = target.Count();
            for (auto& track : answer->Tracks)
                target.AddItem_(std::move(track));
            if (done)
                done(before);
            Tell(*notes);
        });
}

void TVkMusicSession::FetchUser(const QString& uid, std::function<void(std::shared_ptr<TUser>)> done) {
    auto notes = std::make_shared<TNotes>();
    FWorker.Run(
        [this, uid, notes] { return std::shared_ptr<TUser>(MakeRequests(*notes)->GetUser(uid, false)); },
        [this, notes, done = std::move(done)](std::shared_ptr<TUser>& user) {
            Tell(*notes);
            // done is skipped when authorization was lost, so the caller's callback does not run
            // in that case.
            if (done && !notes->AuthorizationLost)
                done(user);
        });
}

void TVkMusicSession::FetchLyrics(const QString& lyricsId, std::function<void(QString)> done) {
    auto notes = std::make_shared<TNotes>();
    FWorker.Run([this, lyricsId, notes] { return MakeRequests(*notes)->GetLyrics(lyricsId); },
                [this, notes, done = std::move(done)](QString& text) {
                    // done runs before Tell, so the caller's view changes before any message is
                    // shown.
                    if (done)
                        done(text);
                    Tell(*notes);
                });
}
