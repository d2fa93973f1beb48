#include "vk/download_curl.h"

#include "core/http_policy.h"

#include <mutex>

CurlHandle MakeDownloadCurl(const TTransferLimits& limits) {
    // curl_global_init is not thread-safe and downloads start on worker threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlHandle curl(curl_easy_init());
    if (!curl)
        return curl;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Vornel");
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 128L * 1024L);
    return curl;
}

bool RedirectAllowed(const char* from, const char* to) {
    const std::string fromScheme = vornel::http::SchemeOf(from ? from : "");
    const std::string toScheme = vornel::http::SchemeOf(to ? to : "");
    if (toScheme == "https")
        return !fromScheme.empty();
    return toScheme == "http" && fromScheme == "http";
}
