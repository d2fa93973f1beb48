#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lorvane/ogg/vorbis_comment_tag.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The identification header and the comment (OpusTags) of an Ogg Opus file (RFC 7845); the
// comment can be written back.
class TOggOpus : public VorbisCommentTag {
public:
    void Reset();
    // False when the file cannot be read or its first packet is no Opus identification header.
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);
    // Writes the edited fields into the comment header; every other field, and any binary data
    // after the fields, stays. The following pages are renumbered when the page count changes.
    bool SaveTag(const std::string& path) const;

    std::uint8_t Channels() const { return channels_; }
    std::uint16_t PreSkip() const { return preSkip_; }
    // The sample rate of the encoder's input; the decoder always runs at 48 kHz.
    std::uint32_t InputSampleRate() const { return inputSampleRate_; }
    // The gain the decoder applies to its output (RFC 7845 section 5.1), in dB.
    double OutputGainDb() const { return outputGainQ8_ / 256.0; }

private:
    std::uint8_t channels_ = 0;
    std::uint16_t preSkip_ = 0;
    std::uint32_t inputSampleRate_ = 0;
    std::int16_t outputGainQ8_ = 0;
};

} // namespace lorvane
