/*
 * Carries every command that changes the main list to the model, the opener and the saved-lists
 * register, then reports the result to views through signals. Commands that add tracks run in one
 * order: Followed, the opener's BeginCommand, the work inside a BusyScope, then AfterAdd, and
 * ReportNotAdded for some of them. The model and the opener call back into Yield, so the window's
 * event loop keeps running during long loops. The window pointer may be null; each use checks it
 * and either falls back to a default answer or does nothing.
 */
#include "playlist/playlist_session.h"

#include "core/app_folders.h"
#include "playlist/playlist_names.h"

// Shows the busy window for a scope; nests, since the window counts its shows.
class TPlaylistSession::BusyScope {
public:
    // A null window gives a scope that does nothing, so commands never have to test for a window
    // themselves.
    explicit BusyScope(TPlaylistSessionUi* ui) : FUi(ui) {
        if (FUi)
            FUi->BeginBusy();
    }
    ~BusyScope() {
        if (FUi)
            FUi->EndBusy();
    }
    // Copying is deleted so that each BeginBusy is matched by exactly one EndBusy.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TPlaylistSessionUi* FUi;
};

// FModel is declared before FOpener, so it is already built when the opener is given it.
// FSavedLists starts with an empty folder and no scan.
TPlaylistSession::TPlaylistSession(QObject* parent)
    : QObject(parent), FOpener(FModel), FSavedLists(QString()) {
    FModel.SetOnYield([this] { Yield(); });
    FOpener.SetYield([this] { Yield(); });
    FModel.SetOnCleared([this] { emit ListCleared(); });
    // With no window attached, an opened list file is treated as locNew.
    FOpener.SetAskOpenMode([this] { return FUi ? FUi->AskOpenMode() : TListOpenChoice::locNew; });
    FOpener.SetOfferSaveCurrent([this] {
        if (FUi)
            FUi->OfferSaveCurrent();
    });
}

// The model's callbacks capture this, so they are emptied before the members are destroyed.
TPlaylistSession::~TPlaylistSession() {
    FModel.SetOnYield({});
    FModel.SetOnCleared({});
}

void TPlaylistSession::Yield() {
    if (FUi)
        FUi->Yield();
}

// Nothing is shown when the opener's NotAdded list is empty or when no window is attached.
void TPlaylistSession::ReportNotAdded() {
    if (FUi && !FOpener.NotAdded().isEmpty())
        FUi->ReportNotAdded(FOpener.NotAdded());
}

// ---------------------------------------------------------------------------------------------
// Opening and adding

void TPlaylistSession::Add_Item(std::unique_ptr<TTrackData> item) {
    FOpener.Add_Item(std::move(item));
}

// Unlike AddFiles, this starts no command, shows no busy window and does not call AfterAdd.
void TPlaylistSession::Open_(const QString& name, bool readPl) {
    emit Followed();
    FOpener.Open_(name, readPl);
}

// The opener's AfterAdd runs first, so SelectionShown carries the index it leaves behind.
// TracksAdded comes last, once the list is complete.
void TPlaylistSession::AfterAdd() {
    FOpener.AfterAdd();
    emit SelectionShown(FModel.ItemIndex());
    emit TracksAdded();
}

void TPlaylistSession::AddFiles(const QStringList& files) {
    emit Followed();
    FOpener.BeginCommand();
    {
        BusyScope busy(FUi);
        // readPl is true only when exactly one name was chosen. With two or more names, each is
        // opened with false.
        const bool single = files.size() == 1;
        for (const QString& file : files) {
            // Yielding before each file lets the window repaint and respond between files.
            Yield();
            FOpener.Open_(file, single);
        }
    }
    // AfterAdd runs after the busy scope has closed.
    AfterAdd();
}

void TPlaylistSession::AddFilesDialog() {
    emit Followed();
    // Followed is emitted even when the dialog is cancelled, and AddFiles emits it again.
    const QStringList files = FUi ? FUi->ChooseFilesToAdd() : QStringList();
    if (!files.isEmpty())
        AddFiles(files);
}

void TPlaylistSession::AddFolder(const QString& folder) {
    emit Followed();
    FOpener.BeginCommand();
    {
        BusyScope busy(FUi);
        FOpener.OpenFolder(folder);
    }
    AfterAdd();
    ReportNotAdded();
}

