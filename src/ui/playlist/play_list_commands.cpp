#include "ui/playlist/play_list.h"

#include "core/app_folders.h"
#include "core/name_helpers.h"
#include "ui/playlist/cue_info.h"
#include "ui/playlist/event_pump.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/list_update.h"
#include "ui/playlist/net_open_dlg.h"
#include "playlist/playlist_names.h"
#include "playlist/save_naming.h"
#include "playlist/track_info_kind.h"
#include "skin/img_button.h"

#include <QLineEdit>
#include <QMenu>

// The playlist window's commands: opening and adding, the list commands, saving and the saved lists.

// ---------------------------------------------------------------------------------------------
// Opening and adding

void TPlay_List::Add_Item(std::unique_ptr<TTrackData> item) {
    FOpener.Add_Item(std::move(item));
}

void TPlay_List::Open_(const QString& name, bool readPl) {
    emit FollowMainList();
    FOpener.Open_(name, readPl);
}

void TPlay_List::AfterAdd() {
    FOpener.AfterAdd();
    FList->MakeVisible(FList->ItemIndex());
    UpdateScrollBar();
}

void TPlay_List::AddFilesClick() {
    emit FollowMainList();
    const QStringList files = FPrompts->OpenFiles(this, AudioOpenFilter(), true);
    if (!files.isEmpty())
        AddFiles(files);
}

void TPlay_List::AddFiles(const QStringList& files) {
    emit FollowMainList();
    FOpener.BeginCommand();
    {
        TBusyScope busy(FBusy);
        const bool single = files.size() == 1;
        for (const QString& file : files) {
            (*FPump)();
            FOpener.Open_(file, single);
        }
    }
    AfterAdd();
}

void TPlay_List::AddFolderClick() {
    emit FollowMainList();
    const QString folder = FPrompts->BrowseFolder(this);
    if (!folder.isEmpty())
        AddFolder(folder);
}

void TPlay_List::AddFolder(const QString& folder) {
    emit FollowMainList();
    FOpener.BeginCommand();
    {
        TBusyScope busy(FBusy);
        FOpener.OpenFolder(folder);
    }
    AfterAdd();
}

void TPlay_List::OpenListClick() {
    emit FollowMainList();
    const QStringList files = FPrompts->OpenFiles(this, ListOpenFilter(), false);
    if (files.isEmpty())
        return;
    FOpener.BeginCommand();
    {
        TBusyScope busy(FBusy);
        FOpener.Open_(files.first(), true);
    }
    AfterAdd();
}

void TPlay_List::AddUrlClick() {
    if (!FUrlDialog)
        SetUrlDialog(new TNet_OpenDLG(this));
    FUrlDialog->show();
    FUrlDialog->raise();
    FUrlDialog->activateWindow();
}

void TPlay_List::AddUrl(const QString& link) {
    std::unique_ptr<TTrackData> track = MakeStreamTrack(link);
    if (!track)
        return;
    emit FollowMainList();
    FOpener.BeginCommand();
    FOpener.Add_Item(std::move(track));
    AfterAdd();
}

void TPlay_List::DropNames(const QStringList& names, bool viaMainWindow) {
    if (names.isEmpty())
        return;
    emit FollowMainList();
    FOpener.BeginCommand();
    {
        TBusyScope busy(FBusy);
        FOpener.OpenDropped(names);
    }
    if (!FOpener.Grew())
        return;
    AfterAdd();
    if (viaMainWindow)
        ListDoubleClick(true);
}

void TPlay_List::OpenFromParamStr(const QStringList& arguments) {
    if (arguments.isEmpty())
        return;
    emit FollowMainList();
    FOpener.BeginCommand();
    {
        TBusyScope busy(FBusy);
        FOpener.OpenArguments(arguments);
    }
    if (!FOpener.Grew())
        return;
    AfterAdd();
    if (FOpenFromParams && CdataList.isEmpty())
        ListDoubleClick(true);
}

