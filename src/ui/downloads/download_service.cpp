/*
 * Starts downloads and keeps track of their windows: single tracks through a save dialog, groups
 * through the group dialog, and dragged-out tracks fetched at drop time. Each download gets its
 * own TDL_DLG from NewWindow, held in two QPointer lists. windows_ feeds the averaged progress and
 * is pruned as windows end; owned_ is for deletion in the destructor, since the windows have no
 * parent. The dialogs are hooks a caller may replace, and the constructor fills in the ordinary
 * ones.
 */
#include "ui/downloads/download_service.h"

#include "core/app_folders.h"
#include "core/name_helpers.h"
#include "ui/downloads/audio_group_dl.h"
#include "ui/downloads/dl_dlg.h"
#include "ui/downloads/download_on_drop_data.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>

namespace {

QString DefaultSavePath(QWidget* parent, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, QString(), suggested, filter);
}

bool DefaultGroupDialog(QWidget* parent, int count, const QString& listName, const QString& folder,
                        TDownloadService::Hooks::GroupChoice& choice) {
    TDL_AudioGroup dialog(count, listName, folder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog is a local, so its results are copied into choice before it goes away.
    choice.first = dialog.Range().first;
    choice.last = dialog.Range().last;
    choice.numbered = dialog.Numbered();
    choice.naming = dialog.Naming();
    choice.folder = dialog.TargetFolder();
    return true;
}

// The extension a downloaded track gets: the link's own, or ".mp3" for a VK record whose link
// names none (VK serves MP3).
QString TrackExtension(const TTrackData& track) {
    const QString ext = LinkExtension(track.filename);
    return ext.isEmpty() && track.VKFlag ? QStringLiteral(".mp3") : ext;
}

} // namespace

TDownloadService::TDownloadService(Hooks hooks, TTransferOptions options, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), threads_(std::move(options)) {
    if (!hooks_.askSavePath)
        hooks_.askSavePath = DefaultSavePath;
    if (!hooks_.askGroup)
        hooks_.askGroup = DefaultGroupDialog;
}

