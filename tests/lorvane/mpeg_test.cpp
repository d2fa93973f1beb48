/*
 * Checks TMPEGaudio's analysis of MPEG audio built in memory by the builders, written to sparse
 * files or made by ffmpeg: where the first frame sits and what its header says, the frame count
 * and duration, Xing and Info headers, the encoder guess, and the ID3v1, ID3v2 and APE tags around
 * the audio. Most cases read through ReadFromMemory, which already fails the test when Read
 * returns false; the file cases use ReadFromFile. HeaderFrame builds a first frame that carries a
 * Xing-layout header, so a single table of cases can vary the header id and flags.
 */
#include <gtest/gtest.h>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/builders.h"
#include "lorvane/memory_read.h"
#include "lorvane/mpeg/mpeg_audio.h"

#include <fstream>
#include <unistd.h>

using namespace lvtest;
using namespace lorvane;

TEST(Mpeg, ConstantBitRateFigures) {
    TMPEGaudio m = ReadFromMemory<TMPEGaudio>(
        Cat({Id3v2(3, {Latin1Frame("TIT2", "t")}, 50), MpegFrames(200), Id3v1("a", "b")}));
    EXPECT_TRUE(m.Frame().found);
    // Position 0 even though an ID3v2 tag comes first, so the position counts from the end of that
    // tag.
    EXPECT_EQ(m.Frame().position, 0u);
    // 144 * 128000 / 44100 = 417.96, truncated to 417 bytes for an unpadded MPEG 1 Layer III frame
    // at 128 kbit/s and 44100 Hz.
    EXPECT_EQ(m.Frame().size, 417);
    EXPECT_EQ(m.Version(), "MPEG 1");
    EXPECT_EQ(m.Layer(), "Layer III");
    EXPECT_EQ(m.ChannelMode(), "Stereo");
    EXPECT_EQ(m.BitRate(), 128u);
    EXPECT_EQ(m.SampleRate(), 44100u);
    EXPECT_EQ(m.Frames(), 200u);
    // With no VBR header the duration comes from the bytes: 200 frames * 417 bytes * 8 bits /
    // 128000 bit/s = 5.2125 s.
    EXPECT_NEAR(m.Duration(), 200 * 417 * 8 / 128000.0, 1e-9);
    EXPECT_TRUE(m.Valid());
    EXPECT_TRUE(m.ID3v1().Exists());
    EXPECT_EQ(m.ID3v2().Fields().title, "t");
}

TEST(Mpeg, XingHeaderGivesFramesAndDuration) {
    TMPEGaudio m = ReadFromMemory<TMPEGaudio>(MpegXing(1000, 10));
    ASSERT_TRUE(m.VBR().found);
    EXPECT_EQ(m.VBR().id, "Xing");
    EXPECT_EQ(m.Frames(), 1000u);
    // With a Xing header the duration comes from the frame count instead: 1000 frames * 1152
    // samples (144 * 8) / 44100 Hz ≈ 26.12 s.
    EXPECT_NEAR(m.Duration(), 144.0 * 1000 * 8 / 44100, 1e-6);
    EXPECT_EQ(m.Encoder(), "LAME 3.99");
}

TEST(Mpeg, VendorNearTheEndNamesTheEncoder) {
    Bytes audio = MpegFrames(30);
    std::string lame = "LAME3.98";
    // Puts the vendor text 600 bytes before the end of the audio, ahead of the ID3v1 tag that
    // follows it.
    std::copy(lame.begin(), lame.end(), audio.end() - 600);
    TMPEGaudio m = ReadFromMemory<TMPEGaudio>(Cat({audio, Id3v1("a", "b")}));
    EXPECT_EQ(m.VendorID(), "LAME3.98");
    // The encoder text is the vendor name and version with a space between them.
    EXPECT_EQ(m.Encoder(), "LAME 3.98");
}

TEST(Mpeg, SearchesTheMiddleWhenTheStartHasJunk) {
    // 5000 zero bytes come before the frames; the frame is still expected to be found by the
    // search from the middle.
    TMPEGaudio m = ReadFromMemory<TMPEGaudio>(Cat({Bytes(5000, 0), MpegFrames(40)}));
    ASSERT_TRUE(m.Frame().found);
    // The position refers to the buffer read from the middle of the file.
    EXPECT_LT(m.Frame().position, 1730u);
}

TEST(Mpeg, NoFrameMeansNoTagsAndNotValid) {
    TMPEGaudio m = ReadFromMemory<TMPEGaudio>(Cat({Bytes(300, 0x11), Id3v1("T", "A")}));
    EXPECT_FALSE(m.Frame().found);
    EXPECT_FALSE(m.ID3v1().Exists());
    EXPECT_FALSE(m.Valid());
    // Free-format frames (bit-rate index 0) are not recognised.
    Bytes free = MpegFrames(20);
    // Steps over the frames by their 417-byte size and zeroes byte 2 of each header, which clears
    // the bit-rate index held in its top four bits.
    for (std::size_t i = 0; i < free.size(); i += 417)
        free[i + 2] = 0x00;
    EXPECT_FALSE(ReadFromMemory<TMPEGaudio>(free).Frame().found);
}

TEST(Mpeg, ReadFailsOnlyForFilesThatCannotBeRead) {
    TMPEGaudio m;
    // A read fails only when there is nothing to read: a path that cannot be opened, or an empty
    // source.
    EXPECT_FALSE(m.ReadFromFile("/nonexistent/x.mp3"));
    MemorySource empty(Bytes{});
    EXPECT_FALSE(m.Read(empty));
}

