#pragma once

#include <string>

namespace netvora {

enum class HttpOutcome {
    Answered,     // the server sent an answer; see status
    NoConnection, // connect or name lookup failure, time-out, connection lost
    Failed        // anything else: refused scheme, TLS failure, oversized answer
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;
    std::string body;
};

struct HttpLimits {
    long connectTimeoutSeconds = 10;
    long requestTimeoutSeconds = 30;
};

// libcurl's process-wide state starts with the first request; Finalize ends it after the last.
void HttpFinalize();

// Ends every request in flight within a few hundredths of a second (they answer NoConnection).
// With refuseLater, requests that start afterwards end the same way at once, until AllowRequests.
// Any thread.
void CancelRequests(bool refuseLater);
void AllowRequests();

// One form POST (application/x-www-form-urlencoded). Only http and https addresses are taken and an
// https address is never left for plain http: redirects are not followed. Safe from any thread.
HttpResult HttpPostForm(const std::string& url, const std::string& formBody, const HttpLimits& limits);

// Percent-encodes a value for a form body: unreserved characters stay, everything else is %XX.
std::string FormValue(const std::string& value);

} // namespace netvora
