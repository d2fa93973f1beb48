#pragma once

#include "playlist/track_list_model.h"

#include <QString>

// "Сохранить как плейлист" of the VK window.
struct TVkListSaveTarget {
    QString Path;
    TPlayListFormat Format = TPlayListFormat::VNPL;
};

// The save dialog's filter, .vnpl first.
QString VkListSaveFilter();
// The name the save dialog starts with: the list's name made safe for a file name.
QString VkListSaveName(const TvnPlayList& header);
// Where the chosen name is written and how: filter 0 writes a .vnpl list, 1 an M3U list; the
// extension is appended unless the name already ends with it in any letter case.
TVkListSaveTarget VkListSaveTarget(const QString& chosen, int filterIndex);
