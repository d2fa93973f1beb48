#pragma once

#include "playlist/track_data.h"

#include <QString>
#include <QStringList>
#include <functional>

class TPlayListModel;

// The register behind "Мои списки": the paths of the saved .vnpl lists, entry i of the menu
// belonging to position i.
class TSavedLists {
public:
    explicit TSavedLists(QString folder);

    const QString& Folder() const { return FFolder; }
    // Every .vnpl file under the folder and its subfolders, in the order found.
    void Scan(const std::function<void()>& yield = {});
    const QStringList& MyListFiles() const { return FFiles; }
    int Count() const { return static_cast<int>(FFiles.size()); }

    // The file a list saved under name goes to.
    QString PathFor(const QString& name) const;

    enum class TSaveResult { srAdded, srReplaced, srCancelled, srFailed };
    // Saves the model with header into PathFor(name). An existing file is replaced only when
    // confirmReplace agrees, and gets no second register entry. srAdded means a new entry at the end.
    TSaveResult SaveToMyLists(const QString& name, const TPlayListModel& model, const TvnPlayList& header,
                              const std::function<bool()>& confirmReplace);

    // Deletes the file of entry index and forgets the entry; false for a bad index or a file that
    // stays (the entry is then kept).
    bool Remove(int index);

private:
    QString FFolder;
    QStringList FFiles;
};