void TPlay_List::OpenFromCdataList() {
    const QStringList names = CdataList;
    CdataList.clear();
    if (names.isEmpty())
        return;
    emit FollowMainList();
    FOpener.BeginCommand();
    {
        TBusyScope busy(FBusy);
        FOpener.OpenArguments(names);
    }
    if (!FOpener.Grew())
        return;
    AfterAdd();
    if (FOpenFromParams)
        ListDoubleClick(true);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TPlay_List::ListClick(bool withSender) {
    if (withSender)
        emit FollowMainList();
    const PTrackData track = Selected();
    if (track && track->InBest != FButtons[4]->Checked())
        FButtons[4]->SetChecked(track->InBest);
}

void TPlay_List::ListDoubleClick(bool withSender) {
    TPlayListModel& model = Model();
    if (model.Count() == 0)
        return;
    if (!model.GetItem_(model.ItemIndex()))
        FList->SetItemIndex(0);
    const int selected = model.ItemIndex();
    if (withSender)
        emit PlayRequested(model.GetItem_(selected));
    model.SetPlayedIndex(selected);
}

void TPlay_List::DeleteAllClick() {
    Model().Clear();
    UpdateScrollBar();
}

void TPlay_List::DeleteSelectedClick() {
    const int selected = FList->ItemIndex();
    if (selected < 0)
        return;
    Model().DelItem_(selected);
    // The row that moved up into the deleted one's place is selected, as a list box does.
    FList->SetItemIndex(std::min(selected, Model().Count() - 1));
    UpdateScrollBar();
}

void TPlay_List::DeleteOthersClick() {
    const int selected = FList->ItemIndex();
    if (selected < 0)
        return;
    Model().DelAllUnclSel(selected);
    FList->SetItemIndex(0);
    UpdateScrollBar();
}

void TPlay_List::ShuffleClick() {
    {
        TBusyScope busy(FBusy);
        Model().RegenList();
    }
    FList->SetItemIndex(Model().PlayedIndex());
}

void TPlay_List::FavouriteClick() {
    const int selected = FList->ItemIndex();
    const PTrackData track = Model().GetItem_(selected);
    if (!track)
        return;
    // The button switches after this handler: its new state is the opposite of the present one.
    track->InBest = !FButtons[4]->Checked();
    Model().AddBest(selected);
    FList->update();
}

void TPlay_List::RepeatAllClick() {
    FButtons[3]->setToolTip(FButtons[3]->Checked() ? QStringLiteral("Повторять все [вкл]")
                                                   : QStringLiteral("Повторять все [выкл]"));
}

void TPlay_List::RandomClick() {
    FButtons[5]->setToolTip(FButtons[5]->Checked() ? QStringLiteral("Случайный выбор [вкл]")
                                                   : QStringLiteral("Случайный выбор [выкл]"));
}

void TPlay_List::SaveListClick() {
    const TvnPlayList header = Model().ListHeader();
    int filterIndex = 0;
    const QString chosen = FPrompts->SaveFile(this, SafeFileName(header.Name), filterIndex);
    if (chosen.isEmpty())
        return;
    if (filterIndex == 1) {
        if (Model().HasCUE()) {
            FPrompts->Warning(this, QStringLiteral("Невозможно сохранить список в данном формате."));
            return;
        }
        Model().VNPL_Save(M3uSavePath(chosen), header, TPlayListFormat::M3U);
        return;
    }
    TList_TEG* editor = HeaderEditor();
    editor->OpenParams = LTG_Write;
    editor->FileName = VnplEditorName(chosen);
    editor->List_Header = header;
    if (editor->ShowModal() != QDialog::Accepted)
        return;
    Model().VNPL_Save(VnplSavePath(chosen, editor->FileName), editor->List_Header, TPlayListFormat::VNPL);
}

void TPlay_List::ListHeaderClick() {
    TList_TEG* editor = HeaderEditor();
    editor->OpenParams = LTG_Write;
    editor->FileName = QStringLiteral("текущий список");
    editor->List_Header = Model().ListHeader();
    if (editor->ShowModal() == QDialog::Accepted)
        Model().SetListHeader(editor->List_Header);
}

void TPlay_List::OfferSaveCurrent() {
    TList_TEG* editor = HeaderEditor();
    editor->OpenParams = LTG_Write;
    editor->FileName = Model().ListHeader().Name;
    editor->List_Header = Model().ListHeader();
    if (editor->ShowModal() == QDialog::Accepted)
        SaveToMyLists(editor->FileName, editor->List_Header);
}

void TPlay_List::AddToLibraryClick() {
    if (Model().Count() == 0)
        return;
    OfferSaveCurrent();
}

TSavedLists::TSaveResult TPlay_List::SaveToMyLists(const QString& name, const TvnPlayList& header) {
    if (FSavedLists.Folder().isEmpty() || FSavedLists.Folder() == QStringLiteral("/"))
        SetSavedListsFolder(PlayListsFolder());
    const auto result = FSavedLists.SaveToMyLists(name, Model(), header, [this] {
        return FPrompts->ConfirmWarning(this, QStringLiteral("Такой список уже существует.\rзаменить его ?"));
    });
    if (result == TSavedLists::TSaveResult::srAdded)
        AddMyListEntry(FSavedLists.MyListFiles().last());
    return result;
}

void TPlay_List::RebuildMyListsMenu() {
    FMyListsMenu->clear();
    for (const QString& path : FSavedLists.MyListFiles())
        AddMyListEntry(path);
}

void TPlay_List::AddMyListEntry(const QString& path) {
    QMenu* entry = MakeEntryMenu(FMyListsMenu, ExtractBaseName(path));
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
    if (index < 0 || index >= FSavedLists.Count())
        return;
    emit FollowMainList();
    const int before = Model().Count();
    {
        TBusyScope busy(FBusy);
        Model().VNPL_Load(FSavedLists.MyListFiles().at(index), false);
    }
    FinishAppend(before);
}

void TPlay_List::FinishAppend(int countBefore) {
    if (Model().Count() <= countBefore)
        return;
    FList->SetItemIndex(countBefore);
    UpdateScrollBar();
}

void TPlay_List::MyListReplace(int index) {
    if (index < 0 || index >= FSavedLists.Count())
        return;
    emit FollowMainList();
    if (Model().Count() > 1 && FOpener.PlayListAddMode() == plamAskOfferSave)
        OfferSaveCurrent();
    // The offer may have added an entry; the list to read is still the one at index.
    const QString path = FSavedLists.MyListFiles().at(index);
    Model().Clear();
    {
        TBusyScope busy(FBusy);
        Model().VNPL_Load(path, true);
    }
    FList->SetItemIndex(0);
    UpdateScrollBar();
    ListDoubleClick(true);
}

void TPlay_List::MyListDelete(int index) {
    if (!FSavedLists.Remove(index))
        return;
    const QList<QAction*> entries = FMyListsMenu->actions();
    if (index < entries.size()) {
        QAction* entry = entries.at(index);
        FMyListsMenu->removeAction(entry);
        if (QMenu* menu = entry->menu())
            menu->deleteLater();
    }
}

void TPlay_List::ShowTrackInfo(PTrackData track) {
    if (!track || FInfoWindow)
        return;
    switch (ClassifyTrackInfo(*track)) {
    case TTrackInfoKind::tikCueDialog: {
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
    if (key == Qt::Key_Space)
        return;
    const bool fromTop = key != Qt::Key_Return && key != Qt::Key_Enter;
    Model().FastSerch(FSearch->text(), fromTop, TserchIn::InList);
    FList->MakeVisible(FList->ItemIndex());
}

// ---------------------------------------------------------------------------------------------
// VK users menu

void TPlay_List::AddVKUserEntry(const QString& caption) {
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
