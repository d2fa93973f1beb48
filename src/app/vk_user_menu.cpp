/*
 * Keeps a VK user library and the playlist window's VK user entries in step, and turns clicks on
 * those entries into list loads on the playlist session. The constructor routes the playlist's
 * four user-menu signals to MenuNeeded, Append, Replace and Delete. Each VK request runs as a
 * worker job that captures only pointers to the requests and binding plus copied values. Its
 * result lambda is the only place that touches library_, the entries, building_ or the waiters.
 * Entry i stands for library user i: the build adds entries in library order, and AddUser and
 * Delete change both sides at the same index.
 */
#include "app/vk_user_menu.h"

#include "playlist/playlist_session.h"
#include "skin/list_update.h"
#include "ui/playlist/play_list.h"
#include "vk/netvora_binding.h"
#include "vk/vk_list_answer.h"
#include "vk/vk_requests.h"
#include "vk/vk_worker.h"

#include <utility>

VkUserMenu::VkUserMenu(TPlaylistSession& session, TPlay_List& playList, const TVkRequests& requests,
                       const TNetvoraBinding& netvora, TVkWorker& worker, QString libraryPath,
                       std::function<bool()> vkInteractionOn, QObject* parent)
    : QObject(parent), session_(session), playList_(playList), requests_(requests), netvora_(netvora),
      worker_(worker), libraryPath_(std::move(libraryPath)), vkInteractionOn_(std::move(vkInteractionOn)) {
    connect(&playList_, &TPlay_List::VKUsersMenuNeeded, this, &VkUserMenu::MenuNeeded);
    connect(&playList_, &TPlay_List::VKUserAppend, this, &VkUserMenu::Append);
    connect(&playList_, &TPlay_List::VKUserReplace, this, &VkUserMenu::Replace);
    connect(&playList_, &TPlay_List::VKUserDelete, this, &VkUserMenu::Delete);
}

// Runs done at once when entries already exist or VK interaction is off. Otherwise done is queued,
// and only the first caller starts the worker job.
void VkUserMenu::BuildIfEmpty(std::function<void()> done) {
    if (playList_.VKUserEntryCount() > 0 || !vkInteractionOn_()) {
        if (done)
            done();
        return;
    }
    if (done)
        buildWaiters_.push_back(std::move(done));
    // The running job calls every queued waiter, so one build serves all of them.
    if (building_)
        return;
    building_ = true;
    // The job captures the requests, the binding and a copy of the path, never this, so nothing of
    // this object is read while the job runs.
    const TVkRequests* requests = &requests_;
    const TNetvoraBinding* netvora = &netvora_;
    const QString path = libraryPath_;
    worker_.Run(
        [requests, netvora, path] {
            auto library = std::make_shared<TVkUserLibrary>();
            library->Build(*requests, *netvora, path);
            return library;
        },
        [this](std::shared_ptr<TVkUserLibrary>& library) {
            // Cleared before the waiters run. A waiter that calls BuildIfEmpty again finds the
            // entries there and is answered at once.
            building_ = false;
            // Entries made meanwhile (another build) stay.
            if (playList_.VKUserEntryCount() == 0) {
                library_ = std::move(*library);
                for (int i = 0; i < library_.Count(); ++i)
                    playList_.AddVKUserEntry(library_.User(i).Name);
            }
            // std::exchange empties the list before the calls, so a waiter that queues again goes
            // into a fresh list and not the one being iterated.
            for (auto& waiter : std::exchange(buildWaiters_, {}))
                waiter();
        });
}

// With no entries, the menu only starts a build. Otherwise entry 0 is checked against the
// signed-in account.
void VkUserMenu::MenuNeeded() {
    if (playList_.VKUserEntryCount() == 0) {
        BuildIfEmpty();
        return;
    }
    if (library_.IsEmpty() || !netvora_.IsLoggedIn() || library_.User(0).uid == netvora_.GetUserId())
        return;
    // The account changed: entry 0 follows it once VK named the new user.
    const TVkRequests* requests = &requests_;
    const TNetvoraBinding* netvora = &netvora_;
    // A copy of user 0 seeds a one-user probe library, so the job never touches library_.
    const TUser first = library_.User(0);
    worker_.Run(
        [requests, netvora, first] {
            TVkUserLibrary probe;
            probe.Add(std::make_unique<TUser>(first));
            probe.FollowAccount(*requests, *netvora);
            return std::make_shared<TUser>(probe.User(0));
        },
        [this, first](std::shared_ptr<TUser>& user) {
            // The answer is dropped when the library emptied, or entry 0 changed while the job ran
            // (for example it was deleted), or VK returned the same uid.
            if (library_.IsEmpty() || library_.User(0).uid != first.uid || user->uid == first.uid)
                return;
            library_.ReplaceFirst(std::make_unique<TUser>(*user));
            playList_.RenameVKUserEntry(0, library_.User(0).Name);
        });
}

// Out-of-range indices are ignored. The busy window is shown before the job and closed in its
// result, whether or not records came.
void VkUserMenu::Load(int index, bool replace) {
    if (index < 0 || index >= library_.Count())
        return;
    if (busy_)
        busy_->ShowBusy();
    const TVkRequests* requests = &requests_;
    const TUser user = library_.User(index);
    worker_.Run([requests, user, replace] { return FetchUserAudio(*requests, user, replace); },
                [this, replace](std::shared_ptr<TVkListAnswer>& answer) {
                    // The list changes only when the records came, so a failed request loses nothing.
                    const int countBefore = ApplyListAnswer(*answer, session_.Model(), replace);
                    if (busy_)
                        busy_->CloseBusy();
                    // A negative countBefore skips both finishing steps, leaving the session as it
                    // was.
                    if (countBefore < 0)
                        return;
                    if (replace)
                        session_.FinishReplace();
                    else
                        session_.FinishAppend(countBefore);
                });
}

void VkUserMenu::Append(int index) {
    Load(index, false);
}

void VkUserMenu::Replace(int index) {
    Load(index, true);
}

// The entry is removed only when the library accepted the index, so entry and user indices stay
// aligned.
void VkUserMenu::Delete(int index) {
    if (library_.Remove(index))
        playList_.RemoveVKUserEntry(index);
}

// An empty library refuses the user, because entry 0 belongs to the signed-in user. The photo is
// cleared before the copy is stored.
void VkUserMenu::AddUser(const TUser& user) {
    if (library_.IsEmpty())
        return;
    auto copy = std::make_unique<TUser>(user);
    copy->photo.clear();
    const QString name = copy->Name;
    library_.Add(std::move(copy));
    playList_.AddVKUserEntry(name);
}
