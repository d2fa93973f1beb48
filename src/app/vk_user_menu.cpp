#include "app/vk_user_menu.h"

#include "playlist/playlist_session.h"
#include "skin/list_update.h"
#include "ui/playlist/play_list.h"
#include "vk/netvora_binding.h"
#include "vk/vk_requests.h"

VkUserMenu::VkUserMenu(TPlaylistSession& session, TPlay_List& playList, const TVkRequests& requests,
                       const TNetvoraBinding& netvora, QString libraryPath,
                       std::function<bool()> vkInteractionOn, QObject* parent)
    : QObject(parent), session_(session), playList_(playList), requests_(requests), netvora_(netvora),
      libraryPath_(std::move(libraryPath)), vkInteractionOn_(std::move(vkInteractionOn)) {
    connect(&playList_, &TPlay_List::VKUsersMenuNeeded, this, &VkUserMenu::MenuNeeded);
    connect(&playList_, &TPlay_List::VKUserAppend, this, &VkUserMenu::Append);
    connect(&playList_, &TPlay_List::VKUserReplace, this, &VkUserMenu::Replace);
    connect(&playList_, &TPlay_List::VKUserDelete, this, &VkUserMenu::Delete);
}

void VkUserMenu::BuildIfEmpty() {
    if (playList_.VKUserEntryCount() > 0 || !vkInteractionOn_())
        return;
    library_ = TVkUserLibrary();
    library_.Build(requests_, netvora_, libraryPath_);
    for (int i = 0; i < library_.Count(); ++i)
        playList_.AddVKUserEntry(library_.User(i).Name);
}

void VkUserMenu::MenuNeeded() {
    if (playList_.VKUserEntryCount() == 0) {
        BuildIfEmpty();
        return;
    }
    if (library_.FollowAccount(requests_, netvora_))
        playList_.RenameVKUserEntry(0, library_.User(0).Name);
}

void VkUserMenu::Append(int index) {
    if (index < 0 || index >= library_.Count())
        return;
    if (loader_) {
        if (busy_)
            busy_->ShowBusy();
        loader_(library_.User(index), false, [this](int countBefore) {
            if (busy_)
                busy_->CloseBusy();
            if (countBefore >= 0)
                session_.FinishAppend(countBefore);
        });
        return;
    }
    const int countBefore = session_.Model().Count();
    {
        TBusyScope busy(busy_);
        requests_.GetUserAudio(library_.User(index), session_.Model(), false);
    }
    session_.FinishAppend(countBefore);
}

void VkUserMenu::Replace(int index) {
    if (index < 0 || index >= library_.Count())
        return;
    if (loader_) {
        if (busy_)
            busy_->ShowBusy();
        // The list is replaced only when the records came, so a failed request loses nothing.
        loader_(library_.User(index), true, [this](int countBefore) {
            if (busy_)
                busy_->CloseBusy();
            if (countBefore >= 0)
                session_.FinishReplace();
        });
        return;
    }
    session_.Model().Clear();
    {
        TBusyScope busy(busy_);
        requests_.GetUserAudio(library_.User(index), session_.Model(), true);
    }
    session_.FinishReplace();
}

void VkUserMenu::Delete(int index) {
    if (library_.Remove(index))
        playList_.RemoveVKUserEntry(index);
}

void VkUserMenu::AddUser(const TUser& user) {
    if (library_.IsEmpty())
        return;
    auto copy = std::make_unique<TUser>(user);
    copy->photo.clear();
    const QString name = copy->Name;
    library_.Add(std::move(copy));
    playList_.AddVKUserEntry(name);
}
