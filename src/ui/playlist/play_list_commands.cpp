/*
 * Forwards most list commands to the playlist session and adds what only the window has: the
 * folder, file and URL prompts through FPrompts, the favourite and toggle buttons, the save dialog
 * and header editor, the "my lists" and VK-user submenus, the track info windows and the loudness
 * scan window. Some handlers emit FollowMainList before prompting, so playback follows the main
 * list even when the prompt is cancelled. Submenu entries never store their position; each looks
 * it up in its menu when pressed, so removing entries cannot leave the others pointing at the
 * wrong index.
 */
#include "ui/playlist/play_list.h"

#include "core/app_folders.h"
#include "core/name_helpers.h"
#include "playlist/playlist_names.h"
#include "playlist/save_naming.h"
#include "playlist/track_info_kind.h"
#include "skin/img_button.h"
#include "skin/list_update.h"
#include "ui/playlist/cue_info.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/loudness_job.h"
#include "ui/playlist/loudness_targets.h"
#include "ui/playlist/loudness_window.h"
#include "ui/playlist/net_open_dlg.h"

#include <QLineEdit>
#include <QMenu>

// The playlist window's commands: opening and adding, the list commands, saving and the saved lists.

// ---------------------------------------------------------------------------------------------
// Opening and adding

void TPlay_List::Add_Item(std::unique_ptr<TTrackData> item) {
    FSession.Add_Item(std::move(item));
}

void TPlay_List::Open_(const QString& name, bool readPl) {
    FSession.Open_(name, readPl);
}

void TPlay_List::AfterAdd() {
    FSession.AfterAdd();
}

void TPlay_List::AddFilesClick() {
    FSession.AddFilesDialog();
}

void TPlay_List::AddFiles(const QStringList& files) {
    FSession.AddFiles(files);
}

void TPlay_List::AddFolderClick() {
    emit FollowMainList();
    // An empty folder name means the browser was cancelled, and nothing is added.
    const QString folder = FPrompts->BrowseFolder(this);
    if (!folder.isEmpty())
        AddFolder(folder);
}

void TPlay_List::AddFolder(const QString& folder) {
    FSession.AddFolder(folder);
}

void TPlay_List::OpenListClick() {
    emit FollowMainList();
    // With multiple set to false at most one file comes back, and only that first file is opened
    // as a list.
    const QStringList files = FPrompts->OpenFiles(this, ListOpenFilter(), false);
    if (!files.isEmpty())
        FSession.OpenList(files.first());
}

void TPlay_List::AddUrlClick() {
    // The dialog is made once and reused; FUrlDialog is a QPointer, so if the dialog is destroyed
    // it reads null and a new one is made on the next click.
    if (!FUrlDialog)
        SetUrlDialog(new TNet_OpenDLG(this));
    FUrlDialog->show();
    FUrlDialog->raise();
    FUrlDialog->activateWindow();
}

void TPlay_List::AddUrl(const QString& link) {
    FSession.AddUrl(link);
}

void TPlay_List::DropNames(const QStringList& names, bool viaMainWindow) {
    FSession.DropNames(names, viaMainWindow);
}

void TPlay_List::OpenFromParamStr(const QStringList& arguments) {
    FSession.OpenFromParamStr(arguments);
}

