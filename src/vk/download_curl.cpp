#include "vk/download_curl.h"

#include <QUrl>

#include <mutex>

bool DownloadCurl::Open(const QString& link, const TTransferLimits& limits) {
    // curl_global_init is not thread-safe and downloads start on worker threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_.reset(curl_easy_init());
    if (!curl_)
        return false;
    // Links from lists may hold spaces and Cyrillic letters; curl wants them percent-encoded.
    const QByteArray url = QUrl(link.trimmed(), QUrl::TolerantMode).toEncoded();
    vornel::http::TransferTimes times = vornel::http::DefaultTimes(vornel::http::TransferKind::Download);
    times.connectSeconds = limits.connectSeconds;
    times.stallSeconds = limits.stallSeconds;
    if (!policy_.Apply(curl_.get(), url.toStdString(), vornel::http::TransferKind::Download, times))
        return false;
    curl_easy_setopt(curl_.get(), CURLOPT_BUFFERSIZE, 128L * 1024L);
    return true;
}

CURLcode DownloadCurl::Perform(QString& refused) {
    const CURLcode rc = curl_easy_perform(curl_.get());
    if (rc == CURLE_TOO_MANY_REDIRECTS) {
        refused = QStringLiteral("Слишком много переадресаций");
    } else if (policy_.RefusedDowngrade() || rc == CURLE_UNSUPPORTED_PROTOCOL) {
        // The step that was not taken: curl keeps the next address of a redirect it did not follow.
        char* next = nullptr;
        if (curl_easy_getinfo(curl_.get(), CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
            curl_easy_getinfo(curl_.get(), CURLINFO_EFFECTIVE_URL, &next);
        refused = QStringLiteral("Переадресация отклонена: ") + QString::fromUtf8(next ? next : "");
    }
    return rc;
}
