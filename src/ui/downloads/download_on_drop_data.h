#pragma once

#include <QMimeData>

#include <functional>
#include <optional>

// Drag data for a file that does not exist yet: when the drop target first asks for the file's
// link, fetch runs (the download, waiting for it to end) and the link is given only when it
// succeeded. A target that asks again gets the first answer. While ignore says so (the pointer is
// over one of the player's own windows, which look at the links while the drag passes), the data
// offers no link and downloads nothing.
class TDownloadOnDropData : public QMimeData {
    Q_OBJECT
public:
    TDownloadOnDropData(QString path, std::function<bool()> fetch, std::function<bool()> ignore = {});

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    const QString& Path() const { return path_; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString path_;
    std::function<bool()> fetch_;
    std::function<bool()> ignore_;
    mutable std::optional<bool> fetched_;
};
