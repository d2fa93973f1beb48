/*
 * Runs one libcurl transfer on a thread the constructor starts. Curl calls OnHeader for each
 * header line, OnBody for each body chunk and OnProgress now and then. OnBody separates ICY
 * metadata from audio, handing audio to StoreAudio and metadata bytes to HandleMetadataByte.
 * StoreAudio appends to the shared deque under mutex_ and wakes waiters on changed_.
 * WaitForHeaders, Read and SetPosition run on the caller's thread and wait on, or check, that same
 * state. Abort sets an atomic flag that OnBody and OnProgress turn into a failed transfer, and the
 * destructor joins the thread, so no callback outlives the object.
 */
#include "engine/core/http_reader.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <strings.h>

namespace {
// Drops trailing CR, LF and spaces and leading spaces only, leaving tabs, so " 42\r\n" after a
// header name gives "42".
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return text.substr(start);
}

// The name matches case-insensitively and must be followed at once by a colon: "content-length:
// 42" matches, while "Content-Lengthx: 1" and a line no longer than the name do not.
bool HeaderIs(const std::string& line, const char* name, std::string* value) {
    const size_t len = std::strlen(name);
    if (line.size() <= len || strncasecmp(line.c_str(), name, len) != 0 || line[len] != ':')
        return false;
    *value = Trimmed(line.substr(len + 1));
    return true;
}
} // namespace

HttpReader::HttpReader(std::string url, VornelAbortCheck abort, void* abortUser)
    : url_(std::move(url)), abortCheck_(abort), abortUser_(abortUser) {
    // Started in the body, after every other member is initialised, because Run reads url_ and the
    // shared state at once.
    thread_ = std::thread([this] { Run(); });
}

HttpReader::~HttpReader() {
    // Abort makes the running transfer return early through OnBody or OnProgress, and join then
    // waits for Run's cleanup before the members go away.
    Abort();
    thread_.join();
}

void HttpReader::Abort() {
    // The flag is set before the lock is taken and released. A waiter that saw it false under the
    // lock is then already blocked when notify_all comes, so the wakeup is not lost.
    aborted_ = true;
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

// Returning the full size tells curl the line was taken, and any other count would end the
// transfer with an error.
size_t HttpReader::OnHeader(char* data, size_t size, size_t count, void* selfPtr) {
    auto* self = static_cast<HttpReader*>(selfPtr);
    const std::string line(data, size * count);
    std::string value;
    std::lock_guard lock(self->mutex_);
    if (line.rfind("HTTP/", 0) == 0 || line.rfind("ICY ", 0) == 0) {
        // A new status line starts the headers of a redirect target: forget the previous answer's.
        self->total_ = 0;
        self->metaInterval_ = 0;
    } else if (HeaderIs(line, "Content-Length", &value)) {
        // A negative or unparsable number gives 0, the value for an unknown length, which Seekable
        // and the live window both read as "no length".
        self->total_ = std::max<int64_t>(0, std::strtoll(value.c_str(), nullptr, 10));
    } else if (HeaderIs(line, "icy-metaint", &value)) {
        self->metaInterval_ = std::max<int64_t>(0, std::strtoll(value.c_str(), nullptr, 10));
        // The first metadata block follows exactly metaInterval_ audio bytes, so the countdown
        // starts full.
        self->untilMeta_ = self->metaInterval_;
    } else if (HeaderIs(line, "icy-name", &value)) {
        self->icyName_ = value;
    } else if (HeaderIs(line, "icy-genre", &value)) {
        self->icyGenre_ = value;
    }
    return size * count;
}

void HttpReader::HandleMetadataByte(uint8_t byte) {
    metaText_.push_back(static_cast<char>(byte));
    // metaLength_ counts down over the block, and only its last byte triggers parsing of the
    // collected text.
    if (--metaLength_ > 0)
        return;
    // "StreamTitle='Artist - Title';StreamUrl='...';"
    const std::string key = "StreamTitle='";
    const size_t at = metaText_.find(key);
    if (at != std::string::npos) {
        const size_t from = at + key.size();
        // The title ends at "';" when there is one, else at the next quote, else it runs to the
        // end. For example, "StreamTitle='A - B';" gives "A - B".
        size_t to = metaText_.find("';", from);
        if (to == std::string::npos)
            to = metaText_.find('\'', from);
        std::string title = metaText_.substr(from, to == std::string::npos ? std::string::npos : to - from);
        // A block is a multiple of 16 bytes, so shorter text leaves filler behind it; everything
        // from the first NUL on is cut.
        title.erase(std::find(title.begin(), title.end(), '\0'), title.end());
        // Only icyTitle_ is shared with readers; metaText_ and the counters belong to the download
        // thread.
        std::lock_guard lock(mutex_);
        icyTitle_ = title;
    }
    // This reset runs whether or not a title was found, so the next byte after metaInterval_ audio
    // bytes is read as a length byte again.
    metaText_.clear();
    metaLength_ = -1;
    untilMeta_ = metaInterval_;
}

void HttpReader::StoreAudio(const uint8_t* data, size_t size) {
    std::lock_guard lock(mutex_);
    data_.insert(data_.end(), data, data + size);
    received_ += static_cast<int64_t>(size);
    // Without a Content-Length, only the last kLiveWindow bytes (8 MiB) are kept. With 9 MiB
    // stored, 1 MiB is dropped from the front and windowBase_ rises by 1 MiB, while received_
    // still counts every byte.
    if (total_ <= 0 && data_.size() > kLiveWindow) {
        const size_t drop = data_.size() - kLiveWindow;
        data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(drop));
        windowBase_ += static_cast<int64_t>(drop);
    }
    changed_.notify_all();
}

