/*
 * Builds the tray's download hint and wires the download service to the playlist window and tray:
 * a playlist download request goes to the service, a track dragged out of the list gets its drag
 * data from the service, and total progress rewrites the tray tooltip.
 */
#include "app/download_wiring.h"

#include "core/product_name.h"
#include "desktop/player_tray.h"
#include "skin/img_play_list.h"
#include "skin/list_update.h"
#include "ui/downloads/download_service.h"
#include "ui/playlist/play_list.h"

#include <QMimeData>

QString DownloadTrayHint(int percent, bool active) {
    const QString title = ProductName();
    // For 42 and active this gives the name, a new line, then "Загрузка: 42%"; inactive gives the
    // name alone.
    return active ? title + QStringLiteral("\nЗагрузка: ") + QString::number(percent) + u'%' : title;
}

void WireDownloads(TDownloadService& service, TPlay_List& playList, PlayerTray& tray) {
    QObject::connect(&playList, &TPlay_List::DownloadRequested, &service,
                     [&service, &playList](PTrackData track) {
                         if (track)
                             service.DLItem(*track, &playList);
                     });
    // The callback keeps a reference to the service, so the service must outlive the playlist's
    // list.
    playList.Main_PlayList()->SetVkDragOut(
        [&service](const TTrackData& track) { return service.MakeDragOutData(track); });
    QObject::connect(&service, &TDownloadService::TotalProgress, &tray, [&tray](int percent, bool active) {
        tray.SetToolTip(DownloadTrayHint(percent, active));
    });
}
