/*
 * Reads curl's header lines into a ResponseHead, and takes the start offset and total length out
 * of a Content-Range value.
 */
#include "vk/download_head.h"

#include <QList>

size_t CollectHeader(char* data, size_t size, size_t count, void* target) {
    auto* head = static_cast<ResponseHead*>(target);
    // curl passes one header line per call, size * count bytes including its line ending, which
    // trimmed() removes.
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        *head = ResponseHead{};
        const QList<QByteArray> parts = line.split(' ');
        // "HTTP/1.1 206 Partial Content" gives 206. A status line with no second word leaves the
        // status at 0.
        if (parts.size() > 1)
            head->status = parts[1].toLong();
    } else if (line.toLower().startsWith("content-range:")) {
        head->contentRange = line.mid(14).trimmed();
    }
    // Returning the full byte count tells curl to carry on with the transfer.
    return size * count;
}

qint64 RangeStart(const QByteArray& contentRange, qint64* total) {
    QByteArray value = contentRange;
    if (!value.startsWith("bytes "))
        return -1;
    value = value.mid(6);
    const qsizetype slash = value.indexOf('/');
    if (total)
        *total = slash >= 0 ? value.mid(slash + 1).toLongLong() : -1;
    bool ok = false;
    const qint64 start = value.left(value.indexOf('-')).toLongLong(&ok);
    return ok ? start : -1;
}
