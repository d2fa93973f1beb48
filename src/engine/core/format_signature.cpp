/*
 * Names the demuxer for a few formats from a file's first bytes and measures a leading ID3v2 tag,
 * so FfmpegSource can skip FFmpeg's probe. Id3v2TagBytes gives the offset past the tag;
 * DemuxerBySignature, given the bytes found there, checks fixed magic strings and, last, two
 * consecutive MPEG audio frame headers.
 */
#include "engine/core/format_signature.h"

#include <cstring>

namespace {

// False, without reading, when data ends before the text would.
bool StartsWith(std::span<const uint8_t> data, size_t at, const char* text) {
    const size_t length = std::strlen(text);
    return data.size() >= at + length && std::memcmp(data.data() + at, text, length) == 0;
}

struct MpegHeader {
    int version = 0; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = 0;   // 3: Layer I, 2: Layer II, 1: Layer III
    int rateIndex = 0;
    size_t frameBytes = 0;
};

// The MPEG audio frame header at data[at]; frameBytes 0 when there is none (free-format frames
// included: their length is not in the header).
MpegHeader ReadMpegHeader(std::span<const uint8_t> data, size_t at) {
    // The frame sync: all bits of the first byte and the top three of the second set.
    MpegHeader header;
    if (data.size() < at + 4 || data[at] != 0xFF || (data[at + 1] & 0xE0) != 0xE0)
        return header;
    header.version = (data[at + 1] >> 3) & 3;
    header.layer = (data[at + 1] >> 1) & 3;
    const int bitrateIndex = data[at + 2] >> 4;
    header.rateIndex = (data[at + 2] >> 2) & 3;
    const int padding = (data[at + 2] >> 1) & 1;
    // Reserved version or layer, free-format or invalid bitrate and reserved rate all leave
    // frameBytes at 0.
    if (header.version == 1 || header.layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        header.rateIndex == 3)
        return header;
    // kbit/s by [MPEG-1?][Layer I, II, III][index]
    static constexpr int kBitrates[2][3][15] = {
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = header.version == 3;
    const int layerIndex = 3 - header.layer;
    // The rate halves for MPEG-2 and quarters for MPEG-2.5. Example: rate index 0 under MPEG-2
    // gives 22050.
    const int rate = kRates[header.rateIndex] >> (mpeg1 ? 0 : header.version == 2 ? 1 : 2);
    const int bitrate = kBitrates[mpeg1 ? 1 : 0][layerIndex][bitrateIndex] * 1000;
    int bytes;
    if (layerIndex == 0)
        bytes = (12 * bitrate / rate + padding) * 4;
    else if (layerIndex == 2 && !mpeg1)
        bytes = 72 * bitrate / rate + padding;
    else
        bytes = 144 * bitrate / rate + padding;
    header.frameBytes = static_cast<size_t>(bytes);
    return header;
}

// A second header with the same version, layer and rate must sit exactly where the first frame
// ends, so two stray sync bytes are not enough; a first frame reaching past the bytes read fails.
bool IsMpegAudio(std::span<const uint8_t> data) {
    const MpegHeader first = ReadMpegHeader(data, 0);
    if (first.frameBytes == 0)
        return false;
    const MpegHeader second = ReadMpegHeader(data, first.frameBytes);
    return second.frameBytes != 0 && second.version == first.version && second.layer == first.layer &&
           second.rateIndex == first.rateIndex;
}

} // namespace

// Four syncsafe size bytes carry 7 bits each, excluding the 10-byte header. Example: 00 00 02 01
// gives 2 * 128 + 1 = 257, so 267 bytes in all, plus 10 when the footer flag is set; 0 when there
// is no tag.
uint64_t Id3v2TagBytes(std::span<const uint8_t> head) {
    if (head.size() < 10 || !StartsWith(head, 0, "ID3") || head[3] == 0xFF || head[4] == 0xFF)
        return 0;
    uint64_t body = 0;
    for (size_t i = 6; i < 10; ++i) {
        if (head[i] & 0x80)
            return 0; // not a syncsafe size: no tag
        body = body << 7 | head[i];
    }
    const bool footer = (head[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

// Fixed magic strings are checked before the weaker MPEG sync test. For MP4 the first two bytes of
// the box size must be zero. "mov" is found by av_find_input_format within the MP4 demuxer's
// comma-separated name list.
const char* DemuxerBySignature(std::span<const uint8_t> data) {
    if (StartsWith(data, 0, "fLaC"))
        return "flac";
    if (StartsWith(data, 0, "OggS") && data.size() > 4 && data[4] == 0)
        return "ogg";
    if (StartsWith(data, 0, "RIFF") && StartsWith(data, 8, "WAVE"))
        return "wav";
    if (StartsWith(data, 4, "ftyp") && data[0] == 0 && data[1] == 0)
        return "mov";
    if (IsMpegAudio(data))
        return "mp3";
    return nullptr;
}
