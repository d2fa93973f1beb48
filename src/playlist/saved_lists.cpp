/*
 * Keeps FFiles in step with the .vnpl files on disk, so menu position i matches entry i. Scan
 * rebuilds the list, SaveToMyLists appends a path when a save creates an entry, and Remove deletes
 * the file and its entry together.
 */
#include "playlist/saved_lists.h"

#include "core/name_helpers.h"
#include "playlist/playlist_names.h"
#include "playlist/track_list_model.h"

#include <QFile>

TSavedLists::TSavedLists(QString folder) : FFolder(WithTrailingSlash(folder)) {}

void TSavedLists::Scan(const std::function<void()>& yield) {
    FFiles.clear();
    FindFiles(FFolder, QStringLiteral("*.vnpl;"), FFiles, yield);
}

QString TSavedLists::PathFor(const QString& name) const {
    QString safe = SafeFileName(name).trimmed();
    if (safe.isEmpty())
        safe = QStringLiteral("Без названия");
    // Unlike VnplSavePath, this adds no "(1)" suffix, so the same name always maps to the same
    // file. That is how an existing list is found and replaced.
    return TruncateText(FFolder + safe, 254) + QStringLiteral(".vnpl");
}

TSavedLists::TSaveResult TSavedLists::SaveToMyLists(const QString& name, const TPlayListModel& model,
                                                    const TvnPlayList& header,
                                                    const std::function<bool()>& confirmReplace) {
    const QString path = PathFor(name);
    const bool exists = QFile::exists(path);
    // With no confirmReplace given, an existing file is never overwritten.
    if (exists && !(confirmReplace && confirmReplace()))
        return TSaveResult::srCancelled;
    if (!model.VNPL_Save(path, header, TPlayListFormat::VNPL))
        return TSaveResult::srFailed;
    // A file put there after the scan is taken into the register on its first replacement.
    if (exists && FFiles.contains(path))
        return TSaveResult::srReplaced;
    FFiles.append(path);
    return TSaveResult::srAdded;
}

bool TSavedLists::Remove(int index) {
    if (index < 0 || index >= FFiles.size())
        return false;
    const QString path = FFiles.at(index);
    // A file that is already gone counts as removed, and its entry is dropped.
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    FFiles.removeAt(index);
    return true;
}
