/*
 * Runs the commands of the VK music window. BuildMenus wires each menu entry to a click handler
 * once. Most handlers read the current record through Selected() and pass it on to the session,
 * the prompts or the callbacks set on the window (FTarget, FDownload, FAddToLibrary). Session
 * calls that answer later take a lambda that reports the result and refreshes the window.
 * UpdateEnabled works out which actions are enabled from the selection, ownership and any running
 * group download, and PrepareContextMenu copies that state into the context menu. Keys go to
 * HandleKey first and then to the player's handler.
 */
#include "ui/vk/vk_mus.h"

#include "core/widgets/user_prompts.h"
#include "playlist/track_list_model.h"
#include "skin/img_play_list.h"
#include "ui/vk/img_friends_list.h"
#include "ui/vk/vktag_info.h"
#include "vk/vk_list_save.h"
#include "vk/vk_music_session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Creates the menus, with this as their parent, and keeps the action pointers. It must run before
// UpdateEnabled, PrepareContextMenu or HandleKey, because they use those pointers without checking
// them.
void TVK_MUS::BuildMenus() {
    FAddMenu = new QMenu(this);
    FAddOwnAction =
        FAddMenu->addAction(QStringLiteral("В мои аудиозаписи ВК"), this, &TVK_MUS::AddToOwnClick);
    FAddMenu->addAction(QStringLiteral("В текушщй плейлист"), this, &TVK_MUS::AddToPlaylistClick);
    FAddButton->setMenu(FAddMenu);

    FListMenu = new QMenu(this);
    FListMenu->addAction(QStringLiteral("Добавть список к текущему плейлисту"), this,
                         [this] { AppendListClick(false); });
    FListMenu->addAction(QStringLiteral("Добавить вместо текущего"), this, [this] { AppendListClick(true); });
    FAddUserAction = FListMenu->addAction(QStringLiteral("Добавить пользователя в библиотеку"), this,
                                          &TVK_MUS::AddUserToLibraryClick);
    FListMenu->addAction(QStringLiteral("Сохранить как плейлист"), this, &TVK_MUS::SaveAsPlaylistClick);
    FListButton->setMenu(FListMenu);

    FDownloadMenu = new QMenu(this);
    FDownloadSelectedAction =
        FDownloadMenu->addAction(QStringLiteral("Выделенный"), this, &TVK_MUS::DownloadSelectedClick);
    FDownloadAllAction = FDownloadMenu->addAction(QStringLiteral("Все"), this, &TVK_MUS::DownloadAllClick);
    FDownloadButton->setMenu(FDownloadMenu);
    // "Все" is unavailable while a group download runs; that can change while the window is open.
    connect(FDownloadMenu, &QMenu::aboutToShow, this, &TVK_MUS::UpdateEnabled);

    FContextMenu = new QMenu(this);
    FContextMenu->addAction(QStringLiteral("Информация"), this, [this] {
        // The selection is read again when the entry is triggered, so if nothing is selected by
        // then the entry does nothing.
        if (const PTrackData track = Selected())
            ShowTrackInfo(*track);
    });
    FContextMenu->addAction(QStringLiteral("Добавить в текущий Плей лист"), this,
                            &TVK_MUS::AddToPlaylistClick);
    FCtxAddOwn =
        FContextMenu->addAction(QStringLiteral("Добавить в аудиоззаписи ВК "), this, &TVK_MUS::AddToOwnClick);
    FCtxDelete =
        FContextMenu->addAction(QStringLiteral("Удалить из аудиозаписей ВК"), this, &TVK_MUS::DeleteClick);
    FContextMenu->addAction(QStringLiteral("Этот список вместо текущего плейлиста"), this,
                            [this] { AppendListClick(true); });
    FCtxAddUser = FContextMenu->addAction(QStringLiteral("Добавить пользователя в библиотеку"), this,
                                          &TVK_MUS::AddUserToLibraryClick);
    FCtxDownload = FContextMenu->addAction(QStringLiteral("Скачать "), this, &TVK_MUS::DownloadSelectedClick);
    FCtxDownloadAll =
        FContextMenu->addAction(QStringLiteral("Скачать весь список"), this, &TVK_MUS::DownloadAllClick);
}