// Offsets past 4 GiB: a sparse file whose tags sit at both ends.
TEST(Mpeg, FilesLargerThanFourGigabytesReadRight) {
    TempDir dir;
    std::string path = dir.write("big.mp3", Cat({Id3v2(3, {Latin1Frame("TIT2", "Big")}), MpegFrames(10)}));
    // 5 GiB plus 1000 bytes, so the file size and the tail offsets do not fit in 32 bits.
    const std::uint64_t size = (5ull << 30) + 1000;
    const Bytes tail = Cat({ApeTag(2000, {{"Artist", B("Far")}}, false), Id3v1("End", "Tail")});
    // Extends the file sparsely to leave exactly enough room for the tail appended next, so the
    // APE tag and ID3v1 tag end the file at `size`.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size - tail.size())), 0);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    }
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(path));
    EXPECT_EQ(m.FileLength(), size);
    EXPECT_EQ(m.ID3v2().Fields().title, "Big");
    EXPECT_EQ(m.ID3v1().Fields().title, "End");
    // The expected figure subtracts only the ID3v2 size and the 128-byte ID3v1 tag from the file
    // size, at 128 kbit/s.
    EXPECT_NEAR(m.Duration(), double(size - m.ID3v2().Size() - 128) * 8 / 128000, 1e-3);
    TAPEtag ape;
    ASSERT_TRUE(ape.ReadFromFile(path));
    EXPECT_EQ(ape.Fields().artist, "Far");
}

TEST(Mpeg, ReadsLayerTwoFilesFfmpegWrote) {
    TempDir dir;
    std::string path = dir.path("a.mp2");
    // Makes a 2 s stereo sine as MPEG Layer II at 192 kbit/s; a test machine without ffmpeg fails
    // here.
    ASSERT_EQ(
        RunCommand("ffmpeg -nostdin -loglevel error -f lavfi -i sine=duration=2 -ac 2 -c:a mp2 -b:a 192k " +
                   Quote(path)),
        0);
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(path));
    EXPECT_TRUE(m.Valid());
    EXPECT_EQ(m.Layer(), "Layer II");
    EXPECT_EQ(m.BitRate(), 192u);
    EXPECT_EQ(m.Encoder(), "QDesign"); // the layer II rule of the encoder guess
    EXPECT_NEAR(m.Duration(), 2.0, 0.1);
}

namespace {

// A first frame at 64 kbit/s holding a Xing-layout header (id, flags, then only the flagged
// fields), as encoders write it in front of the audio frames.
Bytes HeaderFrame(const char* id, std::uint32_t flags, std::uint32_t frames, std::uint32_t bytes) {
    // 208 bytes is a 64 kbit/s frame at 44100 Hz: 144 * 64000 / 44100 = 208.98, truncated. Bytes
    // 0xFF 0xFB give MPEG 1 Layer III with no CRC, and 0x50 gives bit-rate index 5 (64 kbit/s) and
    // sample-rate index 0.
    Bytes first(208, 0);
    first[0] = 0xFF;
    first[1] = 0xFB;
    first[2] = 0x50;
    // Offset 36 is the 4-byte header plus the 32 bytes of MPEG 1 stereo side information, where
    // the Xing or Info id is placed.
    std::size_t at = 36;
    std::copy(id, id + 4, first.begin() + 36);
    Bytes fields;
    PutBe32(fields, flags);
    // Each flag bit adds its field in order: 1 the frame count, 2 the byte count, 4 a 100-byte
    // table (left as zeros here).
    if (flags & 1)
        PutBe32(fields, frames);
    if (flags & 2)
        PutBe32(fields, bytes);
    fields.resize(fields.size() + ((flags & 4) ? 100 : 0));
    const std::string vendor = "LAME3.100";
    // Only the first eight characters, "LAME3.10", are copied, which is why the encoder is
    // expected as "LAME 3.10".
    fields.insert(fields.end(), vendor.begin(), vendor.begin() + 8);
    // The fields start right after the 4-byte id.
    std::copy(fields.begin(), fields.end(), first.begin() + static_cast<std::ptrdiff_t>(at + 4));
    return first;
}

} // namespace

// An Info header (a constant rate) gives the frame count without making the file variable-rate;
// the rate is the audio frames', not the smaller header frame's. The fields stand where the flags
// put them.
TEST(Mpeg, InfoAndXingHeadersAreReadByTheirFlags) {
    struct Case {
        const char* id;
        std::uint32_t flags;
        bool variable;
        std::uint32_t bitRate;
    };
    // Xing rows are variable-rate, and their rate is averaged over the stream: 8548 bytes * 8 /
    // (21 * 1152 / 44100 s) ≈ 124.7, shown as 125. This is below the audio frames' 128 because of
    // the smaller header frame.
    const Case cases[] = {
        {"Info", 3, false, 128},
        {"Info", 1 | 4, false, 128},
        {"Xing", 3 | 4, true, 125},
        {"Xing", 1, true, 125}, // no byte count: the bytes after the tag
    };
    const Bytes audio = MpegFrames(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " flags " + std::to_string(c.flags));
        const TMPEGaudio m =
            ReadFromMemory<TMPEGaudio>(Cat({HeaderFrame(c.id, c.flags, 21, 208 + 20 * 417), audio}));
        ASSERT_TRUE(m.VBR().found);
        EXPECT_EQ(m.VBR().id, c.id);
        EXPECT_EQ(m.VBR().Variable(), c.variable);
        EXPECT_EQ(m.BitRate(), c.bitRate);
        EXPECT_EQ(m.Frames(), 21u);
        EXPECT_NEAR(m.Duration(), 1152.0 * 21 / 44100, 1e-9);
        EXPECT_EQ(m.Encoder(), "LAME 3.10");
        EXPECT_TRUE(m.Valid());
    }
}