void TPlaylistSession::OpenList(const QString& file) {
    emit Followed();
    FOpener.BeginCommand();
    {
        BusyScope busy(FUi);
        FOpener.Open_(file, true);
    }
    AfterAdd();
}

bool TPlaylistSession::AddUrl(const QString& link) {
    // A link that is rejected returns before Followed or BeginCommand, so the list and playback
    // are left as they were.
    std::unique_ptr<TTrackData> track = MakeStreamTrack(link);
    if (!track)
        return false;
    emit Followed();
    FOpener.BeginCommand();
    FOpener.Add_Item(std::move(track));
    AfterAdd();
    return true;
}

void TPlaylistSession::DropNames(const QStringList& names, bool viaMainWindow) {
    // An empty drop returns before Followed, so playback does not switch lists.
    if (names.isEmpty())
        return;
    emit Followed();
    FOpener.BeginCommand();
    {
        BusyScope busy(FUi);
        FOpener.OpenDropped(names);
    }
    // Skipped names are reported before the growth check, so they are shown even when nothing was
    // added. When the list did not grow, the selection stays where it was.
    ReportNotAdded();
    if (!FOpener.Grew())
        return;
    AfterAdd();
    if (viaMainWindow)
        PlaySelected(true);
}

bool TPlaylistSession::OpenNames(const QStringList& names) {
    emit Followed();
    FOpener.BeginCommand();
    {
        BusyScope busy(FUi);
        FOpener.OpenArguments(names);
    }
    ReportNotAdded();
    if (!FOpener.Grew())
        return false;
    AfterAdd();
    return true;
}

void TPlaylistSession::OpenFromParamStr(const QStringList& arguments) {
    if (arguments.isEmpty())
        return;
    // Playback starts only when the list grew, the setting is on and CdataList is empty. Names
    // still waiting there go through OpenFromCdataList, which starts playback itself.
    if (OpenNames(arguments) && FOpenFromParams && CdataList.isEmpty())
        PlaySelected(true);
}

void TPlaylistSession::OpenFromCdataList() {
    // The list is copied and cleared before opening. Names appended while OpenNames yields
    // therefore stay for a later call.
    const QStringList names = CdataList;
    CdataList.clear();
    if (names.isEmpty())
        return;
    if (OpenNames(names) && FOpenFromParams)
        PlaySelected(true);
}

void TPlaylistSession::OpenForwarded(const QString& name) {
    if (name.isEmpty())
        return;
    emit Followed();
    FOpener.BeginCommand();
    {
        BusyScope busy(FUi);
        if (ClassifyName(name) == TNameKind::nkFolder) {
            // A folder name gets a trailing "/" before OpenFolder, e.g. "Music" becomes "Music/".
            FOpener.OpenFolder(WithTrailingSlash(name));
        } else {
            Yield();
            FOpener.Open_(name, true);
        }
    }
    ReportNotAdded();
    if (!FOpener.Grew())
        return;
    AfterAdd();
    if (FOpenFromParams)
        PlaySelected(true);
}

// ---------------------------------------------------------------------------------------------
// Selection and playing

void TPlaylistSession::Select(int index) {
    FModel.SetItemIndex(index);
    emit SelectionShown(FModel.ItemIndex());
}

void TPlaylistSession::PlaySelected(bool withSender) {
    if (FModel.Count() == 0)
        return;
    // When ItemIndex points at no track (for example -1), row 0 is selected first.
    if (!FModel.GetItem_(FModel.ItemIndex()))
        Select(0);
    const int selected = FModel.ItemIndex();
    // With withSender false, only the played index is recorded and no playback request is sent.
    if (withSender)
        emit PlayRequested(FModel.GetItem_(selected));
    FModel.SetPlayedIndex(selected);
}

// ---------------------------------------------------------------------------------------------
// List commands

void TPlaylistSession::DeleteAll() {
    FModel.Clear();
}

void TPlaylistSession::DeleteSelected() {
    const int selected = FModel.ItemIndex();
    if (selected < 0)
        return;
    FModel.DelItem_(selected);
    // The row that moved up into the deleted one's place is selected, as a list box does.
    Select(std::min(selected, FModel.Count() - 1));
}

