#pragma once

#include "engine/core/decode_backend.h"
#include "engine/core/source.h"

#include <memory>
#include <new>

// A source of the decoding back-end, seen from the core. The back-end is mapped by the first open;
// when it is missing or broken every open fails as an undecodable file does.
class DecodedSource final : public Source {
public:
    // A local file or an http/https address; nullptr when it does not open. infoFlags gets
    // VORNEL_INFO_MOD for a tracker module.
    static std::unique_ptr<Source> Open(const char* pathOrUrl, bool isUrl, VornelAbortCheck abort,
                                        void* abortUser, uint32_t* infoFlags);

    DecodedSource(const VornelDecodeApi* api, void* source) : api_(api), source_(source) {}
    ~DecodedSource() override { api_->ops->close(source_); }
    DecodedSource(const DecodedSource&) = delete;
    DecodedSource& operator=(const DecodedSource&) = delete;

    int64_t Read(float* out, int64_t frames) override;
    bool Seek(int64_t frame) override { return api_->ops->seek(source_, frame) == 0; }
    int64_t LengthFrames() const override { return api_->ops->length_frames(source_); }
    uint32_t SourceRate() const override;
    uint32_t SourceChannels() const override;
    int64_t FileBytes() const override { return api_->ops->file_bytes(source_); }
    int64_t DownloadedBytes() const override { return api_->downloaded_bytes(source_); }
    std::string Tag(const std::string& key) const override;
    void Abort() override { api_->abort(source_); }

private:
    const VornelDecodeApi* const api_;
    void* const source_;
};
