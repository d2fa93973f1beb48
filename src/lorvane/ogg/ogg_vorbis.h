#pragma once

#include <cstdint>
#include <string>

#include "lorvane/ogg/vorbis_comment_tag.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// Stream figures and the comment header of an Ogg Vorbis file; the comment can be written back.
class TOggVorbis : public VorbisCommentTag {
public:
    void Reset();
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    // Writes the edited fields into the comment header; every other field stays. The header pages
    // are laid out anew and the following pages renumbered when their count changes.
    bool SaveTag(const std::string& path) const;

    std::uint64_t FileSize() const { return fileSize_; }
    std::uint8_t Channels() const { return channels_; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    std::uint32_t NominalBitRate() const { return nominalBitRate_; }
    std::uint64_t Samples() const { return samples_; }
    std::uint64_t ID3v2Size() const { return id3v2Size_; }
    bool HasID3v2() const { return id3v2Size_ > 0; }
    const std::string& Vendor() const { return Comment().Vendor(); }

    std::string ChannelText() const;
    double Duration() const;
    std::uint32_t BitRate() const;
    bool Valid() const;

private:
    std::uint64_t fileSize_ = 0;
    std::uint8_t channels_ = 0;
    std::uint32_t sampleRate_ = 0;
    std::uint32_t nominalBitRate_ = 0;
    std::uint64_t samples_ = 0;
    std::uint64_t id3v2Size_ = 0;
};

} // namespace lorvane
