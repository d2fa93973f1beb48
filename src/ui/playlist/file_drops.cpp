/*
 * Reads local file paths from drag data: one function lists them in order, the other only tests
 * whether any URL is a local file.
 */
#include "ui/playlist/file_drops.h"

#include <QMimeData>
#include <QUrl>

QStringList DroppedFileNames(const QMimeData* mime) {
    QStringList names;
    if (!mime || !mime->hasUrls())
        return names;
    const QList<QUrl> urls = mime->urls();
    names.reserve(urls.size());
    for (const QUrl& url : urls) {
        // Local URLs that give an empty path are skipped.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            names.append(url.toLocalFile());
    }
    return names;
}

bool CarriesFileNames(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return false;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}
