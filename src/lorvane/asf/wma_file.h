/*
 * Holds the stream figures and text fields of an ASF file as set by its last Read. Every value is
 * zero or empty while Valid() is false, and nothing is ever written back.
 */
#pragma once

#include <cstdint>
#include <string>

#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/tag_fields.h"

namespace lorvane {

// Stream figures and the content descriptions of an ASF (WMA) file. Read-only.
class TWMAfile {
public:
    void Reset();
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);

    bool Valid() const { return valid_; }
    std::uint64_t FileSize() const { return fileSize_; }
    std::uint8_t Channels() const { return channels_; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    // Derived from the file size and the maximum bit rate, so it is an estimate.
    double Duration() const { return duration_; }
    // Counted in kbit/s.
    std::uint32_t BitRate() const { return bitRate_; }
    const TagFields& Fields() const { return fields_; }
    std::string ChannelText() const;

private:
    bool valid_ = false;
    std::uint64_t fileSize_ = 0;
    std::uint8_t channels_ = 0;
    std::uint32_t sampleRate_ = 0;
    double duration_ = 0;
    std::uint32_t bitRate_ = 0;
    TagFields fields_;
};

} // namespace lorvane
