#pragma once

#include "playlist/list_opener.h"
#include "playlist/saved_lists.h"
#include "playlist/track_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// What the session asks of the window that shows it: the questions to the user, the busy window
// and the event loop during long work. Without one the session asks nothing: a list file replaces
// a non-empty list, nothing is offered for saving and nothing is replaced.
class TPlaylistSessionUi {
public:
    virtual ~TPlaylistSessionUi() = default;
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    // Lets the windows answer between the items of a long operation.
    virtual void Yield() {}
    // Whether an opened list file is appended to a non-empty list or replaces it.
    virtual TListOpenChoice AskOpenMode() { return TListOpenChoice::locNew; }
    // Before a list is replaced (open mode 2): the chance to keep it among the saved lists.
    virtual void OfferSaveCurrent() {}
    // A saved list of that name exists: replace it?
    virtual bool ConfirmReplace() { return false; }
    // The "add files" dialog; empty when cancelled.
    virtual QStringList ChooseFilesToAdd() { return {}; }
    // Files an add met that the list cannot hold (their names are not valid UTF-8).
    virtual void ReportNotAdded(const QStringList& names) { Q_UNUSED(names) }
};

// The player's main list and everything that changes it: the list model, the opener that turns
// names into tracks, the saved lists under "Мои списки" and the list files. The controller,
// start-up, exit, the forwarded names and the VK code talk to this object; the playlist window is
// one view of it. Failures come back as values; the window decides what the user is told.
class TPlaylistSession : public QObject {
    Q_OBJECT
public:
    explicit TPlaylistSession(QObject* parent = nullptr);
    ~TPlaylistSession() override;

    TPlayListModel& Model() { return FModel; }
    const TPlayListModel& Model() const { return FModel; }
    // The window's side (not owned); null detaches it.
    void SetUi(TPlaylistSessionUi* ui) { FUi = ui; }
    TPlaylistSessionUi* Ui() const { return FUi; }

    // Settings, as the settings model holds them.
    void SetFileAddMode(int mode) { FOpener.SetFileAddMode(mode); }
    void SetPlayListAddMode(int mode) { FOpener.SetPlayListAddMode(mode); }
    int PlayListAddMode() const { return FOpener.PlayListAddMode(); }
    void SetOpenFromParams(bool on) { FOpenFromParams = on; }
    bool OpenFromParams() const { return FOpenFromParams; }

    // ---- opening and adding; each makes this list the one playback follows ----
    // Names handed over by later starts before start-up finished.
    QStringList CdataList;
    int NewItemIndex() const { return FOpener.NewItemIndex; }
    void Add_Item(std::unique_ptr<TTrackData> item);
    void Open_(const QString& name, bool readPl);
    void AddFiles(const QStringList& files);
    // Asks the window for files, then adds them.
    void AddFilesDialog();
    void AddFolder(const QString& folder);
    void OpenList(const QString& file);
    // False when the link is no http or https link.
    bool AddUrl(const QString& link);
    // Dropped names; through the main window the first added track then plays.
    void DropNames(const QStringList& names, bool viaMainWindow);
    void OpenFromParamStr(const QStringList& arguments);
    void OpenFromCdataList();
    // One name forwarded by a later start after start-up: opened as the user's own open would,
    // so a list file goes by the open mode (the question, the offer to save).
    void OpenForwarded(const QString& name);
    // Selects the new track and shows it.
    void AfterAdd();

    // ---- selection and playing ----
    void Select(int index);
    // The double click: plays the selected track (the first when none is selected).
    void PlaySelected(bool withSender);
    // The figures of a track changed outside the model (an open filled them in).
    void Refresh() { emit Refreshed(); }

    // ---- list commands ----
    void DeleteAll();
    void DeleteSelected();
    void DeleteOthers();
    void Shuffle();
    void SetFavourite(int index, bool on);
    void Search(const QString& text, bool fromTop);

    // ---- list files ----
    // False when the file could not be read (the list then holds what it held, or less with asNew).
    bool LoadListFile(const QString& path, bool asNew);
    // False when the file could not be written; the old file is then untouched.
    bool SaveListFile(const QString& path, const TvnPlayList& header, TPlayListFormat format) const;

    // ---- saved lists ("Мои списки") ----
    void SetSavedListsFolder(const QString& folder);
    const TSavedLists& SavedLists() const { return FSavedLists; }
    TSavedLists::TSaveResult SaveToMyLists(const QString& name, const TvnPlayList& header);
    void MyListAppend(int index);
    void MyListReplace(int index);
    // False when the file stays (the entry is then kept).
    bool MyListDelete(int index);

    // After another part appended tracks (a VK user's records): select the first new one.
    void FinishAppend(int countBefore);
    // After another part replaced the tracks: select the first and play it.
    void FinishReplace();

signals:
    // This list becomes the one playback follows.
    void Followed();
    // Start playing the track from its start, not paused.
    void PlayRequested(PTrackData track);
    // The selection moved to index by a command: the view brings it into sight.
    void SelectionShown(int index);
    void Refreshed();
    void SavedListsChanged();
    // Tracks came into the list (an add, a drop, a list file, forwarded names).
    void TracksAdded();
    // Every track left the list at once.
    void ListCleared();

private:
    class BusyScope;
    void Yield();
    // Tells the window which names the command just run could not add.
    void ReportNotAdded();
    // Opens names as arguments and forwarded names are opened; true when the list grew.
    bool OpenNames(const QStringList& names);

    TPlayListModel FModel;
    TListOpener FOpener;
    TSavedLists FSavedLists;
    TPlaylistSessionUi* FUi = nullptr;
    bool FOpenFromParams = true;
};
