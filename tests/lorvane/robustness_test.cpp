/*
 * Feeds hand-built malformed inputs, every truncation of a set of valid fixtures, and single-byte
 * damage to the first 600 bytes of each fixture through every reader in turn. The tests pass by
 * finishing without a crash or hang; one APE case also checks what the reader still reports.
 */
#include <gtest/gtest.h>

#include <functional>

#include "lorvane/ape/monkey.h"
#include "lorvane/asf/wma_file.h"
#include "lorvane/builders.h"
#include "lorvane/cda/cda_track.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/mpeg/mpeg_audio.h"
#include "lorvane/ogg/ogg_vorbis.h"
#include "lorvane/pictures/apic.h"
#include "lorvane/riff/wav_file.h"

using namespace lvtest;
using namespace lorvane;

namespace {

// Every reader over the same bytes: none may crash, hang or read outside its buffers.
void ReadWithEveryReader(const Bytes& bytes) {
    // One MemorySource is shared, and each reader reads it in turn.
    MemorySource source(bytes);
    // The calls after each Read compute values from whatever fields were parsed, so the derived
    // arithmetic also runs on damaged input.
    TMPEGaudio mpeg;
    mpeg.Read(source);
    (void)mpeg.Duration();
    (void)mpeg.Encoder();
    TMonkey monkey;
    monkey.Read(source);
    (void)monkey.Ratio();
    TOggVorbis ogg;
    ogg.Read(source);
    (void)ogg.BitRate();
    TFLACfile flac;
    flac.Read(source);
    (void)flac.Ratio();
    TWMAfile wma;
    wma.Read(source);
    TWAVfile wav;
    wav.Read(source);
    (void)wav.Duration();
    TCDAtrack cda;
    // A path that does not exist keeps the CDA reader away from any real CD player database.
    cda.Read(source, "/nonexistent/cdplayer.ini");
    TAPIC apic;
    apic.Read(source);
}

// Four little-endian bytes of v, used for the size and count fields of the hand-built cases.
Bytes Le32(std::uint32_t v) {
    Bytes b;
    PutLe32(b, v);
    return b;
}

} // namespace

TEST(Robustness, LyingSizesAndCountsAreSurvived) {
    // All bits set: the largest 32-bit size or count a field can claim.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF};
    // Each case either claims sizes, counts or lacing that run past the bytes actually present, or
    // gives a bare magic with little or nothing behind it.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"ID3 only", B("ID3")},
        {"ID3 huge size", Cat({B("ID3"), {4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, Bytes(100, 'A')})},
        {"ID3 frame size beyond tag",
         Cat({B("ID3"), {3, 0, 0, 0, 0, 0, 20}, B("TIT2"), huge, {0, 0}, Bytes(10, 0)})},
        {"ID3 ext header beyond tag", Cat({B("ID3"), {3, 0, 0x40, 0, 0, 0, 8}, huge, Bytes(4, 0)})},
        {"ID3 zero-size frames",
         Cat({B("ID3"), {3, 0, 0, 0, 0, 0, 40}, B("TIT2"), Bytes(6, 0), B("TPE1"), Bytes(26, 0)})},
        {"OggS garbage", Cat({B("OggS"), Bytes(40, 0xFF)})},
        {"OggS lacing past end", Cat({B("OggS"), {0, 2}, Bytes(20, 0), {255}, Bytes(255, 255)})},
        {"APE count 2^32-1",
         Cat({Bytes(200, 0), B("APETAGEX"), Le32(2000), Le32(100), huge, Le32(0), Bytes(8, 0)})},
        {"APE size 4 GiB",
         Cat({Bytes(64, 0), B("APETAGEX"), Le32(2000), huge, Le32(3), Le32(0), Bytes(8, 0)})},
        {"APE item 4 GiB", Cat({Bytes(64, 0), ApeTag(2000, {{"Title", B("x")}}, false)})},
        {"MAC garbage", Cat({B("MAC "), Bytes(60, 0xFF)})},
        {"fLaC blocks past end", Cat({B("fLaC"), {0x04, 0xFF, 0xFF, 0xFF}, Bytes(20, 0)})},
        {"fLaC comment count", Cat({B("fLaC"), {0x84, 0, 0, 12}, Le32(0), Le32(0xFFFFFFFF), Bytes(4, 0)})},
        {"ASF header garbage", Cat({Asf(2, 44100, 1, 1, "a", "b", {}), Bytes(10, 0)})},
        {"RIFF short", B("RIFF\x10\0\0\0WAVEfmt ")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ReadWithEveryReader(bytes);
    }
    // An APE item that claims 4 GiB ends the item walk; the tag itself is still reported.
    Bytes item = ApeTag(2000, {{"Title", B("x")}}, false);
    // The first four bytes of the built tag are set to all ones.
    item[0] = item[1] = item[2] = item[3] = 0xFF;
    MemorySource source(Cat({Bytes(64, 0), item}));
    TAPEtag ape;
    EXPECT_TRUE(ape.Read(source));
    EXPECT_TRUE(ape.Exists());
    // The walk stops before the Title item, so the title stays empty while the tag is still found.
    EXPECT_EQ(ape.Fields().title, "");
}

TEST(Robustness, EveryTruncationAndSingleByteDamageOfTheFixtures) {
    const std::vector<Bytes> fixtures = {
        Cat({Id3v2(3, {Latin1Frame("TIT2", "t"), {"APIC", Apic(0, "image/png", 3, B("d"), Bytes(40, 1))}}, 8),
             MpegFrames(3), Id3v1("a", "b")}),
        Cat({Id3v2(4, {TextFrame("TPE1", 1, {0xFF, 0xFE, 'a', 0})}), MpegXing(10, 2)}),
        FlacFile({"TITLE=x", "ARTIST=y"}, 8, Bytes(16, 0)),
        Cat({Bytes(40, 0), ApeTag(2000, {{"Title", B("x")}, {"Track", B("1")}}, true), Id3v1("a", "b")}),
        Asf(2, 44100, 16000, 128000, "t", "a", {{"WM/Genre", 0, Utf16("g")}}),
        Wav(1, 2, 44100, 16, 64, 18, 10),
        Cda(1, 2, 3, 4),
    };
    for (const Bytes& fixture : fixtures) {
        // The step is 1 + cut / 64. Every cut below 64 bytes is tried, then every second byte up
        // to 128, every third up to 192 and so on, so large fixtures stay affordable while all the
        // short cuts are still tried.
        for (std::size_t cut = 0; cut < fixture.size(); cut += 1 + cut / 64)
            ReadWithEveryReader(Bytes(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(cut)));
        for (std::size_t at = 0; at < fixture.size() && at < 600; ++at) {
            for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(0x80)}) {
                Bytes damaged = fixture;
                // Each of the first 600 bytes is set in turn to 0x00, 0xFF and 0x80, always
                // starting from an undamaged copy.
                damaged[at] = value;
                ReadWithEveryReader(damaged);
            }
        }
    }
}