// The record at the list widget's current index, taken from the session's list. Callers treat a
// null result as "nothing to act on" and check for it before using the record.
PTrackData TVK_MUS::Selected() const {
    return FSession->List().GetItem_(FList->ItemIndex());
}

bool TVK_MUS::OwnRecord(const TTrackData& track) const {
    // An empty owner_id never counts as the user's own record, even when OwnId() is also empty and
    // the two would otherwise match.
    return !track.owner_id.isEmpty() && track.owner_id == FSession->OwnId();
}

bool TVK_MUS::CanAddUser() const {
    const QString& uid = FSession->CurrentVKUid();
    // A user can only be added when the current list belongs to someone else, that id is known and
    // the list is not empty.
    return !uid.isEmpty() && uid != FSession->OwnId() && FSession->List().Count() > 0;
}

void TVK_MUS::UpdateEnabled() {
    const PTrackData track = Selected();
    const bool own = track && OwnRecord(*track);
    FDeleteButton->setEnabled(own);
    FAddOwnAction->setEnabled(track && !own);
    FAddUserAction->setEnabled(CanAddUser());
    // With no download callback set, every download action is disabled. "Все" is also disabled
    // while a group download runs or the list is empty.
    const bool canDownload = static_cast<bool>(FDownload);
    // The running check is optional; when it is unset, no group download counts as running.
    const bool groupRunning = FGroupDownloadRunning && FGroupDownloadRunning();
    FDownloadSelectedAction->setEnabled(canDownload && track);
    FDownloadAllAction->setEnabled(canDownload && !groupRunning && FSession->List().Count() > 0);
    FDownloadButton->setEnabled(canDownload);
}

QMenu* TVK_MUS::PrepareContextMenu() {
    // Returns null when nothing is selected, so no menu is shown. UpdateEnabled must run first,
    // because the context download entries copy the enabled state it has just computed.
    const PTrackData track = Selected();
    if (!track)
        return nullptr;
    UpdateEnabled();
    const bool own = OwnRecord(*track);
    // Add and delete are shown or hidden instead of enabled or disabled, so only the one that fits
    // the record appears.
    FCtxAddOwn->setVisible(!own);
    FCtxDelete->setVisible(own);
    FCtxAddUser->setEnabled(CanAddUser());
    FCtxDownload->setEnabled(FDownloadSelectedAction->isEnabled());
    FCtxDownloadAll->setEnabled(FDownloadAllAction->isEnabled());
    return FContextMenu;
}

// ---------------------------------------------------------------------------------------------
// Lists

void TVK_MUS::UpdateVKList() {
    // Does nothing while logged out. Before reloading, the sort box goes back to its first entry.
    if (!FSession->IsLoggedIn())
        return;
    emit FollowRequested();
    FSort->setCurrentIndex(0);
    FSession->UpdateVKList();
}

void TVK_MUS::FriendClick(int index) {
    const TUser* user = FFriends->GetItem_(index);
    if (!user)
        return;
    FSession->LoadUserAudio(*user, true);
}

void TVK_MUS::GetByIdClick() {
    QString uid;
    if (!FPrompts->InputText(this, QStringLiteral("аудиозаписи по id"),
                             QStringLiteral("Введите id пользователя ВК для получения его аудиозаписей"),
                             uid))
        return;
    // Spaces are trimmed from the id. An empty id does nothing, and so does being logged out,
    // which is checked only after the prompt is answered.
    uid = uid.trimmed();
    if (uid.isEmpty() || !FSession->IsLoggedIn())
        return;
    FSession->LoadById(uid);
}

