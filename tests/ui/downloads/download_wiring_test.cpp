#include "app/download_wiring.h"

#include <gtest/gtest.h>

#include "desktop/player_tray.h"
#include "playlist/playlist_session.h"
#include "ui/downloads/download_service.h"
#include "skin/list_update.h"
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

    TTrackData track;
    track.OrigName = QString::fromUtf8("Сплин - Романс");
    track.filename = QStringLiteral("https://cs1.example/p/x.mp3");
    track.VKFlag = true;
    emit playList.DownloadRequested(&track);
    EXPECT_EQ(asked, std::vector<QString>{QString::fromUtf8("/music/Сплин - Романс.mp3")});
    EXPECT_EQ(service.OpenWindows(), 0);

    emit service.TotalProgress(42, true);
    EXPECT_EQ(tray.ToolTip(), QString::fromUtf8("Vornel beta\nЗагрузка: 42%"));
    emit service.TotalProgress(0, false);
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("Vornel beta"));
}
