#pragma once

#include "vk/vk_user_library.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class TList_Update;
class TNetvoraBinding;
class TPlay_List;
class TPlaylistSession;
class TVkRequests;
class TVkWorker;

// Keeps the VK user library and the playlist window's "Пользователи VK" entries in step, and
// runs the entries' actions on the playlist session. Every request goes to the VK worker: the
// entries appear and the lists arrive once VK answered.
class VkUserMenu : public QObject {
    Q_OBJECT
public:
    VkUserMenu(TPlaylistSession& session, TPlay_List& playList, const TVkRequests& requests,
               const TNetvoraBinding& netvora, TVkWorker& worker, QString libraryPath,
               std::function<bool()> vkInteractionOn, QObject* parent = nullptr);

    const TVkUserLibrary& Library() const { return library_; }
    // Builds the library and its entries when there are none yet and VK interaction is on; done
    // follows on this thread once they are there (at once when nothing was to be built).
    void BuildIfEmpty(std::function<void()> done = {});
    // Writes "VK_Lib.Vlb" when it holds more than the signed-in user.
    bool Save() const { return library_.Save(libraryPath_); }
    const QString& LibraryPath() const { return libraryPath_; }
    void SetBusyWindow(TList_Update* busy) { busy_ = busy; }

    // The list menu opens: build the entries, or let entry 0 follow a change of account.
    void MenuNeeded();
    void Append(int index);
    void Replace(int index);
    void Delete(int index);
    // Appends a user (kept without photo) and its entry; the signed-in user has entry 0 already.
    void AddUser(const TUser& user);

private:
    void Load(int index, bool replace);

    TPlaylistSession& session_;
    TPlay_List& playList_;
    const TVkRequests& requests_;
    const TNetvoraBinding& netvora_;
    TVkWorker& worker_;
    QString libraryPath_;
    std::function<bool()> vkInteractionOn_;
    TList_Update* busy_ = nullptr;
    TVkUserLibrary library_;
    // Waiting for a build under way.
    std::vector<std::function<void()>> buildWaiters_;
    bool building_ = false;
};
