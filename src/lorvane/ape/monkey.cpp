/*
 * Reads a Monkey's Audio file: first its three tags from the same source, then the audio header
 * that follows the ID3v2 tag. Read keeps the raw header values. Every derived figure, such as bit
 * depth, samples, duration and ratio, is computed on request from them and gives 0 or empty text
 * while Valid() is false. A failed tag read or header read resets the object before returning
 * false.
 */
#include "lorvane/ape/monkey.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "lorvane/toolkit/byte_view.h"

namespace lorvane {

void TMonkey::Reset() {
    *this = TMonkey();
}

bool TMonkey::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TMonkey::Read(const ByteSource& source) {
    Reset();
    if (!id3v1_.Read(source) || !id3v2_.Read(source) || !ape_.Read(source)) {
        Reset();
        return false;
    }
    fileLength_ = source.size();
    std::vector<std::uint8_t> bytes;
    // The audio header begins right after the ID3v2 tag, whose size is 0 when there is none.
    if (!source.readAt(id3v2_.Size(), 128, bytes)) {
        Reset();
        return false;
    }
    ByteView h(bytes);
    marker_ = h.startsWith("MAC ");
    version_ = static_cast<std::uint16_t>(h.u16le(4));
    if (version_ >= 3980 && h.u16le(6) == 0) {
        // 3.98 and later: a descriptor (whose bytes 6-7 are padding), then the header at the
        // descriptor's length.
        std::size_t at = h.u32le(8);
        // Offset 16 is a byte count, and dividing by 4 turns it into seek elements.
        seekElements_ = h.u32le(16) / 4;
        compression_ = static_cast<std::uint16_t>(h.u16le(at));
        flags_ = static_cast<std::uint16_t>(h.u16le(at + 2));
        blocksPerFrame_ = h.u32le(at + 4);
        finalFrameSamples_ = h.u32le(at + 8);
        frames_ = h.u32le(at + 12);
        bitsPerSample_ = static_cast<std::uint16_t>(h.u16le(at + 16));
        channels_ = static_cast<std::uint16_t>(h.u16le(at + 18));
        sampleRate_ = h.u32le(at + 20);
    } else {
        // Older files keep every field in one header at fixed offsets. Those offsets are read only
        // when the version is below 3980, or when the two bytes at 6 are nonzero.
        compression_ = static_cast<std::uint16_t>(h.u16le(6));
        flags_ = static_cast<std::uint16_t>(h.u16le(8));
        channels_ = static_cast<std::uint16_t>(h.u16le(10));
        sampleRate_ = h.u32le(12);
        frames_ = h.u32le(24);
        finalFrameSamples_ = h.u32le(28);
        // The peak and the seek count are present only when flags 4 and 16 say so.
        peakLevel_ = (flags_ & 4) ? h.u32le(32) : 0;
        seekElements_ = (flags_ & 16) ? h.u32le(36) : 0;
    }
    return true;
}

// Requires the "MAC " marker, a sample rate of at least 1 and at least one channel. Version and
// compression do not affect validity.
bool TMonkey::Valid() const {
    return marker_ && sampleRate_ >= 1 && channels_ != 0;
}

std::string TMonkey::Version() const {
    if (!Valid() || version_ == 0)
        return {};
    char text[16];
    // Example: version 3990 prints "3.99".
    std::snprintf(text, sizeof text, "%4.2f", version_ / 1000.0);
    return text;
}

std::string TMonkey::Compression() const {
    static const char* const names[] = {"Unknown", "Fast", "Normal", "High", "Extra High"};
    // Example: 2000 gives "Normal". Level 5 or more, or an invalid file, gives "Unknown".
    unsigned level = compression_ / 1000;
    return Valid() && level <= 4 ? names[level] : "Unknown";
}

std::uint32_t TMonkey::BitsPerSample() const {
    if (!Valid())
        return 0;
    if (bitsPerSample_)
        return bitsPerSample_;
    // Used when the header gives no bit depth: flag 8 means 24 bits, flag 1 means 8 bits, and
    // anything else means 16. Flag 8 is tested first.
    return (flags_ & 8) ? 24 : (flags_ & 1) ? 8 : 16;
}

std::string TMonkey::ChannelText() const {
    if (!Valid())
        return {};
    return channels_ == 1 ? "Mono" : channels_ == 2 ? "Stereo" : "Unknown";
}

double TMonkey::PeakLevel() const {
    if (!Valid() || !(flags_ & 4) || BitsPerSample() == 0)
        return 0;
    // Gives the peak as a percentage of full scale. Example: 16 bits and a peak of 16384 give
    // 16384 / 32768 * 100 = 50.
    return peakLevel_ / std::pow(2.0, BitsPerSample() - 1) * 100;
}

std::uint32_t TMonkey::BlocksPerFrame() const {
    if (!Valid())
        return 0;
    if (blocksPerFrame_)
        return blocksPerFrame_;
    // Used only when the header gives no count; the default is chosen by version and, for 3800 to
    // 3899, by compression 4000.
    if (version_ >= 3950)
        return 294912;
    if (version_ >= 3900 || (version_ >= 3800 && compression_ == 4000))
        return 73728;
    return 9216;
}

std::uint64_t TMonkey::Samples() const {
    if (!Valid() || frames_ == 0)
        return 0;
    // Every frame but the last is full. Example: 294912 blocks per frame, 10 frames and 1000 final
    // samples give 294912 * 9 + 1000 = 2655208.
    return std::uint64_t(BlocksPerFrame()) * (frames_ - 1) + finalFrameSamples_;
}

double TMonkey::Duration() const {
    return Valid() ? double(Samples()) / sampleRate_ : 0;
}

double TMonkey::Ratio() const {
    if (!Valid())
        return 0;
    // Divides the file length by the uncompressed size plus 44 bytes. Example: one second of
    // stereo 16-bit 44100 Hz is 176400 + 44 = 176444 bytes, so a file of 88222 bytes gives 50.
    return double(fileLength_) / (double(Samples()) * channels_ * BitsPerSample() / 8 + 44) * 100;
}

} // namespace lorvane
