// The rules every transfer of the player and its modules follows: which schemes, which redirects,
// verified TLS, how long to wait, how the program names itself. Plain C++ over libcurl, so that the
// engine and Netvora, which link no Qt, share it with the player.
#pragma once

#include <curl/curl.h>

#include <string>

namespace vornel::http {

// What a transfer is for; each kind keeps its own waiting times and redirect limit.
enum class TransferKind {
    Download,    // a file saved to disk: no total time limit, a stall of a minute ends it
    AudioStream, // a radio or track stream read while playing: endless, so only stalls end it
    ApiCall      // one request and answer: a total time limit, no redirects
};

struct TransferTimes {
    long connectSeconds = 0;
    long stallSeconds = 0; // no byte for this long ends the transfer; 0 = no such limit
    long totalSeconds = 0; // 0 = no limit
};

// The waiting times of kind as the program uses them.
constexpr TransferTimes DefaultTimes(TransferKind kind) {
    switch (kind) {
    case TransferKind::Download:
        return {.connectSeconds = 10, .stallSeconds = 60, .totalSeconds = 0};
    case TransferKind::AudioStream:
        return {.connectSeconds = 15, .stallSeconds = 20, .totalSeconds = 0};
    case TransferKind::ApiCall:
        break;
    }
    return {.connectSeconds = 10, .stallSeconds = 0, .totalSeconds = 30};
}

// Follows one transfer on one curl handle. Apply sets the handle up; the object must outlive
// curl_easy_perform, because curl asks it before each request whether that request may go out.
//
// Only http and https are spoken. A redirect may go from http to https but never from https back to
// http (the transfer fails with CURLE_ABORTED_BY_CALLBACK before the plain request is sent), nor to
// any other scheme. Certificates and host names are always verified.
class TransferPolicy {
public:
    TransferPolicy() = default;
    TransferPolicy(const TransferPolicy&) = delete;
    TransferPolicy& operator=(const TransferPolicy&) = delete;

    // False when url is neither http:// nor https:// (nothing is set then) or curl refuses an option.
    bool Apply(CURL* curl, const std::string& url, TransferKind kind);
    bool Apply(CURL* curl, const std::string& url, TransferKind kind, const TransferTimes& times);

    // True once a request was stopped because it would have left https for plain http.
    bool RefusedDowngrade() const { return refusedDowngrade_; }

private:
    static int BeforeRequest(void* self, char* primaryIp, char* localIp, int primaryPort, int localPort);

    CURL* curl_ = nullptr;
    bool secureSeen_ = false;
    bool refusedDowngrade_ = false;
};

// "http" or "https" for an address of those schemes (any letter case), else empty.
std::string SchemeOf(const std::string& url);

} // namespace vornel::http
