#pragma once

#include "engine/engine_abi.h"

#include <cstdint>
#include <string>

// A decoder producing 44100 Hz stereo float. Calls are serialised by the channel, except Abort,
// which may come from any thread to end a blocking read.
class Source {
public:
    virtual ~Source() = default;
    virtual int64_t Read(float* out, int64_t frames) = 0; // 0 at the end or on an error
    virtual bool Seek(int64_t frame) = 0;
    virtual int64_t LengthFrames() const = 0; // -1 when unknown
    virtual uint32_t SourceRate() const = 0;
    virtual uint32_t SourceChannels() const = 0;
    virtual int64_t FileBytes() const = 0;
    virtual int64_t DownloadedBytes() const { return FileBytes(); }
    virtual std::string Tag(const std::string& key) const = 0;
    virtual void Abort() {}
};

// An add-on's source seen through its C table.
class AddonSource final : public Source {
public:
    AddonSource(const VornelSourceOps* ops, void* source) : ops_(ops), source_(source) {}
    ~AddonSource() override { ops_->close(source_); }
    AddonSource(const AddonSource&) = delete;
    AddonSource& operator=(const AddonSource&) = delete;

    int64_t Read(float* out, int64_t frames) override {
        const int64_t n = ops_->read(source_, out, frames);
        return n < 0 ? 0 : n;
    }
    bool Seek(int64_t frame) override { return ops_->seek(source_, frame) == 0; }
    int64_t LengthFrames() const override { return ops_->length_frames(source_); }
    uint32_t SourceRate() const override {
        uint32_t freq = 0, channels = 0;
        ops_->info(source_, &freq, &channels);
        return freq;
    }
    uint32_t SourceChannels() const override {
        uint32_t freq = 0, channels = 0;
        ops_->info(source_, &freq, &channels);
        return channels;
    }
    int64_t FileBytes() const override { return ops_->file_bytes(source_); }
    std::string Tag(const std::string& key) const override {
        char buf[1024];
        const size_t n = ops_->tag(source_, key.c_str(), buf, sizeof buf);
        return n ? std::string(buf) : std::string();
    }

private:
    const VornelSourceOps* ops_;
    void* source_;
};
