#pragma once

#include "playlist/track_data.h"
#include "vk/download_names.h"
#include "vk/download_threads.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QWidget;
class TDL_DLG;

// The ways into the download manager, handed to the windows that offer downloads (the playlist,
// the VK window, the drag out of the list). It owns the worker threads, so transfers may outlive
// their windows, and it reports the total percent of the open download windows for the tray.
class TDownloadService : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The download folder setting (ends with "/").
        std::function<QString()> downloadFolder;
        // The save dialog: the chosen path, empty when cancelled. Empty: QFileDialog.
        std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)> askSavePath;
        // The group dialog: fills the request, false when cancelled. Empty: TDL_AudioGroup.
        struct GroupChoice {
            int first = 0;
            int last = -1;
            bool numbered = true;
            TGroupNaming naming = TGroupNaming::ByTitle;
            QString folder;
        };
        std::function<bool(QWidget* parent, int count, const QString& listName, const QString& folder,
                           GroupChoice& choice)>
            askGroup;
    };

    explicit TDownloadService(Hooks hooks, TTransferOptions options = {}, QObject* parent = nullptr);
    ~TDownloadService() override;

    // One track with a save dialog; the download runs in its own window. The track is taken by
    // value: the list may drop the record while the dialog is open.
    void DLItem(TTrackData track, QWidget* parent = nullptr);
    // Tracks first..last of tracks into folder, in one window. The window is remembered as the
    // group window while it is open.
    void DownloadGroup(const std::vector<TTrackData>& tracks, int first, int last, bool numbered,
                       TGroupNaming naming, const QString& folder);
    // The group dialog for a list, then DownloadGroup.
    void AskAndDownloadGroup(const std::vector<TTrackData>& tracks, const QString& listName,
                             QWidget* parent = nullptr);
    // url into path in a window of its own. With wait, the event loop runs here until the window
    // has ended. The flag is set when the window has ended and stays valid after it is gone.
    std::shared_ptr<const bool> DownloadFile(const QString& url, const QString& path, bool wait);
    // What dragging a VK track out of a list offers: a file in the temporary folder that is
    // downloaded (with a window showing it) when the drop target asks for it.
    std::unique_ptr<QMimeData> MakeDragOutData(const TTrackData& track);

    // The open group window, for disabling the VK window's "Все" entry meanwhile; null when none or
    // once it has ended.
    QWidget* GroupWindow() const { return groupWindow_; }
    // The open download windows.
    int OpenWindows() const;
    TDownloadThreads& Threads() { return threads_; }

signals:
    // The mean total percent of the open download windows; active false when the last one closed.
    void TotalProgress(int percent, bool active);
    // A group window opened (true) or went (false): the VK window's "Все" is off meanwhile.
    void GroupWindowChanged(bool open);
    // A download window was made (for tests and screenshots).
    void WindowOpened(TDL_DLG* window);

private:
    TDL_DLG* NewWindow();
    QString DownloadFolder() const;
    std::shared_ptr<TTask> StartFile(const QString& url, const QString& path, bool wait,
                                     std::shared_ptr<const bool>& ended);
    void ReportProgress();

    Hooks hooks_;
    TDownloadThreads threads_;
    // Windows whose work runs, for the total percent.
    std::vector<QPointer<TDL_DLG>> windows_;
    // Every window still open, a failed one included: they use the threads and go with the service.
    std::vector<QPointer<TDL_DLG>> owned_;
    QPointer<QWidget> groupWindow_;
};