void TPlaylistSession::DeleteOthers() {
    const int selected = FModel.ItemIndex();
    if (selected < 0)
        return;
    FModel.DelAllUnclSel(selected);
    Select(0);
}

void TPlaylistSession::Shuffle() {
    {
        BusyScope busy(FUi);
        FModel.RegenList();
    }
    // After reshuffling, the selection follows the played index, so the playing track stays
    // selected.
    Select(FModel.PlayedIndex());
}

void TPlaylistSession::SetFavourite(int index, bool on) {
    const PTrackData track = FModel.GetItem_(index);
    if (!track)
        return;
    // The flag is set before AddBest is called with the same index. An index with no track is
    // ignored.
    track->InBest = on;
    FModel.AddBest(index);
}

void TPlaylistSession::Search(const QString& text, bool fromTop) {
    FModel.FastSerch(text, fromTop, TserchIn::InList);
    emit SelectionShown(FModel.ItemIndex());
}

// ---------------------------------------------------------------------------------------------
// List files

bool TPlaylistSession::LoadListFile(const QString& path, bool asNew) {
    bool loaded = false;
    {
        BusyScope busy(FUi);
        loaded = FModel.VNPL_Load(path, asNew);
    }
    // TracksAdded is emitted whether or not the read succeeded.
    emit TracksAdded();
    return loaded;
}

bool TPlaylistSession::SaveListFile(const QString& path, const TvnPlayList& header,
                                    TPlayListFormat format) const {
    return FModel.VNPL_Save(path, header, format);
}

// ---------------------------------------------------------------------------------------------
// Saved lists

void TPlaylistSession::SetSavedListsFolder(const QString& folder) {
    // Replacing the register drops every old entry; the scan then rebuilds it from the new folder.
    FSavedLists = TSavedLists(folder);
    FSavedLists.Scan();
    emit SavedListsChanged();
}

TSavedLists::TSaveResult TPlaylistSession::SaveToMyLists(const QString& name, const TvnPlayList& header) {
    // A folder that is empty or "/" means no folder was set, so PlayListsFolder() is used.
    if (FSavedLists.Folder().isEmpty() || FSavedLists.Folder() == QStringLiteral("/"))
        SetSavedListsFolder(PlayListsFolder());
    const auto result =
        FSavedLists.SaveToMyLists(name, FModel, header, [this] { return FUi && FUi->ConfirmReplace(); });
    // Only a new entry changes the menu; srReplaced leaves it unchanged.
    if (result == TSavedLists::TSaveResult::srAdded)
        emit SavedListsChanged();
    return result;
}

void TPlaylistSession::MyListAppend(int index) {
    if (index < 0 || index >= FSavedLists.Count())
        return;
    emit Followed();
    // FinishAppend compares against this count. Example: 10 before and 15 after selects row 10.
    const int before = FModel.Count();
    {
        BusyScope busy(FUi);
        FModel.VNPL_Load(FSavedLists.MyListFiles().at(index), false);
    }
    FinishAppend(before);
}

void TPlaylistSession::MyListReplace(int index) {
    if (index < 0 || index >= FSavedLists.Count())
        return;
    emit Followed();
    // The offer is made only when more than one track would be lost and the add mode asks for it.
    if (FModel.Count() > 1 && FOpener.PlayListAddMode() == plamAskOfferSave && FUi)
        FUi->OfferSaveCurrent();
    // The offer may have added an entry; the list to read is still the one at index.
    const QString path = FSavedLists.MyListFiles().at(index);
    FModel.Clear();
    {
        BusyScope busy(FUi);
        FModel.VNPL_Load(path, true);
    }
    FinishReplace();
}

bool TPlaylistSession::MyListDelete(int index) {
    if (!FSavedLists.Remove(index))
        return false;
    emit SavedListsChanged();
    return true;
}

void TPlaylistSession::FinishAppend(int countBefore) {
    if (FModel.Count() <= countBefore)
        return;
    Select(countBefore);
    emit TracksAdded();
}

void TPlaylistSession::FinishReplace() {
    emit TracksAdded();
    Select(0);
    // PlaySelected does nothing when the list came back empty.
    PlaySelected(true);
}
