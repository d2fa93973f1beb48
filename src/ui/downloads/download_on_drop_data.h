#pragma once

#include <QMimeData>

#include <functional>
#include <optional>

// Drag data for a file that does not exist yet: when the drop target first asks for the file's
// link, fetch runs (the download, waiting for it to end) and the link is given only when it
// succeeded. A target that asks again gets the first answer.
class TDownloadOnDropData : public QMimeData {
    Q_OBJECT
public:
    TDownloadOnDropData(QString path, std::function<bool()> fetch);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    const QString& Path() const { return path_; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString path_;
    std::function<bool()> fetch_;
    mutable std::optional<bool> fetched_;
};
