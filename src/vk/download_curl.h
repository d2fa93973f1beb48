#pragma once

#include <curl/curl.h>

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

// A curl handle set up the way every download runs: http and https only, redirects left to the
// caller (who allows http -> https but never a step down), TLS peers verified, no signals, the stall
// limit. Null when curl cannot make a handle.
CurlHandle MakeDownloadCurl(const TTransferLimits& limits);

// Whether a redirect from one link to the next may be followed: https stays https, http may move
// to either, nothing else is ever reached.
bool RedirectAllowed(const char* from, const char* to);
