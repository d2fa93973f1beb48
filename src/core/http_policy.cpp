/*
 * Apply checks the address, stores the handle on the policy and sets curl's options, among them a
 * pre-request callback whose data is the policy itself. curl then calls BeforeRequest before every
 * request, the first and each redirect, and it reads the handle's effective URL. secureSeen_
 * carries across those calls whether https has been reached. Apply resets it and
 * refusedDowngrade_, so one policy can serve one transfer after another.
 */
#include "core/http_policy.h"

#include <strings.h>

namespace vornel::http {
namespace {

constexpr char kUserAgent[] = "Vornel";

// Zero for ApiCall also turns following off in Apply, so the caller gets the 3xx answer itself.
long MaxRedirects(TransferKind kind) {
    switch (kind) {
    case TransferKind::Download:
        return 10;
    case TransferKind::AudioStream:
        return 5;
    case TransferKind::ApiCall:
        break;
    }
    return 0;
}

} // namespace

std::string SchemeOf(const std::string& url) {
    if (strncasecmp(url.c_str(), "https://", 8) == 0)
        return "https";
    if (strncasecmp(url.c_str(), "http://", 7) == 0)
        return "http";
    return {};
}

bool TransferPolicy::Apply(CURL* curl, const std::string& url, TransferKind kind) {
    return Apply(curl, url, kind, DefaultTimes(kind));
}

bool TransferPolicy::Apply(CURL* curl, const std::string& url, TransferKind kind,
                           const TransferTimes& times) {
    const std::string scheme = SchemeOf(url);
    // An empty scheme returns before any option or field is touched.
    if (!curl || scheme.empty())
        return false;
    curl_ = curl;
    secureSeen_ = scheme == "https";
    refusedDowngrade_ = false;

    const long redirects = MaxRedirects(kind);
    // The && chain stops setting options after the first one curl refuses.
    bool ok = curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // curl's own list stops an https start from being sent to http; the request check below also
    // catches http -> https -> http, which a scheme list alone lets through.
    ok = ok && curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secureSeen_ ? "https" : "http,https") ==
                   CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, redirects > 0 ? 1L : 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_MAXREDIRS, redirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &TransferPolicy::BeforeRequest) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_PREREQDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
    // Transfers run on worker threads; curl must not use signals for its time limits there.
    ok = ok && curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, times.connectSeconds) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_TIMEOUT, times.totalSeconds) == CURLE_OK;
    // A speed below 1 byte per second over stallSeconds seconds ends the transfer.
    if (times.stallSeconds > 0) {
        ok = ok && curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, times.stallSeconds) == CURLE_OK;
    }
    return ok;
}

int TransferPolicy::BeforeRequest(void* selfPtr, char*, char*, int, int) {
    auto* self = static_cast<TransferPolicy*>(selfPtr);
    char* current = nullptr;
    if (curl_easy_getinfo(self->curl_, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current)
        return CURL_PREREQFUNC_ABORT;
    const std::string scheme = SchemeOf(current);
    if (scheme == "https") {
        self->secureSeen_ = true;
        return CURL_PREREQFUNC_OK;
    }
    if (scheme == "http" && !self->secureSeen_)
        return CURL_PREREQFUNC_OK;
    // Any other scheme also aborts, but without marking a downgrade.
    self->refusedDowngrade_ = scheme == "http";
    return CURL_PREREQFUNC_ABORT;
}

} // namespace vornel::http
