/*
 * Sends form POSTs through libcurl and reduces each ending to one of three outcomes. HttpPostForm
 * starts libcurl on first use, sets the handle up through the shared transfer policy and runs it
 * in PerformCancellable. That function is a multi-handle loop that waits in short polls and quits
 * once gCancelEpoch moves. CancelRequests moves that epoch and may set gRefusing, which
 * HttpPostForm checks before any work; AllowRequests clears it. HttpFinalize tears libcurl down
 * under the same mutex as the start, so a later request starts it again.
 */
#include "netvora/http_client.h"

#include "core/http_policy.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace netvora {
namespace {

// An answer larger than this is no VK answer: refuse it rather than fill the memory.
constexpr size_t kMaxAnswerBytes = 64u * 1024u * 1024u;

struct CurlEasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The libcurl write callback, appending to the string given as WRITEDATA. A chunk that would pass
// kMaxAnswerBytes is refused whole, e.g. 16 KiB arriving 100 bytes below the cap, and the short
// return ends the transfer as Failed.
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    size_t bytes = size * count;
    if (body->size() + bytes > kMaxAnswerBytes)
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    body->append(data, bytes);
    return bytes;
}

// Only failures to reach or keep the server count as NoConnection; everything else, TLS and write
// errors included, is Failed.
HttpOutcome OutcomeOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpOutcome::Answered;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return HttpOutcome::NoConnection;
    default:
        return HttpOutcome::Failed;
    }
}

// libcurl and its TLS libraries start with the first request, not with the component: most runs
// never sign in, and mapping and starting them costs some 8 MiB.
struct CurlStart {
    std::mutex mutex;
    bool started = false;
};

CurlStart& Start() {
    static CurlStart start;
    return start;
}

// A failed curl_global_init leaves started false, so the next request tries again instead of
// failing for the rest of the run.
bool EnsureCurlStarted() {
    CurlStart& start = Start();
    std::lock_guard<std::mutex> lock(start.mutex);
    if (!start.started)
        start.started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return start.started;
}

// Every cancel moves the epoch on; a request ends when the epoch it started in is gone.
std::atomic<unsigned> gCancelEpoch{0};
std::atomic<bool> gRefusing{false};

// How long one wait for the connection may last before the request looks at the epoch again.
constexpr int kCancelCheckMs = 20;

struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Runs the transfer of h like curl_easy_perform, but ends it once the cancel epoch moves.
CURLcode PerformCancellable(CURL* h, unsigned epoch) {
    // A private multi handle per request lets the loop wait at most kCancelCheckMs at a time and
    // check the epoch between waits. A cancel is therefore seen within about 20 ms plus one
    // curl_multi_perform. The result stays CURLE_ABORTED_BY_CALLBACK only when the loop leaves on
    // a moved epoch.
    std::unique_ptr<CURLM, CurlMultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), h) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        if (gCancelEpoch.load() != epoch)
            break;
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            CURLMsg* message = curl_multi_info_read(multi.get(), &left);
            result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr);
    }
    // Detaches h before the multi handle is freed on return, so the caller can still read its
    // response code and clean it up.
    curl_multi_remove_handle(multi.get(), h);
    return result;
}

} // namespace

// refuseLater is stored before the epoch moves. A request that read the old epoch is then ended by
// the epoch check, and one that reads the new epoch already finds gRefusing set, so none slips
// through.
void CancelRequests(bool refuseLater) {
    if (refuseLater)
        gRefusing = true;
    ++gCancelEpoch;
}

void AllowRequests() {
    gRefusing = false;
}

void HttpFinalize() {
    CurlStart& start = Start();
    std::lock_guard<std::mutex> lock(start.mutex);
    if (start.started)
        curl_global_cleanup();
    start.started = false;
}

HttpResult HttpPostForm(const std::string& url, const std::string& formBody, const HttpLimits& limits) {
    HttpResult result;
    // The epoch is read first, so a cancel that lands while the handle is being set up still ends
    // this request in PerformCancellable.
    const unsigned epoch = gCancelEpoch.load();
    if (gRefusing) {
        result.outcome = HttpOutcome::NoConnection;
        return result;
    }
    if (!EnsureCurlStarted())
        return result;
    std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
    if (!curl)
        return result;
    CURL* h = curl.get();
    vornel::http::TransferTimes times = vornel::http::DefaultTimes(vornel::http::TransferKind::ApiCall);
    times.connectSeconds = limits.connectTimeoutSeconds;
    times.totalSeconds = limits.requestTimeoutSeconds;
    vornel::http::TransferPolicy policy;
    if (!policy.Apply(h, url, vornel::http::TransferKind::ApiCall, times))
        return result;
    std::unique_ptr<curl_slist, CurlListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, formBody.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &result.body);

    const CURLcode code = PerformCancellable(h, epoch);
    result.outcome = code == CURLE_ABORTED_BY_CALLBACK ? HttpOutcome::NoConnection : OutcomeOf(code);
    // Any outcome but Answered drops the partial body, so callers never see half an answer; status
    // is read only for a finished exchange.
    if (result.outcome == HttpOutcome::Answered)
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    else
        result.body.clear();
    return result;
}

std::string FormValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble, then low nibble: a space (0x20) becomes %20, and each UTF-8 byte of a
            // non-ASCII letter gets its own %XX.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace netvora
