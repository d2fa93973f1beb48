#pragma once

#include "playlist/engine_records.h"
#include "playlist/track_data.h"
#include "playlist/track_list_model.h"
#include "vk/vk_profile_links.h"
#include "vk/vk_user.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TImgFriendsList;
class TImgPlayList;
class TImgTrackBar;
class TList_Update;
class TNetvoraBinding;
class TPlayListModel;
class TVkMusicSession;
class UserPrompts;
class DialogUserPrompts;
struct TSkin;

// What the VK window does to the playlist window's list.
struct TVkPlaylistTarget {
    TPlayListModel* List = nullptr;
    // After tracks were appended (countBefore: the list's count before) or the list replaced.
    std::function<void(int countBefore)> Appended;
    std::function<void()> Replaced;
};

// Hands tracks to the download manager: one record ("Выделенный") or the whole list ("Все", with
// its header naming the folder).
using TVkDownloadHandler =
    std::function<void(const std::vector<TTrackData>& tracks, const TvnPlayList& header, bool wholeList)>;

// The VK music window ("Музыка ВК"): one VK audio list at a time beside the friends list. Its
// requests run through the session, off the interface thread.
class TVK_MUS : public QWidget {
    Q_OBJECT
public:
    // prompts: the boxes to use (not owned); null means the real ones.
    TVK_MUS(const TNetvoraBinding& netvora, const QString& cacheFolder, UserPrompts* prompts = nullptr,
            QWidget* parent = nullptr);
    ~TVK_MUS() override;

    TVkMusicSession& Session() { return *FSession; }
    TPlayListModel& Model();
    TImgPlayList* Main_PlayList() const { return FList; }
    TImgFriendsList* FriendsList() const { return FFriends; }

    // Services the player hands in.
    void SetBusyWindow(TList_Update* busy);
    void SetPlaylistTarget(TVkPlaylistTarget target) { FTarget = std::move(target); }
    // Without a handler the download entries are disabled.
    void SetDownloadHandler(TVkDownloadHandler handler, std::function<bool()> groupDownloadRunning = {});
    // Puts a user into the VK user library.
    void SetLibraryAdder(std::function<void(const TUser&)> add) { FAddToLibrary = std::move(add); }
    void SetProfileBases(const TVkProfileBases& bases) { FProfileBases = bases; }
    // Reads the tags over a link; runs off the interface thread.
    void SetTagReader(std::function<TExtTag(const QString& link)> read) { FReadTags = std::move(read); }
    // The player's key handling: down answers whether it used the key.
    using TKeyDown = std::function<bool(QKeyEvent* event)>;
    using TKeyUp = std::function<void(QKeyEvent* event)>;
    void SetPlayerKeys(TKeyDown down, TKeyUp up) {
        FPlayerKeyDown = std::move(down);
        FPlayerKeyUp = std::move(up);
    }

    bool CallBackSkinLoad(const TSkin& skin);

    // Friends again and, for an empty list, the first user's records; the list is followed.
    void UpdateVKList();
    // The track information window of a record (one at a time).
    QWidget* ShowTrackInfo(const TTrackData& track);

    // ---- commands, public for the player's keys and for tests ----
    void FriendClick(int index);
    void GetByIdClick();
    void SearchVKClick();
    void ListClick();
    void ListDoubleClick();
    void AddToOwnClick();
    void AddToPlaylistClick();
    void DeleteClick();
    void AppendListClick(bool replace);
    void AddUserToLibraryClick();
    void SaveAsPlaylistClick();
    void DownloadSelectedClick();
    void DownloadAllClick();
    void ListSearchKeyUp(int key);
    void FriendsSearchKeyUp(int key);
    // The window's own keys (P, Ctrl+P, Delete); true when the player's key handling must not get
    // the key as well.
    bool HandleKey(QKeyEvent* event);
    // One key press of the window or its list: its own keys, then the player's. True when used.
    bool RouteKeyPress(QKeyEvent* event);