size_t HttpReader::OnBody(char* data, size_t size, size_t count, void* selfPtr) {
    auto* self = static_cast<HttpReader*>(selfPtr);
    const size_t total = size * count;
    {
        std::lock_guard lock(self->mutex_);
        // The first body chunk proves the headers are complete, which releases WaitForHeaders.
        if (!self->headersDone_) {
            self->headersDone_ = true;
            self->changed_.notify_all();
        }
    }
    // Returning less than total makes curl stop with a write error, which is how an abort ends the
    // transfer.
    if (self->aborted_)
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    size_t i = 0;
    while (i < total) {
        if (self->metaInterval_ <= 0) {
            self->StoreAudio(bytes + i, total - i);
            break;
        }
        if (self->untilMeta_ > 0) {
            // With 10000 bytes left before metadata, a 4096-byte chunk is all audio and 5904 then
            // remain.
            const size_t n = static_cast<size_t>(std::min<int64_t>(self->untilMeta_, total - i));
            self->StoreAudio(bytes + i, n);
            self->untilMeta_ -= static_cast<int64_t>(n);
            i += n;
        } else if (self->metaLength_ < 0) {
            // The length byte counts 16-byte units, so 2 means a 32-byte block. A zero byte is an
            // empty block, and audio resumes at once.
            self->metaLength_ = bytes[i++] * 16;
            if (self->metaLength_ == 0) {
                self->metaLength_ = -1;
                self->untilMeta_ = self->metaInterval_;
            }
        } else {
            self->HandleMetadataByte(bytes[i++]);
        }
    }
    return total;
}

int HttpReader::OnProgress(void* selfPtr, int64_t, int64_t, int64_t, int64_t) {
    auto* self = static_cast<HttpReader*>(selfPtr);
    // Curl calls this even while no data flows, so the opener's check is also asked during a slow
    // connect. A non-zero return aborts the transfer.
    if (!self->aborted_ && self->OpenCheckAsksToAbort())
        self->Abort();
    return self->aborted_ ? 1 : 0;
}

