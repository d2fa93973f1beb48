/*
 * Turns the save dialog's choices into a file path and a list format for saving the VK window's
 * list.
 */
#include "vk/vk_list_save.h"

#include "core/name_helpers.h"

QString VkListSaveFilter() {
    return QStringLiteral("VN PlayList (*.vnpl*);;M3U PlayList (*.m3u*)");
}

QString VkListSaveName(const TvnPlayList& header) {
    return SafeFileName(header.Name);
}

TVkListSaveTarget VkListSaveTarget(const QString& chosen, int filterIndex) {
    TVkListSaveTarget target;
    // Every filter index other than 1, including -1, falls back to VNPL.
    target.Format = filterIndex == 1 ? TPlayListFormat::M3U : TPlayListFormat::VNPL;
    const QString ext =
        target.Format == TPlayListFormat::M3U ? QStringLiteral(".m3u") : QStringLiteral(".vnpl");
    // With filter 1, "mix" becomes "mix.m3u", "Mix.M3U" stays as it is, and "mix.vnpl" becomes
    // "mix.vnpl.m3u".
    target.Path = chosen.endsWith(ext, Qt::CaseInsensitive) ? chosen : chosen + ext;
    return target;
}
