#pragma once

#include "core/http_policy.h"

#include <curl/curl.h>

#include <QString>

#include <memory>

struct CurlHandleDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

// The limits every download request runs with.
struct TTransferLimits {
    long connectSeconds = 15;
    // A server that sends nothing for this long counts as gone.
    long stallSeconds = 60;
};

// One download request on its own curl handle, under the transfer rules every program part follows
// (http and https only, redirects followed but never from https down to http, TLS verified, the
// program's user agent) with the download's own waiting limits.
class DownloadCurl {
public:
    DownloadCurl() = default;
    DownloadCurl(const DownloadCurl&) = delete;
    DownloadCurl& operator=(const DownloadCurl&) = delete;

    // False when curl cannot make a handle or the link is not an http or https address.
    bool Open(const QString& link, const TTransferLimits& limits);
    CURL* Handle() const { return curl_.get(); }
    // Runs the request; a refused redirect gets a reason the user can read in refused.
    CURLcode Perform(QString& refused);

private:
    CurlHandle curl_;
    vornel::http::TransferPolicy policy_;
};
