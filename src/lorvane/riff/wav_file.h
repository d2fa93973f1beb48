/*
 * Holds what a RIFF/WAVE read finds in the fmt, fact and data chunks. Every read starts by
 * resetting all fields. The reads return false only when the file cannot be opened or its first 12
 * bytes cannot be read. Valid is true only once a format chunk with one or two channels has been
 * found.
 */
#pragma once

#include <cstdint>
#include <string>

#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The format, fact and data chunks of a RIFF/WAVE file, found by their ids. Read-only.
class TWAVfile {
public:
    void Reset();
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);

    bool Valid() const { return valid_; }
    std::uint16_t FormatID() const { return formatId_; }
    std::uint8_t Channels() const { return channels_; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    std::uint32_t BytesPerSecond() const { return bytesPerSecond_; }
    std::uint16_t BlockAlign() const { return blockAlign_; }
    std::uint16_t BitsPerSample() const { return bitsPerSample_; }
    std::uint32_t SampleCount() const { return sampleCount_; }
    // Where the audio data starts.
    std::uint64_t HeaderSize() const { return headerSize_; }
    // When the data chunk's size is 0 or runs past the end of the file, this is the rest of the
    // file after HeaderSize.
    std::uint64_t DataSize() const { return dataSize_; }
    // The RIFF header's size field plus 8.
    std::uint64_t FileSize() const { return fileSize_; }
    std::string Format() const;
    std::string ChannelText() const;
    double Duration() const;

private:
    bool valid_ = false;
    std::uint16_t formatId_ = 0;
    std::uint8_t channels_ = 0;
    std::uint32_t sampleRate_ = 0, bytesPerSecond_ = 0;
    std::uint16_t blockAlign_ = 0, bitsPerSample_ = 0;
    std::uint32_t sampleCount_ = 0;
    std::uint64_t headerSize_ = 0, dataSize_ = 0, fileSize_ = 0;
};

} // namespace lorvane