void TVK_MUS::SearchVKClick() {
    TSearchParams params;
    params.AutoComplete = FAutoComplete->isChecked();
    params.Lyrics = FLyrics->isChecked();
    // currentIndex() is -1 when the combo box has nothing selected; that is clamped to sort 0.
    params.Sort = std::max(0, FSort->currentIndex());
    FSession->Search(FSearchField->text(), params);
}

void TVK_MUS::ListClick() {
    emit FollowRequested();
    UpdateEnabled();
}

void TVK_MUS::ListDoubleClick() {
    TPlayListModel& model = FSession->List();
    if (model.Count() == 0)
        return;
    // When the model's index points at no item, the first row is selected through FList before the
    // model's index is read again.
    if (!model.GetItem_(model.ItemIndex()))
        FList->SetItemIndex(0);
    emit FollowRequested();
    const int selected = model.ItemIndex();
    emit PlayRequested(model.GetItem_(selected));
    // The record is marked as played only after the play request has been sent.
    model.SetPlayedIndex(selected);
}

void TVK_MUS::ListSearchKeyUp(int key) {
    if (key == Qt::Key_Space)
        return;
    // Return or Enter pass fromTop = false; any other key passes true. Space is ignored so that
    // typing a space does not start a search.
    const bool fromTop = key != Qt::Key_Return && key != Qt::Key_Enter;
    FSession->List().FastSerch(FListSearch->text(), fromTop, TserchIn::InList);
    // The search may have moved the selection, so the list scrolls to it and the enabled states
    // are worked out again.
    FList->MakeVisible(FList->ItemIndex());
    UpdateEnabled();
}

void TVK_MUS::FriendsSearchKeyUp(int key) {
    if (key == Qt::Key_Space)
        return;
    FFriends->FastSerch(FFriendsSearch->text(), key != Qt::Key_Return && key != Qt::Key_Enter);
}

// ---------------------------------------------------------------------------------------------
// Records

void TVK_MUS::AddToOwnClick() {
    const PTrackData track = Selected();
    if (!track || OwnRecord(*track))
        return;
    // The result comes back later; the callback shows success or failure in an information box.
    FSession->AddToOwn(*track, [this](bool added) {
        FPrompts->Information(this, added ? QStringLiteral("Аудиозапись добавлена")
                                          : QStringLiteral("Ошибка при добавлении"));
    });
}

void TVK_MUS::AddToPlaylistClick() {
    const PTrackData track = Selected();
    if (!track || !FTarget.List)
        return;
    // The count before the add is passed on, so the callback knows where the new item starts. For
    // example, a target list of 5 gives Appended(5), and the copy sits at index 5.
    const int before = FTarget.List->Count();
    FTarget.List->AddItem_(CopyTrack(*track));
    if (FTarget.Appended)
        FTarget.Appended(before);
}

void TVK_MUS::DeleteClick() {
    const PTrackData track = Selected();
    // Only the user's own records can be deleted. This is checked here too, because Ctrl+Delete
    // also reaches this handler.
    if (!track || !OwnRecord(*track))
        return;
    if (!FPrompts->Confirm(this, UserPrompts::Confirmation::YesNoWarning,
                           QStringLiteral("Аудиозапись будет удалена из списка Вконтакте!\nВы уверенны ?")))
        return;
    FSession->DeleteFromOwn(*track, [this](bool deleted) {
        FPrompts->Information(this, deleted ? QStringLiteral("Аудиозапись удалина")
                                            : QStringLiteral("Ошибка при удалении"));
        // Deleting can change the list, so once the result arrives the scroll bar and the enabled
        // states are refreshed.
        UpdateScrollBar();
        UpdateEnabled();
    });
}

void TVK_MUS::AppendListClick(bool replace) {
    // Needs a target list and a current VK user whose list can be copied.
    if (!FTarget.List || FSession->CurrentVKUser().uid.isEmpty())
        return;
    // BusyOff runs first in the callback, whatever the result, so the busy state never stays on.
    BusyOn();
    FSession->CopyUserListTo(*FTarget.List, replace, [this, replace](int before) {
        BusyOff();
        // A negative count means the copy failed, and neither target callback is called.
        if (before < 0)
            return;
        if (replace && FTarget.Replaced)
            FTarget.Replaced();
        else if (!replace && FTarget.Appended)
            FTarget.Appended(before);
    });
}

