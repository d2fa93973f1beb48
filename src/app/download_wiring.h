#pragma once

#include <QString>

#include <functional>

class PlayerTray;
class TDownloadService;
class TPlay_List;

// The tray's hint while download windows work: the program's name and the total percent.
QString DownloadTrayHint(int percent, bool active);

// Connects the download manager to the windows that offer downloads: the playlist's "Скачать ",
// the drag of a VK track out of the playlist, and the tray's hint.
void WireDownloads(TDownloadService& service, TPlay_List& playList, PlayerTray& tray);
