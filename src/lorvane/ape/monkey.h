/*
 * Holds the raw header values of a Monkey's Audio file and the three tag objects read with it.
 * Getters return the values as read. The figures declared after them are derived on request and
 * give 0 or empty text until Valid() holds.
 */
#pragma once

#include <cstdint>
#include <string>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/toolkit/byte_source.h"

namespace lorvane {

// The header of a Monkey's Audio (".ape") file with its ID3v1, ID3v2 and APE tags.
class TMonkey {
public:
    void Reset();
    bool ReadFromFile(const std::string& path);
    bool Read(const ByteSource& source);

    // The size of the whole source, including all tags.
    std::uint64_t FileLength() const { return fileLength_; }
    std::uint16_t VersionID() const { return version_; }
    std::uint16_t CompressionLevel() const { return compression_; }
    std::uint16_t FormatFlags() const { return flags_; }
    std::uint16_t ChannelCount() const { return channels_; }
    std::uint32_t SampleRate() const { return sampleRate_; }
    std::uint32_t Frames() const { return frames_; }
    std::uint32_t FinalFrameSamples() const { return finalFrameSamples_; }
    // The raw peak, 0 unless flag 4 was set; PeakLevel turns it into a percentage.
    std::uint32_t PeakLevelRaw() const { return peakLevel_; }
    std::uint32_t SeekElements() const { return seekElements_; }
    // Non-const access lets callers edit and save a tag. The object holds what Read found and does
    // not reread it.
    TID3v1& ID3v1() { return id3v1_; }
    TID3v2& ID3v2() { return id3v2_; }
    TAPEtag& APEtag() { return ape_; }
    const TID3v1& ID3v1() const { return id3v1_; }
    const TID3v2& ID3v2() const { return id3v2_; }
    const TAPEtag& APEtag() const { return ape_; }

    bool Valid() const;
    std::string Version() const;
    std::string Compression() const;
    std::uint32_t BitsPerSample() const;
    std::string ChannelText() const;
    double PeakLevel() const;
    std::uint32_t BlocksPerFrame() const;
    std::uint64_t Samples() const;
    double Duration() const;
    double Ratio() const;

private:
    std::uint64_t fileLength_ = 0;
    bool marker_ = false;
    std::uint16_t version_ = 0, compression_ = 0, flags_ = 0, channels_ = 0;
    std::uint32_t sampleRate_ = 0, frames_ = 0, finalFrameSamples_ = 0, peakLevel_ = 0, blocksPerFrame_ = 0,
                  seekElements_ = 0;
    std::uint16_t bitsPerSample_ = 0; // from the 3.98+ header; 0 = derive from the flags
    TID3v1 id3v1_;
    TID3v2 id3v2_;
    TAPEtag ape_;
};

} // namespace lorvane