void TVK_MUS::AddUserToLibraryClick() {
    if (!CanAddUser() || !FAddToLibrary)
        return;
    // The user is fetched later; a null answer is dropped without any message.
    FSession->FetchUser(FSession->CurrentVKUid(), [this](std::shared_ptr<TUser> user) {
        if (user)
            FAddToLibrary(*user);
    });
}

void TVK_MUS::SaveAsPlaylistClick() {
    // SaveFile writes back which filter the user chose, and VkListSaveTarget uses it to pick the
    // file format.
    int filterIndex = 0;
    const QString chosen =
        FPrompts->SaveFile(this, VkListSaveName(FSession->List().ListHeader()), VkListSaveFilter(),
                           filterIndex, UserPrompts::Overwrite::AskInDialog);
    // An empty name means the dialog was cancelled.
    if (!chosen.isEmpty())
        SaveListAs(chosen, filterIndex);
}

void TVK_MUS::SaveListAs(const QString& chosen, int filterIndex) {
    const TVkListSaveTarget target = VkListSaveTarget(chosen, filterIndex);
    const TPlayListModel& list = FSession->List();
    if (!list.VNPL_Save(target.Path, list.ListHeader(), target.Format))
        FPrompts->Information(this, QStringLiteral("Не удалось сохранить список в файл ") + target.Path);
}

void TVK_MUS::DownloadSelectedClick() {
    const PTrackData track = Selected();
    if (!track || !FDownload)
        return;
    // The last argument is false for a single record and true when the whole list is downloaded.
    FDownload({*track}, FSession->List().ListHeader(), false);
}

void TVK_MUS::DownloadAllClick() {
    const TPlayListModel& list = FSession->List();
    // Checks the same conditions as the enabled state again, because a group download may have
    // started after the menu was shown.
    if (!FDownload || list.Count() == 0 || (FGroupDownloadRunning && FGroupDownloadRunning()))
        return;
    std::vector<TTrackData> tracks;
    tracks.reserve(size_t(list.Count()));
    // Copies each track in order, dereferencing every item in 0..Count()-1 without a null check.
    for (int i = 0; i < list.Count(); ++i)
        tracks.push_back(*list.GetItem_(i));
    FDownload(tracks, list.ListHeader(), true);
}

QWidget* TVK_MUS::ShowTrackInfo(const TTrackData& track) {
    // Only one info window is open at a time. An open one is brought to the front instead, and the
    // track asked for now is not shown.
    if (FInfoWindow) {
        FInfoWindow->raise();
        FInfoWindow->activateWindow();
        return FInfoWindow;
    }
    auto* info = new TVKtag_Info(track, *FSession, FProfileBases, FReadTags, this);
    info->show();
    FInfoWindow = info;
    return info;
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TVK_MUS::RouteKeyPress(QKeyEvent* event) {
    // A key that HandleKey consumes stops here. Any other key goes to the player's handler, if one
    // is set.
    if (HandleKey(event))
        return true;
    return FPlayerKeyDown && FPlayerKeyDown(event);
}

bool TVK_MUS::HandleKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_P) {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        if (ctrl && FAddOwnAction->isEnabled())
            AddToOwnClick();
        else
            AddToPlaylistClick();
        // P returns false even after it adds the record, so the player's handler also gets the
        // key.
        return false;
    }
    if (event->key() == Qt::Key_Delete) {
        // Ctrl+Delete deletes only when the delete button is enabled, which means the record is
        // the user's own. Delete is always consumed, so the player never sees it.
        if ((event->modifiers() & Qt::ControlModifier) && FDeleteButton->isEnabled())
            DeleteClick();
        // A plain Delete removes nothing here: the list is VK's.
        return true;
    }
    return false;
}