QString TDownloadService::DownloadFolder() const {
    QString folder = hooks_.downloadFolder ? hooks_.downloadFolder() : QString();
    // A blank setting falls to the music folder, and a missing trailing slash is added, e.g.
    // C:/Music becomes C:/Music/.
    if (folder.trimmed().isEmpty())
        folder = VKMusicFolder();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

TDownloadService::~TDownloadService() {
    for (const QPointer<TDL_DLG>& window : owned_)
        delete window.data();
}

TDL_DLG* TDownloadService::NewWindow() {
    auto* window = new TDL_DLG(threads_);
    windows_.emplace_back(window);
    // Closed windows delete themselves and their QPointers turn null; those are dropped before the
    // new one is added so owned_ does not keep growing.
    std::erase_if(owned_, [](const QPointer<TDL_DLG>& w) { return !w; });
    owned_.emplace_back(window);
    connect(window, &TDL_DLG::ProgressChanged, this, &TDownloadService::ReportProgress);
    connect(window, &TDL_DLG::Ended, this, &TDownloadService::ReportProgress);
    emit WindowOpened(window);
    return window;
}

int TDownloadService::OpenWindows() const {
    int open = 0;
    for (const QPointer<TDL_DLG>& window : windows_)
        open += window && !*window->EndFlag() ? 1 : 0;
    return open;
}

void TDownloadService::ReportProgress() {
    // Two open windows at 40 and 70 percent report 55; with none left it reports 0 with false.
    std::erase_if(windows_, [](const QPointer<TDL_DLG>& window) { return !window || *window->EndFlag(); });
    if (windows_.empty()) {
        emit TotalProgress(0, false);
        return;
    }
    int sum = 0;
    for (const QPointer<TDL_DLG>& window : windows_)
        sum += window->TotalPercent();
    emit TotalProgress(sum / static_cast<int>(windows_.size()), true);
}

void TDownloadService::DLItem(TTrackData track, QWidget* parent) {
    if (!IsLink(track.filename))
        return;
    const QString ext = TrackExtension(track);
    // An extension of .mp3 gives the filter "(.mp3) (*.mp3*)"; no extension offers every file.
    const QString filter = ext.isEmpty() ? QStringLiteral("(*)") : QStringLiteral("(%1) (*%1*)").arg(ext);
    const QString suggested = DownloadFolder() + ConfinedFileName(track.OrigName) + ext;
    const QString chosen = hooks_.askSavePath(parent, suggested, filter);
    // A cancelled save dialog returns an empty string, which ends here with nothing downloaded.
    if (chosen.trimmed().isEmpty())
        return;
    const QFileInfo file(chosen);
    const QString target = FitTargetPath(file.absolutePath() + u'/', ExtractBaseName(file.fileName()), ext);
    DownloadFile(track.filename, target, false);
}

void TDownloadService::DownloadGroup(const std::vector<TTrackData>& tracks, int first, int last,
                                     bool numbered, TGroupNaming naming, const QString& folder) {
    // The range is clamped to the list: 10 tracks with first 3 and last 20 load 3 … 9, numbered 1
    // … 7, with last - first = 6 passed along.
    last = std::min(last, static_cast<int>(tracks.size()) - 1);
    first = std::max(first, 0);
    if (first > last)
        return;
    TDL_DLG* window = NewWindow();
    for (int i = first; i <= last; ++i) {
        const TTrackData& track = tracks[static_cast<std::size_t>(i)];
        window->AddToList(track.filename,
                          GroupTargetPath(track, i - first + 1, last - first, numbered, naming, folder));
    }
    groupWindow_ = window;
    // Only the latest group window is tracked. An older one ending does not clear a newer
    // groupWindow_, though GroupWindowChanged is still emitted.
    connect(window, &TDL_DLG::Ended, this, [this, window] {
        if (groupWindow_ == window)
            groupWindow_ = nullptr;
        emit GroupWindowChanged(groupWindow_ != nullptr);
    });
    emit GroupWindowChanged(true);
    window->show();
}

void TDownloadService::AskAndDownloadGroup(const std::vector<TTrackData>& tracks, const QString& listName,
                                           QWidget* parent) {
    Hooks::GroupChoice choice;
    // An empty list never opens the dialog.
    if (tracks.empty() ||
        !hooks_.askGroup(parent, static_cast<int>(tracks.size()), listName, DownloadFolder(), choice))
        return;
    DownloadGroup(tracks, choice.first, choice.last, choice.numbered, choice.naming, choice.folder);
}

std::shared_ptr<TTask> TDownloadService::StartFile(const QString& url, const QString& path, bool wait,
                                                   std::shared_ptr<const bool>& ended) {
    TDL_DLG* window = NewWindow();
    window->AddToList(url, path);
    // The window holds just this one task, so front is it.
    std::shared_ptr<TTask> task = window->Queue().DlList().front();
    ended = window->EndFlag();
    window->show();
    // Waiting runs the event loop in 50 ms slices so the window and its timer keep working; the
    // shared flag stays readable after the window has deleted itself.
    while (wait && !*ended) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(1);
    }
    return task;
}

std::shared_ptr<const bool> TDownloadService::DownloadFile(const QString& url, const QString& path,
                                                           bool wait) {
    std::shared_ptr<const bool> ended;
    StartFile(url, path, wait, ended);
    return ended;
}

std::unique_ptr<QMimeData> TDownloadService::MakeDragOutData(const TTrackData& track) {
    if (!IsLink(track.filename))
        return nullptr;
    const QString path = DragOutTempPath(track, TempFolder());
    const QString url = track.filename;
    // QPointer lets the fetch notice a service destroyed before the drop and answer false instead
    // of using it.
    QPointer<TDownloadService> self(this);
    // widgetAt finds a widget only over this application's own windows, so passing over the player
    // itself never starts a download.
    return std::make_unique<TDownloadOnDropData>(
        path,
        [self, url, path] {
            if (!self)
                return false;
            std::shared_ptr<const bool> ended;
            const std::shared_ptr<TTask> task = self->StartFile(url, path, true, ended);
            // Only a whole file may be dropped: a failed or cancelled download offers nothing.
            return task->Status == tsLoad && QFileInfo(path).isFile();
        },
        [] { return QApplication::widgetAt(QCursor::pos()) != nullptr; });
}