bool HttpReader::OpenCheckAsksToAbort() {
    // The lock keeps EndOpenCheck from clearing the pointer between the null test and the call.
    std::lock_guard lock(openCheckMutex_);
    return abortCheck_ && abortCheck_(abortUser_);
}

void HttpReader::EndOpenCheck() {
    std::lock_guard lock(openCheckMutex_);
    abortCheck_ = nullptr;
    abortUser_ = nullptr;
}

void HttpReader::Run() {
    CURL* curl = curl_easy_init();
    CURLcode result = CURLE_FAILED_INIT;
    if (curl) {
        curl_slist* headers = curl_slist_append(nullptr, "Icy-MetaData: 1");
        vornel::http::TransferPolicy policy;
        // When the policy refuses the address, no request is made and result stays
        // CURLE_FAILED_INIT, so the reader ends as failed.
        const bool allowed = policy.Apply(curl, url_, vornel::http::TransferKind::AudioStream);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // An HTTP status of 400 or above then fails the transfer instead of arriving as a body.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // Servers that speak the ICY dialect answer "ICY 200 OK" instead of an HTTP status line.
        curl_easy_setopt(curl, CURLOPT_HTTP09_ALLOWED, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpReader::OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpReader::OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpReader::OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (allowed) {
            result = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    failed_ = result != CURLE_OK;
    // This is set here too, for a transfer that ended before any body, so WaitForHeaders never
    // waits forever.
    headersDone_ = true;
    changed_.notify_all();
}

bool HttpReader::WaitForHeaders() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return headersDone_ || aborted_; });
    if (aborted_)
        return false;
    // A body that ended at once with an error (404, refused connection) is a failed open.
    return !(finished_ && failed_ && received_ == 0);
}

int HttpReader::Read(uint8_t* buf, int size) {
    if (size <= 0)
        return 0;
    std::unique_lock lock(mutex_);
    const auto limit = std::chrono::seconds(kStallSeconds);
    while (true) {
        if (aborted_)
            return -1;
        // The read position fell behind the trimmed front of a live window, and those bytes are
        // gone.
        if (readPos_ < windowBase_)
            return -1;
        // For example, windowBase_ 1000 with 500 bytes kept and readPos_ 1200 gives 300 bytes
        // available.
        const int64_t available = windowBase_ + static_cast<int64_t>(data_.size()) - readPos_;
        if (available > 0) {
            const int n = static_cast<int>(std::min<int64_t>(available, size));
            const auto from = data_.begin() + static_cast<std::ptrdiff_t>(readPos_ - windowBase_);
            std::copy(from, from + n, buf);
            readPos_ += n;
            return n;
        }
        if (finished_)
            return failed_ && !(total_ > 0 && received_ >= total_) ? -1 : 0;
        const int64_t before = received_;
        // Each wait lasts at most kStallSeconds, and any new byte starts a fresh wait, so only a
        // silence that long counts as a stall.
        if (!changed_.wait_for(lock, limit, [&] { return aborted_ || finished_ || received_ != before; }))
            return -1; // the server stalled
    }
}

bool HttpReader::SetPosition(int64_t pos) {
    std::lock_guard lock(mutex_);
    // A position beyond what has arrived is accepted, and Read then waits for it. With no known
    // length, any position from windowBase_ on is accepted.
    if (pos < windowBase_ || (total_ > 0 && pos > total_))
        return false;
    readPos_ = pos;
    return true;
}

int64_t HttpReader::TotalBytes() const {
    std::lock_guard lock(mutex_);
    return total_;
}

int64_t HttpReader::DownloadedBytes() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string HttpReader::IcyTitle() const {
    std::lock_guard lock(mutex_);
    return icyTitle_;
}

std::string HttpReader::IcyName() const {
    std::lock_guard lock(mutex_);
    return icyName_;
}

std::string HttpReader::IcyGenre() const {
    std::lock_guard lock(mutex_);
    return icyGenre_;
}
