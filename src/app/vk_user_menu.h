#pragma once

#include "vk/vk_user_library.h"

#include <QObject>
#include <QString>

#include <functional>

class TList_Update;
class TNetvoraBinding;
class TPlay_List;
class TPlaylistSession;
class TVkRequests;

// Keeps the VK user library and the playlist window's "Пользователи VK" entries in step, and
// runs the entries' actions on the playlist session.
class VkUserMenu : public QObject {
    Q_OBJECT
public:
    VkUserMenu(TPlaylistSession& session, TPlay_List& playList, const TVkRequests& requests,
               const TNetvoraBinding& netvora, QString libraryPath, std::function<bool()> vkInteractionOn,
               QObject* parent = nullptr);

    const TVkUserLibrary& Library() const { return library_; }
    // Builds the library and its entries when there are none yet and VK interaction is on.
    void BuildIfEmpty();
    // Writes "VK_Lib.Vlb" when it holds more than the signed-in user.
    bool Save() const { return library_.Save(libraryPath_); }
    const QString& LibraryPath() const { return libraryPath_; }
    void SetBusyWindow(TList_Update* busy) { busy_ = busy; }
    // Loads a user's records into the playlist off the interface thread; done gets the playlist's
    // count before, or -1 when no answer came (the list is then as it was). Without a loader the
    // records are read here, synchronously.
    using TListLoader = std::function<void(const TUser& user, bool replace, std::function<void(int)> done)>;
    void SetListLoader(TListLoader loader) { loader_ = std::move(loader); }

    // The list menu opens: build the entries, or let entry 0 follow a change of account.
    void MenuNeeded();
    void Append(int index);
    void Replace(int index);
    void Delete(int index);
    // Appends a user (kept without photo) and its entry; the signed-in user has entry 0 already.
    void AddUser(const TUser& user);

private:
    TPlaylistSession& session_;
    TPlay_List& playList_;
    const TVkRequests& requests_;
    const TNetvoraBinding& netvora_;
    QString libraryPath_;
    std::function<bool()> vkInteractionOn_;
    TList_Update* busy_ = nullptr;
    TListLoader loader_;
    TVkUserLibrary library_;
};
