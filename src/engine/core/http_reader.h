#pragma once

#include "core/http_policy.h"
#include "engine/engine_abi.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Downloads an http/https address on its own thread into memory, so that the byte count received is
// known and a seek backwards needs no new request. Readers wait for the bytes they ask for. A stream
// of unknown length (a live radio) keeps only its most recent bytes. ICY metadata is stripped from
// the audio and its StreamTitle kept.
class HttpReader {
public:
    HttpReader(std::string url, VornelAbortCheck abort, void* abortUser);
    ~HttpReader();
    HttpReader(const HttpReader&) = delete;
    HttpReader& operator=(const HttpReader&) = delete;

    // Waits for the answer's headers. False on a network error, an HTTP error status or abort.
    bool WaitForHeaders();
    // Copies bytes at the read position; waits while they are not downloaded yet. Returns the count,
    // 0 at the end, -1 on an error, an abort or a stall of more than the stall limit.
    int Read(uint8_t* buf, int size);
    // Sets the read position; false beyond the end or before the kept window of a live stream.
    bool SetPosition(int64_t pos);
    int64_t Position() const { return readPos_; }
    int64_t TotalBytes() const;      // 0 when the server did not say
    int64_t DownloadedBytes() const; // audio bytes received so far
    bool Seekable() const { return TotalBytes() > 0; }
    std::string IcyTitle() const;
    std::string IcyName() const;
    std::string IcyGenre() const;
    void Abort();
    // The opening call has returned: its abort check may be gone, so only Abort() ends the download
    // from now on.
    void EndOpenCheck();

    static constexpr int kStallSeconds =
        vornel::http::DefaultTimes(vornel::http::TransferKind::AudioStream).stallSeconds;
    static constexpr size_t kLiveWindow = 8u << 20;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, int64_t, int64_t, int64_t, int64_t);
    void Run();
    void StoreAudio(const uint8_t* data, size_t size);
    void HandleMetadataByte(uint8_t byte);

    bool OpenCheckAsksToAbort();

    const std::string url_;
    std::mutex openCheckMutex_; // the download thread asks the check while the opener may end it
    VornelAbortCheck abortCheck_;
    void* abortUser_;
    std::atomic<bool> aborted_{false};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool headersDone_ = false;
    bool finished_ = false;
    bool failed_ = false;
    int64_t total_ = 0;
    int64_t received_ = 0;   // audio bytes
    int64_t windowBase_ = 0; // stream offset of data_[0]
    std::deque<uint8_t> data_;
    int64_t readPos_ = 0;
    std::string icyTitle_, icyName_, icyGenre_;

    // ICY framing, touched only by the download thread.
    int64_t metaInterval_ = 0;
    int64_t untilMeta_ = 0;
    int metaLength_ = -1; // -1: expecting the length byte
    std::string metaText_;
    long status_ = 0;

    std::thread thread_;
};
