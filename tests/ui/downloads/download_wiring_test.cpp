/*
 * Checks that WireDownloads connects the playlist's download request to the service's save dialog
 * and the service's total progress to the tray's tooltip. The first test cancels the save dialog
 * and drives the tray with emitted progress. The second empties the playlist while the save dialog
 * waits, and checks that the queued download still keeps the track's link and the chosen file
 * name.
 */
#include "app/download_wiring.h"

#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>

#include "desktop/player_tray.h"
#include "playlist/playlist_session.h"
#include "skin/list_update.h"
#include "ui/downloads/dl_dlg.h"
#include "ui/downloads/download_service.h"
#include "ui/playlist/play_list.h"

TEST(DownloadWiring, PlaylistDownloadEntryReachesTheSaveDialogAndTheTrayShowsProgress) {
    TPlaylistSession session;
    TPlay_List playList(session);
    PlayerTray tray;
    std::vector<QString> asked;
    TDownloadService::Hooks hooks;
    hooks.downloadFolder = [] { return QStringLiteral("/music/"); };
    hooks.askSavePath = [&](QWidget*, const QString& suggested, const QString&) {
        asked.push_back(suggested);
        return QString(); // cancelled: nothing starts
    };
    TDownloadService service(hooks);
    WireDownloads(service, playList, tray);

    auto track = std::make_shared<TTrackData>();
    track->OrigName = QString::fromUtf8("Сплин - Романс");
    track->filename = QStringLiteral("https://cs1.example/p/x.mp3");
    track->VKFlag = true;
    // The signal is emitted directly, as the playlist's menu entry would emit it.
    emit playList.DownloadRequested(track);
    // The suggested path is the download folder, the track's original name and ".mp3".
    EXPECT_EQ(asked, std::vector<QString>{QString::fromUtf8("/music/Сплин - Романс.mp3")});
    // A cancelled save dialog opens no download window.
    EXPECT_EQ(service.OpenWindows(), 0);

    // While active, the tooltip gains a second line with the percentage.
    emit service.TotalProgress(42, true);
    EXPECT_EQ(tray.ToolTip(), QString::fromUtf8("Vornel beta\nЗагрузка: 42%"));
    // An inactive report brings the tooltip back to its first line alone.
    emit service.TotalProgress(0, false);
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("Vornel beta"));
}

TEST(DownloadWiring, TheListEmptiedWhileTheSaveDialogIsOpenDoesNotLoseTheTrack) {
    TPlaylistSession session;
    TPlay_List playList(session);
    PlayerTray tray;
    // The session owns the track once it is added.
    auto vk = std::make_unique<TTrackData>();
    vk->OrigName = QString::fromUtf8("Сплин - Романс");
    vk->filename = QStringLiteral("http://127.0.0.1:9/p/x.mp3");
    vk->VKFlag = true;
    session.Add_Item(std::move(vk));
    TDownloadService::Hooks hooks;
    hooks.downloadFolder = [] { return QStringLiteral("/music/"); };
    hooks.askSavePath = [&](QWidget*, const QString&, const QString&) {
        // A later start's list answered "Создать новый" while the dialog waits for the user.
        session.DeleteAll();
        // Returns a path only after the list has been emptied, so the service must already hold
        // its own copy of the track.
        return QDir::temp().filePath(QStringLiteral("romance.mp3"));
    };
    TDownloadService service(hooks);
    QPointer<TDL_DLG> window;
    QObject::connect(&service, &TDownloadService::WindowOpened, [&](TDL_DLG* opened) { window = opened; });
    WireDownloads(service, playList, tray);

    playList.Main_PlayList()->SetItemIndex(0);
    // The request carries the model's own item, which is deleted while the dialog is open.
    emit playList.DownloadRequested(session.Model().GetItem_(0));
    // The list really is empty by the time the request has been handled.
    EXPECT_EQ(session.Model().Count(), 0);
    ASSERT_TRUE(window);
    // The window still queued exactly one item, built from the track as it was before the
    // deletion.
    ASSERT_EQ(window->Queue().DlList().size(), 1u);
    EXPECT_EQ(window->Queue().DlList().front()->LinkToFile, QStringLiteral("http://127.0.0.1:9/p/x.mp3"));
    // FileName holds only the file name part of the chosen path.
    EXPECT_EQ(window->Queue().DlList().front()->FileName, QStringLiteral("romance.mp3"));
}
