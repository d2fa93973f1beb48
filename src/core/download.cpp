#include "download.h"

#include "core/http_policy.h"

#include <QSaveFile>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// curl_global_init is not thread-safe; downloads start from several threads.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
    auto* file = static_cast<QSaveFile*>(target);
    const qint64 length = static_cast<qint64>(size * count);
    // A short count makes curl stop with a write error.
    return file->write(data, length) == length ? size * count : 0;
}

} // namespace

bool DownloadToFile(const QString& url, const QString& path) {
    if (url.isEmpty() || path.isEmpty())
        return false;
    InitCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    CURL* handle = curl.get();
    vornel::http::TransferPolicy policy;
    if (!policy.Apply(handle, url.toStdString(), vornel::http::TransferKind::Download)) {
        file.cancelWriting();
        return false;
    }
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &file);

    // The last chunks may still sit in the file's buffer; commit() would not notice their flush failing.
    if (curl_easy_perform(handle) != CURLE_OK || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