void TPlay_List::OpenFromCdataList() {
    FSession.OpenFromCdataList();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TPlay_List::ListClick(bool withSender) {
    // withSender marks a click by the user, which makes the main list the one playback follows.
    if (withSender)
        emit FollowMainList();
    const PTrackData track = Selected();
    // Keeps the favourite button (FButtons[4]) in step with the selected track's InBest, setting
    // it only when the two differ; with no selection the button keeps its state.
    if (track && track->InBest != FButtons[4]->Checked())
        FButtons[4]->SetChecked(track->InBest);
}

void TPlay_List::ListDoubleClick(bool withSender) {
    FSession.PlaySelected(withSender);
}

void TPlay_List::DeleteAllClick() {
    // The scroll bar is brought up to date after the session has emptied the list.
    FSession.DeleteAll();
    UpdateScrollBar();
}

void TPlay_List::DeleteSelectedClick() {
    FSession.DeleteSelected();
}

void TPlay_List::DeleteOthersClick() {
    FSession.DeleteOthers();
}

void TPlay_List::ShuffleClick() {
    FSession.Shuffle();
}

void TPlay_List::FavouriteClick() {
    // The button switches after this handler: its new state is the opposite of the present one.
    FSession.SetFavourite(FList->ItemIndex(), !FButtons[4]->Checked());
}

void TPlay_List::RepeatAllClick() {
    // Only the tooltip changes here, and it shows whatever Checked() reports at the moment of the
    // call.
    FButtons[3]->setToolTip(FButtons[3]->Checked() ? QStringLiteral("Повторять все [вкл]")
                                                   : QStringLiteral("Повторять все [выкл]"));
}

void TPlay_List::RandomClick() {
    FButtons[5]->setToolTip(FButtons[5]->Checked() ? QStringLiteral("Случайный выбор [вкл]")
                                                   : QStringLiteral("Случайный выбор [выкл]"));
}

void TPlay_List::ReportSaveFailed(const QString& path) {
    FPrompts->Warning(this, QStringLiteral("Не удалось сохранить список:\n") + path);
}

void TPlay_List::SaveListClick() {
    // The header is copied, so the editor below works on the copy and the model is left alone
    // until a save succeeds.
    const TvnPlayList header = Model().ListHeader();
    // Starts at 0, the own format, so the VNPL path is taken if the prompts leave the index
    // untouched.
    int filterIndex = 0;
    const QString chosen = FPrompts->SaveFile(this, SafeFileName(header.Name), SaveListFilter(), filterIndex,
                                              UserPrompts::Overwrite::LeaveToCaller);
    if (chosen.isEmpty())
        return;
    // Index 1 is the second entry of SaveListFilter, the M3U filter; a list holding CUE entries is
    // refused in that format and nothing is written.
    if (filterIndex == 1) {
        if (Model().HasCUE()) {
            FPrompts->Warning(this, QStringLiteral("Невозможно сохранить список в данном формате."));
            return;
        }
        const QString path = M3uSavePath(chosen);
        if (!FSession.SaveListFile(path, header, TPlayListFormat::M3U))
            ReportSaveFailed(path);
        return;
    }
    // For the own format the header editor runs first; it may change both the file name and the
    // header, and cancelling it saves nothing.
    TList_TEG* editor = HeaderEditor();
    editor->OpenParams = LTG_Write;
    editor->FileName = VnplEditorName(chosen);
    editor->List_Header = header;
    if (editor->ShowModal() != QDialog::Accepted)
        return;
    const QString path = VnplSavePath(chosen, editor->FileName);
    if (!FSession.SaveListFile(path, editor->List_Header, TPlayListFormat::VNPL))
        ReportSaveFailed(path);
}

void TPlay_List::ListHeaderClick() {
    // Edits only the header of the list in memory; nothing is written to disk, and a cancelled
    // editor leaves the header unchanged.
    TList_TEG* editor = HeaderEditor();
    editor->OpenParams = LTG_Write;
    editor->FileName = QStringLiteral("текущий список");
    editor->List_Header = Model().ListHeader();
    if (editor->ShowModal() == QDialog::Accepted)
        Model().SetListHeader(editor->List_Header);
}

void TPlay_List::OfferSaveCurrent() {
    // The pause object lives to the end of this method, so it covers both the modal editor and the
    // save that follows.
    TBusyPause pause(FBusy);
    TList_TEG* editor = HeaderEditor();
    editor->OpenParams = LTG_Write;
    editor->FileName = Model().ListHeader().Name;
    editor->List_Header = Model().ListHeader();
    if (editor->ShowModal() == QDialog::Accepted)
        SaveToMyLists(editor->FileName, editor->List_Header);
}

void TPlay_List::AddToLibraryClick() {
    // An empty list offers nothing to save.
    if (Model().Count() == 0)
        return;
    OfferSaveCurrent();
}

TSavedLists::TSaveResult TPlay_List::SaveToMyLists(const QString& name, const TvnPlayList& header) {
    const auto result = FSession.SaveToMyLists(name, header);
    // Only srFailed is reported, naming the path the saved lists use for that name; every result,
    // failed or not, is returned to the caller.
    if (result == TSavedLists::TSaveResult::srFailed)
        ReportSaveFailed(FSession.SavedLists().PathFor(name));
    return result;
}

void TPlay_List::RebuildMyListsMenu() {
    // Entries are rebuilt whole: each finds its position when pressed, so none can go stale.
    for (QAction* entry : FMyListsMenu->actions()) {
        FMyListsMenu->removeAction(entry);
        // deleteLater defers the deletion to the event loop, so a submenu still in use by the
        // current event is not destroyed under it.
        if (QMenu* menu = entry->menu())
            menu->deleteLater();
    }
    for (const QString& path : FSession.SavedLists().MyListFiles())
        AddMyListEntry(path);
}

void TPlay_List::AddMyListEntry(const QString& path) {
    QMenu* entry = MakeEntryMenu(FMyListsMenu, ExtractBaseName(path));
    // Depends on MakeEntryMenu giving at least three sub-entries, in the order append, replace,
    // delete, as connected below.
    const QList<QAction*> actions = entry->actions();
    QAction* own = entry->menuAction();
    // The entry's position is looked up when a sub-entry is pressed: entries before it may be gone.
    connect(actions[0], &QAction::triggered, this,
            [this, own] { MyListAppend(EntryIndex(FMyListsMenu, own)); });
    connect(actions[1], &QAction::triggered, this,
            [this, own] { MyListReplace(EntryIndex(FMyListsMenu, own)); });
    connect(actions[2], &QAction::triggered, this,
            [this, own] { MyListDelete(EntryIndex(FMyListsMenu, own)); });
}

void TPlay_List::MyListAppend(int index) {
    FSession.MyListAppend(index);
}

void TPlay_List::FinishAppend(int countBefore) {
    FSession.FinishAppend(countBefore);
}

void TPlay_List::MyListReplace(int index) {
    FSession.MyListReplace(index);
}

void TPlay_List::MyListDelete(int index) {
    FSession.MyListDelete(index);
}

void TPlay_List::ShowTrackInfo(PTrackData track) {
    // While the window of an earlier call is still alive, FInfoWindow is non-null and the request
    // is ignored.
    if (!track || FInfoWindow)
        return;
    switch (ClassifyTrackInfo(*track)) {
    case TTrackInfoKind::tikCueDialog: {
        // The CUE dialog is modal; a tag dialog it opens through the callback is not stored in
        // FInfoWindow.
        auto* dialog = new TCUE_Info(this, *track, [this](const QString& file) {
            if (FShowTagDialog)
                FShowTagDialog(file);
        });
        dialog->exec();
        break;
    }
    case TTrackInfoKind::tikVK:
        if (FShowVKInfo)
            FInfoWindow = FShowVKInfo(*track);
        break;
    case TTrackInfoKind::tikStream:
        FPrompts->Information(this, QStringLiteral("Internet Stream From: ") + track->filename);
        break;
    case TTrackInfoKind::tikTagDialog:
        if (FShowTagDialog)
            FInfoWindow = FShowTagDialog(track->filename);
        // Tags may be changed there: the figures and name are read again on the next open.
        track->InfoUpdt = true;
        break;
    }
}

void TPlay_List::SearchKeyUp(int key) {
    // Space starts no search; the second argument is false only for Return and Enter, so typing a
    // letter calls Search(text, true).
    if (key == Qt::Key_Space)
        return;
    FSession.Search(FSearch->text(), key != Qt::Key_Return && key != Qt::Key_Enter);
}

// ---------------------------------------------------------------------------------------------
// VK users menu

void TPlay_List::AddVKUserEntry(const QString& caption) {
    // Built like a "my lists" entry, but the presses go out as signals to the VK part, with the
    // position looked up at press time.
    QMenu* entry = MakeEntryMenu(FVKUsersMenu, caption);
    const QList<QAction*> actions = entry->actions();
    QAction* own = entry->menuAction();
    connect(actions[0], &QAction::triggered, this,
            [this, own] { emit VKUserAppend(EntryIndex(FVKUsersMenu, own)); });
    connect(actions[1], &QAction::triggered, this,
            [this, own] { emit VKUserReplace(EntryIndex(FVKUsersMenu, own)); });
    connect(actions[2], &QAction::triggered, this,
            [this, own] { emit VKUserDelete(EntryIndex(FVKUsersMenu, own)); });
}

void TPlay_List::RenameVKUserEntry(int index, const QString& caption) {
    const QList<QAction*> entries = FVKUsersMenu->actions();
    // The index counts every action of the menu; an index outside that range is ignored.
    if (index >= 0 && index < entries.size())
        entries.at(index)->setText(caption);
}

void TPlay_List::RemoveVKUserEntry(int index) {
    const QList<QAction*> entries = FVKUsersMenu->actions();
    if (index < 0 || index >= entries.size())
        return;
    QAction* entry = entries.at(index);
    FVKUsersMenu->removeAction(entry);
    if (QMenu* menu = entry->menu())
        menu->deleteLater();
}

int TPlay_List::VKUserEntryCount() const {
    return static_cast<int>(FVKUsersMenu->actions().size());
}

// ---------------------------------------------------------------------------------------------
// Loudness

void TPlay_List::ComputeLoudnessClick() {
    // One scan at a time: a running scan's window is brought to the front instead of starting
    // another.
    if (FLoudnessWindow && FLoudnessWindow->Running()) {
        FLoudnessWindow->raise();
        FLoudnessWindow->activateWindow();
        return;
    }
    const TLoudnessTargets targets = LoudnessTargetsFor(Model(), Model().ItemIndex());
    // With no files the user is told why only when some tracks were skipped; an empty selection
    // returns silently.
    if (targets.files.isEmpty()) {
        if (targets.skipped > 0)
            FPrompts->Information(this, QStringLiteral("Громкость рассчитывается только для файлов на диске: "
                                                       "потоки, записи VK и дорожки CD пропускаются."));
        return;
    }
    // A finished scan's window is closed before the new one is made, so at most one is kept in
    // FLoudnessWindow.
    if (FLoudnessWindow)
        FLoudnessWindow->close();
    const QString module =
        FLoudnessModule.isEmpty() ? ModulesFolder() + QStringLiteral("VornelLoudness.so") : FLoudnessModule;
    FLoudnessWindow = new TLoudnessWindow(new TLoudnessJob(module), targets.files, targets.skipped, this);
    FLoudnessWindow->show();
}

TLoudnessWindow* TPlay_List::LoudnessWindow() const {
    return FLoudnessWindow;
}
