#pragma once

#include "core/widgets/user_prompts.h"
#include "playlist/playlist_session.h"
#include "skin/img_play_list.h"
#include "skin/list_background.h"
#include "skin/list_update.h"
#include "skin/skin_scale.h"
#include "skin/skinned_window.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class TImgButton;
class TImgTrackBar;
class TimgFormResizer;
class TList_Open;
class TList_TEG;
class TLoudnessWindow;
class TNet_OpenDLG;
class TEventPump;
class TTagFiller;
struct TSkin;

// The playlist window: a view of the playlist session (the main list) with its buttons, quick search,
// menus and dialogs. The list and its commands live in the session; the window paints, asks the
// user and forwards. Its published commands stay callable for the player's wiring and for tests;
// what belongs to the player (the options window, VK, downloads) goes out through signals.
class TPlay_List : public QWidget, private TPlaylistSessionUi {
    Q_OBJECT
public:
    // session: the list shown (not owned, outlives the window). prompts: the dialogs and boxes to
    // use (not owned); null means the real ones.
    explicit TPlay_List(TPlaylistSession& session, UserPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~TPlay_List() override;

    TImgPlayList* Main_PlayList() const { return FList; }
    TPlaylistSession& Session() const { return FSession; }
    TPlayListModel& Model() const { return FSession.Model(); }

    // Windows the player creates once and hands in; without them the window makes its own dialogs
    // and runs long operations without the busy window.
    void SetBusyWindow(TList_Update* busy);
    TList_Update* BusyWindow() const { return FBusy; }
    void SetHeaderEditor(TList_TEG* editor);
    void SetOpenModeDialog(TList_Open* dialog);
    void SetUrlDialog(TNet_OpenDLG* dialog);
    // Shows the tag library's dialog for a file and returns its window (null when none opened).
    void SetShowTagDialog(std::function<QWidget*(const QString& fileName)> show) {
        FShowTagDialog = std::move(show);
    }
    // Shows the VK track window for a track and returns it.
    void SetShowVKTrackInfo(std::function<QWidget*(TTrackData& track)> show) {
        FShowVKInfo = std::move(show);
    }
    // The loudness scanner module; Modules/VornelLoudness.so of the program folder unless set.
    void SetLoudnessModule(const QString& path) { FLoudnessModule = path; }
    // The background filler of names and figures: told which rows are on screen, so they fill first.
    void SetTagFiller(TTagFiller* filler);
    // The saved lists' folder; scanned now and the "Мои списки" menu rebuilt.
    void SetSavedListsFolder(const QString& folder) { FSession.SetSavedListsFolder(folder); }
    const TSavedLists& SavedLists() const { return FSession.SavedLists(); }

    // Settings, as the player's settings model holds them.
    void SetFileAddMode(int mode) { FSession.SetFileAddMode(mode); }
    void SetPlayListAddMode(int mode) { FSession.SetPlayListAddMode(mode); }
    void SetOpenFromParams(bool on) { FSession.SetOpenFromParams(on); }
    void SetNoLeaveDeskPl(bool on) { FNoLeaveDeskPl = on; }
    void SetShowItemHint(bool on) { FList->SetShowItemHint(on); }
    void SetAddNum(bool on) { FList->SetAddNum(on); }
    // VK interaction switched on, signed in, and the signed-in user's id (for the context menu).
    void SetVKState(bool enabled, bool signedIn, const QString& userId);

    // The repeat-all and random toggles the playback controller reads.
    bool RepeatAll() const;
    void SetRepeatAll(bool on);
    bool RandomOrder() const;
    void SetRandomOrder(bool on);

    // Applies a loaded skin: size, looks, fonts and layout.
    // The skin has the list's images: CallBackSkinLoad would take it.
    static bool SkinFits(const TSkin& skin);
    bool CallBackSkinLoad(const TSkin& skin);
    // Twice the size, drawn from the 2x art.
    void SetDoubleSize(bool on);
    void RunLayout();

    // ---- opening and adding (the session's, with the window's dialogs) ----
    int NewItemIndex() const { return FSession.NewItemIndex(); }
    void Add_Item(std::unique_ptr<TTrackData> item);
    void Open_(const QString& name, bool readPl);
    // "Файл": the chosen files as the open dialog gives them.
    void AddFilesClick();
    void AddFiles(const QStringList& files);
    void AddFolderClick();
    void AddFolder(const QString& folder);
    void OpenListClick();
    void AddUrlClick();
    void AddUrl(const QString& link);
    // Names dropped on this window, or on the main window (which then plays the first added track).
    void DropNames(const QStringList& names, bool viaMainWindow);
    void OpenFromParamStr(const QStringList& arguments);
    void OpenFromCdataList();
    // After-add step: select the new track and bring the scroll bar up to date.
    void AfterAdd();

    // ---- commands ----
    void ListClick(bool withSender);
    void ListDoubleClick(bool withSender);
    void DeleteAllClick();
    void DeleteSelectedClick();
    void DeleteOthersClick();
    void ShuffleClick();
    void FavouriteClick();
    void RepeatAllClick();
    void RandomClick();
    void SaveListClick();
    void ListHeaderClick();
    void AddToLibraryClick();
    TSavedLists::TSaveResult SaveToMyLists(const QString& name, const TvnPlayList& header);
    void MyListAppend(int index);
    void MyListReplace(int index);
    void MyListDelete(int index);
    void ShowTrackInfo(PTrackData track);
    // "Рассчитать громкость": measures the selected file, with the list's other files of its folder
    // (album values need the whole album), and writes ReplayGain tags, in the background with a
    // progress window; one scan at a time.
    void ComputeLoudnessClick();
    TLoudnessWindow* LoudnessWindow() const;
    // A key coming up in the search box.
    void SearchKeyUp(int key);
    void UpdateScrollBar();

    // VK users under "Библиотека" → "Пользователи VK", kept by the VK part.
    void AddVKUserEntry(const QString& caption);
    void RenameVKUserEntry(int index, const QString& caption);
    void RemoveVKUserEntry(int index);
    int VKUserEntryCount() const;
    // After the VK part appended a user's tracks: select the first new one.
    void FinishAppend(int countBefore);

    // Controls, for the player's wiring and for tests.
    QLineEdit* SearchBox() const { return FSearch; }
    TImgButton* Button(int number) const; // 1 .. 8
    TImgTrackBar* ScrollBar() const { return FScrollBar; }
    QMenu* AddMenu() const { return FAddMenu; }
    // "VK" of "Добавить в список".
    QAction* VkAddEntry() const { return FVkAddEntry; }
    // The button that opens the list menu.
    TImgButton* ListMenuButton() const { return FButtons[7]; }
    // The repeat-all and random toggles.
    TImgButton* RepeatAllButton() const { return FButtons[3]; }
    TImgButton* RandomButton() const { return FButtons[5]; }
    QMenu* DeleteMenu() const { return FDeleteMenu; }
    QMenu* ListMenu() const { return FListMenu; }
    QMenu* MyListsMenu() const { return FMyListsMenu; }
    QMenu* VKUsersMenu() const { return FVKUsersMenu; }
    // The context menu for the selection as it stands; null without a valid selection.
    QMenu* PrepareContextMenu();

signals:
    // Main_PlayList becomes the list playback follows (also raised by the session's commands).
    void FollowMainList();
    // Start playing the track from its start, not paused (the session's request, passed on).
    void PlayRequested(PTrackData track);
    void OptionsRequested();
    void CloseRequested();
    void VKMusicRequested();
    void DownloadRequested(PTrackData track);
    void AddToVKRequested(PTrackData track);
    // The list menu is about to show: the VK part fills "Пользователи VK" when it is empty.
    void VKUsersMenuNeeded();
    void VKUserAppend(int index);
    void VKUserReplace(int index);
    void VKUserDelete(int index);
    // Key presses of the window and its list, for the player's key handling.
    void KeyDown(QKeyEvent* event, bool& consumed);
    void KeyUp(QKeyEvent* event, bool& consumed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The session's questions and busy window.
    void BeginBusy() override;
    void EndBusy() override;
    void Yield() override;
    TListOpenChoice AskOpenMode() override;
    void OfferSaveCurrent() override;
    bool ConfirmReplace() override;
    QStringList ChooseFilesToAdd() override;
    void ReportNotAdded(const QStringList& names) override;

    void WireSession();
    void ShowSelection(int index);
    // Tells the user that a save they asked for failed.
    void ReportSaveFailed(const QString& path);
    void BuildControls();
    void BuildMenus();
    void RebuildMyListsMenu();
    void AddMyListEntry(const QString& path);
    QMenu* MakeEntryMenu(QMenu* parent, const QString& caption);
    int EntryIndex(QMenu* owner, QAction* action) const;
    TList_TEG* HeaderEditor();
    TList_Open* OpenDialog();
    PTrackData Selected() const;
    void ComposeBackground();
    QImage ComposedBackground(QSize windowSize);
    void DressScrollBar();

    TPlaylistSession& FSession;
    UserPrompts* FPrompts;
    std::unique_ptr<DialogUserPrompts> FOwnPrompts;
    std::unique_ptr<TEventPump> FPump;
    TImgPlayList* FList;
    QLineEdit* FSearch = nullptr;
    TImgButton* FButtons[8] = {};
    TImgTrackBar* FScrollBar = nullptr;
    TimgFormResizer* FResizer = nullptr;
    QMenu* FAddMenu = nullptr;
    QAction* FVkAddEntry = nullptr;
    QMenu* FDeleteMenu = nullptr;
    QMenu* FListMenu = nullptr;
    QMenu* FMyListsMenu = nullptr;
    QMenu* FVKUsersMenu = nullptr;
    QMenu* FContextMenu = nullptr;
    QAction* FDownloadAction = nullptr;
    QAction* FAddToVKAction = nullptr;
    QPointer<TLoudnessWindow> FLoudnessWindow;
    QString FLoudnessModule;
    QPointer<TList_Update> FBusy;
    QPointer<TList_TEG> FHeaderEditor;
    QPointer<TList_Open> FOpenDialog;
    QPointer<TNet_OpenDLG> FUrlDialog;
    QPointer<QWidget> FInfoWindow;
    std::function<QWidget*(const QString&)> FShowTagDialog;
    std::function<QWidget*(TTrackData&)> FShowVKInfo;
    bool FNoLeaveDeskPl = false;
    bool FVKEnabled = false;
    bool FVKSignedIn = false;
    QString FVKUserId;

    // Skin and background.
    QImage FDesignBack;
    TListBackgroundPieces FPieces;
    QImage FBackground;
    bool FScrollBarDressed = false;
    bool FHasSkin = false;
    const TSkin* FSkin = nullptr;
    TSkinScale FScale;
    int FZoom = 1;
    void ChooseArt();

    // Moving by the background.
    TSkinnedWindowDrag FDrag{*this};
};
