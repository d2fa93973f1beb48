/*
 * Offers only text/uri-list and produces the file's link lazily in retrieveData, so a dragged-out
 * track downloads only when a target reads the drop.
 */
#include "ui/downloads/download_on_drop_data.h"

#include <QUrl>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

TDownloadOnDropData::TDownloadOnDropData(QString path, std::function<bool()> fetch,
                                         std::function<bool()> ignore)
    : path_(std::move(path)), fetch_(std::move(fetch)), ignore_(std::move(ignore)) {}

QStringList TDownloadOnDropData::formats() const {
    return {kUriList};
}

bool TDownloadOnDropData::hasFormat(const QString& mimeType) const {
    return mimeType == kUriList;
}

QVariant TDownloadOnDropData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != kUriList)
        return {};
    // ignore is asked only before the first fetch, and its refusal is not remembered. Once
    // fetched_ holds an answer, that answer is given every time.
    if (!fetched_ && ignore_ && ignore_())
        return {};
    if (!fetched_)
        fetched_ = fetch_ && fetch_();
    if (!*fetched_)
        return {};
    const QUrl url = QUrl::fromLocalFile(path_);
    // A byte-array request gets the encoded URL ended by CRLF; any other type gets a list holding
    // the QUrl.
    if (type.id() == QMetaType::QByteArray)
        return url.toEncoded() + "\r\n";
    return QVariantList{url};
}