    // Controls and menus, for the wiring and for tests.
    QLabel* FriendsCaption() const { return FFriendsCaption; }
    QLabel* ListCaption() const { return FListCaption; }
    QLineEdit* SearchField() const { return FSearchField; }
    QLineEdit* ListSearch() const { return FListSearch; }
    QLineEdit* FriendsSearch() const { return FFriendsSearch; }
    QCheckBox* AutoCompleteBox() const { return FAutoComplete; }
    QCheckBox* LyricsBox() const { return FLyrics; }
    QComboBox* SortBox() const { return FSort; }
    QPushButton* DeleteButton() const { return FDeleteButton; }
    QAction* AddOwnAction() const { return FAddOwnAction; }
    QAction* AddUserAction() const { return FAddUserAction; }
    QAction* DownloadAllAction() const { return FDownloadAllAction; }
    QMenu* AddMenu() const { return FAddMenu; }
    QMenu* ListMenu() const { return FListMenu; }
    QMenu* DownloadMenu() const { return FDownloadMenu; }
    // The row menu for the selection as it stands; null without a selected row.
    QMenu* PrepareContextMenu();

signals:
    // The window's list becomes the list playback follows.
    void FollowRequested();
    // The playlist window's list becomes the followed list again.
    void FollowMainRequested();
    void PlayRequested(PTrackData track);
    // The window was shown (the opening entries come back).
    void Shown();
    // VK refused the session: the user has to sign in again.
    void SignInNeeded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void WireSession();
    void UpdateEnabled();
    void UpdateScrollBar();
    void SaveListAs(const QString& chosen, int filterIndex);
    PTrackData Selected() const;
    bool OwnRecord(const TTrackData& track) const;
    bool CanAddUser() const;
    void BusyOn();
    void BusyOff();
    // The friends row of the user whose records are shown (none after a search) is highlighted.
    void HighlightShownUser();

    UserPrompts* FPrompts;
    std::unique_ptr<DialogUserPrompts> FOwnPrompts;
    TPlayListModel FModel;
    TImgPlayList* FList;
    std::unique_ptr<TVkMusicSession> FSession;
    TImgFriendsList* FFriends = nullptr;
    TImgTrackBar* FScrollBar = nullptr;
    QLabel* FFriendsCaption = nullptr;
    QLabel* FListCaption = nullptr;
    QLineEdit* FSearchField = nullptr;
    QLineEdit* FListSearch = nullptr;
    QLineEdit* FFriendsSearch = nullptr;
    QCheckBox* FAutoComplete = nullptr;
    QCheckBox* FLyrics = nullptr;
    QComboBox* FSort = nullptr;
    QPushButton* FAddButton = nullptr;
    QPushButton* FDeleteButton = nullptr;
    QPushButton* FListButton = nullptr;
    QPushButton* FDownloadButton = nullptr;
    QMenu* FAddMenu = nullptr;
    QMenu* FListMenu = nullptr;
    QMenu* FDownloadMenu = nullptr;
    QMenu* FContextMenu = nullptr;
    QAction* FAddOwnAction = nullptr;
    QAction* FAddUserAction = nullptr;
    QAction* FDownloadSelectedAction = nullptr;
    QAction* FDownloadAllAction = nullptr;
    QAction* FCtxAddOwn = nullptr;
    QAction* FCtxDelete = nullptr;
    QAction* FCtxAddUser = nullptr;
    QAction* FCtxDownload = nullptr;
    QAction* FCtxDownloadAll = nullptr;

    QPointer<TList_Update> FBusy;
    int FBusyDepth = 0;
    QPointer<QWidget> FInfoWindow;
    TVkPlaylistTarget FTarget;
    TVkDownloadHandler FDownload;
    std::function<bool()> FGroupDownloadRunning;
    std::function<void(const TUser&)> FAddToLibrary;
    std::function<TExtTag(const QString&)> FReadTags;
    TVkProfileBases FProfileBases;
    TKeyDown FPlayerKeyDown;
    TKeyUp FPlayerKeyUp;
    // True while a key the list did not use is handed to it: when it comes up to the window it has
    // been routed already.
    bool FListKeyDispatch = false;
};
