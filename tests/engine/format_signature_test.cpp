/*
 * Tests the signature sniffing in two parts. DemuxerBySignature gets a byte buffer and returns a
 * demuxer name, or null when the signature is not conclusive. Id3v2TagBytes returns the full
 * length of a leading ID3v2 tag, or zero. Two helpers build the inputs: Signature copies a string
 * and pads it with zeros, and Frames lays out MPEG frame headers at chosen distances, so the next
 * header lands in the right place, the wrong place or past the end.
 */
#include "engine/core/format_signature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns text into raw bytes. A std::string built with an explicit length keeps its embedded zero
// bytes, which the Ogg, RIFF and MP4 cases need.
std::vector<uint8_t> Signature(const std::string& text, size_t size = 0) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // std::max pads with zeros up to size but never truncates: Signature("fLaC", 42) gives 4
    // letters then 38 zeros, and the default size of 0 just copies the text.
    bytes.resize(std::max(size, bytes.size()));
    return bytes;
}

// MPEG audio frames laid one after the other: each a four-byte header, then zeros to its length.
std::vector<uint8_t> Frames(std::initializer_list<std::pair<uint32_t, size_t>> frames) {
    std::vector<uint8_t> bytes;
    for (const auto& [header, length] : frames) {
        // at is where this frame starts, so each header sits exactly one frame length after the
        // previous one, e.g. a second header at offset 417 after a 417-byte frame.
        const size_t at = bytes.size();
        bytes.resize(at + length);
        // Writes the header big-endian: i = 0 shifts by 24 for the top byte, so 0xFFFB9000 becomes
        // FF FB 90 00.
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(header >> (24 - 8 * i));
    }
    return bytes;
}

TEST(FormatSignature, NamesTheDemuxerOnlyWhenTheSignatureLeavesNoDoubt) {
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame, 418 with the padding bit.
    constexpr uint32_t kLayer3 = 0xFFFB9000;
    // Only the padding bit differs from kLayer3, making the frame one byte longer, so the second
    // header of the padded case is found at 418.
    constexpr uint32_t kLayer3Padded = 0xFFFB9200;
    // MPEG-2 Layer III, 64 kbit/s, 22.05 kHz: 72 * 64000 / 22050 = 208 bytes.
    constexpr uint32_t kMpeg2Layer3 = 0xFFF38000;
    // MPEG-1 Layer II, 192 kbit/s, 48 kHz: 576 bytes.
    constexpr uint32_t kLayer2 = 0xFFFDA400;
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* demuxer;
    };
    // Null means the signature must not be trusted: a known container of an unknown version, RIFF
    // that is not WAVE, a lone header, a frame length that misses the next header, or a second
    // frame at another rate.
    const std::vector<Case> cases = {
        {"FLAC", Signature("fLaC", 42), "flac"},
        {"Ogg", Signature(std::string("OggS\0\2", 6), 64), "ogg"},
        {"Ogg of an unknown version", Signature(std::string("OggS\1\2", 6), 64), nullptr},
        {"RIFF WAVE", Signature(std::string("RIFF\x24\0\0\0WAVEfmt ", 16), 44), "wav"},
        {"RIFF AVI", Signature(std::string("RIFF\x24\0\0\0AVI LIST", 16), 44), nullptr},
        {"MP4",
         Signature(std::string("\0\0\0\x20"
                               "ftypM4A ",
                               12),
                   32),
         "mov"},
        {"MPEG-1 Layer III", Frames({{kLayer3, 417}, {kLayer3, 417}}), "mp3"},
        {"a padded frame", Frames({{kLayer3Padded, 418}, {kLayer3, 417}}), "mp3"},
        {"MPEG-2 Layer III", Frames({{kMpeg2Layer3, 208}, {kMpeg2Layer3, 208}}), "mp3"},
        {"MPEG-1 Layer II", Frames({{kLayer2, 576}, {kLayer2, 576}}), "mp3"},
        {"one frame header only", Frames({{kLayer3, 417}, {0x12345678, 417}}), nullptr},
        {"the next frame cut off", Frames({{kLayer3, 417}, {kLayer3, 2}}), nullptr},
        {"a frame length that lands elsewhere", Frames({{kLayer3, 400}, {kLayer3, 417}}), nullptr},
        {"frames of two sample rates", Frames({{kLayer3, 417}, {0xFFFB9400, 384}}), nullptr},
        {"ADTS AAC (layer bits 00)", Frames({{0xFFF15080, 400}, {0xFFF15080, 400}}), nullptr},
        {"free-format frames", Frames({{0xFFFB0000, 417}, {0xFFFB0000, 417}}), nullptr},
        {"nothing", {}, nullptr},
        {"text", Signature("#EXTM3U\nsong.mp3\n"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* demuxer = DemuxerBySignature(c.data);
        // A named case asserts non-null first, so EXPECT_STREQ never gets null. A null case
        // streams the pointer so that an unexpected name shows in the message.
        if (c.demuxer) {
            ASSERT_NE(demuxer, nullptr);
            EXPECT_STREQ(demuxer, c.demuxer);
        } else {
            EXPECT_EQ(demuxer, nullptr) << demuxer;
        }
    }
}

TEST(FormatSignature, MeasuresAnId3v2TagBySyncsafeSize) {
    // 0x00 0x00 0x02 0x01 syncsafe: 2 * 128 + 1 = 257 bytes of body.
    EXPECT_EQ(Id3v2TagBytes(Signature(std::string("ID3\4\0\0\0\0\2\1", 10))), 10u + 257);
    // The flags byte 0x10 marks a footer, which adds another 10 bytes after the body.
    EXPECT_EQ(Id3v2TagBytes(Signature(std::string("ID3\4\0\x10\0\0\2\1", 10))), 10u + 257 + 10); // footer
    // The largest syncsafe size, four bytes of 0x7f, gives 2^28 - 1 body bytes.
    EXPECT_EQ(Id3v2TagBytes(Signature(std::string("ID3\4\0\0\x7f\x7f\x7f\x7f", 10))), 10u + 0x0FFFFFFF);
    // A size byte with its high bit set breaks the syncsafe rule, so the tag is not measured at
    // all.
    EXPECT_EQ(Id3v2TagBytes(Signature(std::string("ID3\4\0\0\0\0\x82\1", 10))), 0u); // not syncsafe
    // An unknown major version byte gives 0 even when the size is valid.
    EXPECT_EQ(Id3v2TagBytes(Signature(std::string("ID3\xff\0\0\0\0\2\1", 10))), 0u);
    EXPECT_EQ(Id3v2TagBytes(Signature(std::string("ID3\4\0\0\0", 8))), 0u); // cut short
    EXPECT_EQ(Id3v2TagBytes(Signature("fLaC", 42)), 0u);
}

} // namespace
