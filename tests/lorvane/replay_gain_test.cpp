/*
 * Tests the ReplayGain text parsers and formatters, and ReadReplayGain, which collects track and
 * album gain and peak from ID3v2 TXXX and RVA2 frames, APEv2 items, FLAC and Ogg comments, and
 * Opus R128 fields. Builders assemble each tag form in memory. Each case is read both from a
 * MemorySource and from a file written to a temporary directory. ExpectValues compares the four
 * optional values, checking first that each is present or absent, then that it is within 1e-4.
 * Where more than one tag form holds a value, the table rows set which one wins and which only
 * fills gaps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lorvane/builders.h"
#include "lorvane/file/replay_gain.h"
#include "lorvane/file/replay_gain_text.h"

using namespace lvtest;
using namespace lorvane;

namespace {

struct TextCase {
    std::string text;
    std::optional<double> gain, peak;
};

TEST(ReplayGainText, ParsesTaggersFormsAndRefusesNonsense) {
    // Gains take an optional sign (even with a space after it), spaces, a comma as decimal point
    // and a dB suffix in any case. Peaks must be bare non-negative numbers, so any dB text or
    // minus sign gives no peak. Empty, non-finite or out-of-range values, or trailing words, give
    // nothing for either: 20 is accepted but 99 dB is not.
    const std::vector<TextCase> cases = {
        {"-3.21 dB", -3.21, std::nullopt},
        {"-3.21", -3.21, std::nullopt},
        {"+1.5 dB", 1.5, std::nullopt},
        {"  +1.5dB  ", 1.5, std::nullopt},
        {"- 7.00   DB", -7.0, std::nullopt},
        {"\t2,25 db\n", 2.25, std::nullopt},
        {"0.987654", 0.987654, 0.987654},
        {"12", 12.0, 12.0},
        {"", std::nullopt, std::nullopt},
        {"dB", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"-inf dB", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"99 dB", std::nullopt, std::nullopt},
        {"-3.21 dB louder", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"0.5 dB", 0.5, std::nullopt},
        {"20", 20.0, std::nullopt},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ParseGainText(c.text), c.gain) << '"' << c.text << '"';
        EXPECT_EQ(ParsePeakText(c.text), c.peak) << '"' << c.text << '"';
    }
}

// R128 values are integers in 1/256 dB measured against -23 LUFS; adding 5 dB moves them to
// ReplayGain's -18 LUFS reference. For example, -512 / 256 = -2, and -2 + 5 = 3. "40000" is
// outside the signed 16-bit range, and fractions or units are refused.
TEST(ReplayGainText, R128ValuesMoveToTheReplayGainScale) {
    EXPECT_EQ(ParseR128GainText("0"), 5.0);
    EXPECT_EQ(ParseR128GainText("-512"), 3.0);
    EXPECT_EQ(ParseR128GainText(" +256 "), 6.0);
    EXPECT_EQ(ParseR128GainText("-1280"), 0.0);
    for (const char* bad : {"", "1.5", "-3 dB", "40000", "x"})
        EXPECT_FALSE(ParseR128GainText(bad)) << bad;
    EXPECT_EQ(FormatR128GainText(3.0), "-512");
    // Formatting subtracts 5 and rounds to 1/256 dB: -7.37 - 5 = -12.37, * 256 = -3166.72, rounded
    // to -3167, so parsing gives -3167 / 256 + 5.
    EXPECT_EQ(ParseR128GainText(FormatR128GainText(-7.37)).value_or(0), std::round(-12.37 * 256) / 256 + 5);
}

TEST(ReplayGainText, WritesTwoDecimalsAndSixDigitPeaks) {
    EXPECT_EQ(FormatGainText(-3.2149), "-3.21 dB");
    EXPECT_EQ(FormatGainText(1.5), "1.50 dB");
    // -0.001 rounds to zero and is printed without a minus sign.
    EXPECT_EQ(FormatGainText(-0.001), "0.00 dB");
    EXPECT_EQ(FormatPeakText(0.9876543), "0.987654");
    EXPECT_EQ(FormatPeakText(1.25), "1.250000");
}

// Encoding 1 writes both strings as BOM-led UTF-16; any other encoding byte writes the strings'
// bytes as given, with a single 0 after the description.
Frame UserText(const std::string& description, const std::string& value, std::uint8_t encoding = 0) {
    if (encoding == 1)
        return {"TXXX", Cat({{1, 0xFF, 0xFE}, Utf16(description), {0xFF, 0xFE}, Utf16(value)})};
    return {"TXXX", Cat({{encoding}, B(description), {0}, B(value)})};
}

// An RVA2 body: identification, then per channel (type, adjustment in 1/512 dB, 16-bit peak).
Frame VolumeFrame(const std::string& identification, std::vector<std::pair<std::uint8_t, double>> channels,
                  double peak) {
    Bytes body = Cat({B(identification), {0}});
    for (auto [type, gainDb] : channels) {
        // Gain in 1/512 dB as a signed 16-bit value stored big-endian, for example -6.5 dB → -3328
        // → 0xF300.
        const auto adjustment =
            static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(gainDb * 512)));
        // The peak is scaled by 32768 and written after the bit count 16, for example 0.5 → 16384.
        const auto raw = static_cast<std::uint16_t>(std::lround(peak * 32768));
        body.insert(body.end(),
                    {type, static_cast<std::uint8_t>(adjustment >> 8), static_cast<std::uint8_t>(adjustment),
                     16, static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)});
    }
    return {"RVA2", body};
}

ReplayGainValues Values(std::optional<double> trackGain, std::optional<double> trackPeak,
                        std::optional<double> albumGain, std::optional<double> albumPeak) {
    return {trackGain, trackPeak, albumGain, albumPeak};
}

void ExpectValues(const ReplayGainValues& got, const ReplayGainValues& want, const std::string& what) {
    auto near = [&](const std::optional<double>& a, const std::optional<double>& b, const char* field) {
        // A failed ASSERT here only returns from the lambda, so the other three fields are still
        // compared.
        ASSERT_EQ(a.has_value(), b.has_value()) << what << ": " << field;
        if (a) {
            EXPECT_NEAR(*a, *b, 1e-4) << what << ": " << field;
        }
    };
    near(got.trackGainDb, want.trackGainDb, "track gain");
    near(got.trackPeak, want.trackPeak, "track peak");
    near(got.albumGainDb, want.albumGainDb, "album gain");
    near(got.albumPeak, want.albumPeak, "album peak");
}

struct FileCase {
    std::string what;
    Bytes bytes;
    ReplayGainValues want;
};

TEST(ReadReplayGain, FindsTheValuesInEveryTagForm) {
    // Four frames give the ID3 and APE cases an audio body to sit around.
    const Bytes mpeg = MpegFrames(4);
    // Channel type 1 is the master channel and the only one used. An RVA2 identification of track
    // or album is matched in any case, and any other identification is ignored. TXXX wins over
    // RVA2 and over APEv2 in MP3, while APEv2 wins in a Monkey's Audio file. Opus R128 fields win
    // over REPLAYGAIN ones, and the header's output gain is not added. The APE album peak item
    // carrying the extra value 2 yields no album peak.
    const std::vector<FileCase> cases = {
        {"ID3v2.3 TXXX, descriptions in lower case",
         Cat({Id3v2(3, {UserText("replaygain_track_gain", "-3.21 dB"),
                        UserText("replaygain_track_peak", "0.987654"),
                        UserText("Replaygain_Album_Gain", "+1.5 dB"),
                        UserText("REPLAYGAIN_ALBUM_PEAK", "1.000000")}),
              mpeg}),
         Values(-3.21, 0.987654, 1.5, 1.0)},
        {"ID3v2.4 TXXX in UTF-8 and UTF-16",
         Cat({Id3v2(4, {UserText("REPLAYGAIN_TRACK_GAIN", "-6.00 dB", 3),
                        UserText("REPLAYGAIN_TRACK_PEAK", "0.5", 1)}),
              mpeg}),
         Values(-6.0, 0.5, std::nullopt, std::nullopt)},
        {"ID3v2.2 TXX",
         Cat({Id3v2(2, {{"TXX", Cat({{0}, B("REPLAYGAIN_TRACK_GAIN"), {0}, B("2.5 dB")})}}), mpeg}),
         Values(2.5, std::nullopt, std::nullopt, std::nullopt)},
        {"RVA2 master channel after another channel",
         Cat({Id3v2(4, {VolumeFrame("track", {{2, 9.0}, {1, -6.5}}, 0.5),
                        VolumeFrame("ALBUM", {{1, -4.25}}, 0.75)}),
              mpeg}),
         Values(-6.5, 0.5, -4.25, 0.75)},
        {"RVA2 without a master channel or with another identification",
         Cat({Id3v2(4, {VolumeFrame("track", {{2, 9.0}}, 0.5), VolumeFrame("normalize", {{1, 3.0}}, 0.5)}),
              mpeg}),
         {}},
        {"TXXX first, RVA2 fills the rest",
         Cat({Id3v2(4, {VolumeFrame("track", {{1, -6.5}}, 0.5), VolumeFrame("album", {{1, -4.25}}, 0.75),
                        UserText("REPLAYGAIN_TRACK_GAIN", "-1.00 dB")}),
              mpeg}),
         Values(-1.0, 0.5, -4.25, 0.75)},
        {"APEv2 on MP3, before ID3v1",
         Cat({mpeg,
              ApeTag(2000,
                     {{"REPLAYGAIN_TRACK_GAIN", B("-2.00 dB")},
                      {"replaygain_album_gain", B("-3.00 dB")},
                      {"REPLAYGAIN_ALBUM_PEAK", B("0.9"), 2}},
                     true),
              Id3v1("t", "a")}),
         Values(-2.0, std::nullopt, -3.0, std::nullopt)},
        {"ID3v2 over APEv2 in MP3, APEv2 filling in",
         Cat({Id3v2(3, {UserText("REPLAYGAIN_TRACK_GAIN", "-1.00 dB")}), mpeg,
              ApeTag(2000, {{"REPLAYGAIN_TRACK_GAIN", B("-2.00 dB")}, {"REPLAYGAIN_TRACK_PEAK", B("0.25")}},
                     true)}),
         Values(-1.0, 0.25, std::nullopt, std::nullopt)},
        {"APEv2 over ID3v2 in Monkey's Audio",
         Cat({Id3v2(3, {UserText("REPLAYGAIN_TRACK_GAIN", "-1.00 dB")}), B("MAC "), Bytes(60, 0),
              ApeTag(2000, {{"REPLAYGAIN_TRACK_GAIN", B("-2.00 dB")}}, true)}),
         Values(-2.0, std::nullopt, std::nullopt, std::nullopt)},
        {"FLAC Vorbis comment",
         FlacFile({"TITLE=x", "REPLAYGAIN_TRACK_GAIN=-7.37 dB", "replaygain_track_peak=1.042",
                   "REPLAYGAIN_ALBUM_GAIN=-7.5", "REPLAYGAIN_ALBUM_PEAK=1.1"},
                  0, Bytes(16, 0)),
         Values(-7.37, 1.042, -7.5, 1.1)},
        {"Opus R128 gains, the header's output gain not added",
         OggOpusFile(256, {"R128_TRACK_GAIN=-512", "R128_ALBUM_GAIN=0", "REPLAYGAIN_TRACK_GAIN=-9 dB"}),
         Values(3.0, std::nullopt, 5.0, std::nullopt)},
        {"Opus ReplayGain fields where R128 ones are missing",
         OggOpusFile(0, {"REPLAYGAIN_TRACK_GAIN=-9 dB", "REPLAYGAIN_TRACK_PEAK=0.5"}),
         Values(-9.0, 0.5, std::nullopt, std::nullopt)},
        {"nonsense values",
         FlacFile({"REPLAYGAIN_TRACK_GAIN=nan", "REPLAYGAIN_TRACK_PEAK=-1", "REPLAYGAIN_ALBUM_GAIN=1e9 dB",
                   "REPLAYGAIN_ALBUM_PEAK=loud"},
                  0, Bytes(16, 0)),
         {}},
        {"no tags", mpeg, {}},
        {"not audio at all", B("just some text that is no audio file"), {}},
        {"empty", {}, {}},
    };
    TempDir dir;
    for (const FileCase& c : cases) {
        // The same bytes go through a MemorySource and through a path; f.bin is rewritten each
        // round, so the results must not depend on a format extension.
        ExpectValues(ReadReplayGain(MemorySource(c.bytes)), c.want, c.what);
        ExpectValues(ReadReplayGain(dir.write("f.bin", c.bytes)), c.want, c.what + " (file)");
    }
    // A missing file gives four empty values, not a failure.
    ExpectValues(ReadReplayGain(dir.path("missing.mp3")), {}, "missing file");
}

TEST(ReadReplayGain, ReadsOggVorbisCommentsOfARealFile) {
    TempDir dir;
    const std::string path = dir.path("a.ogg");
    const int status =
        RunCommand("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=1 -c:a libvorbis "
                   "-metadata REPLAYGAIN_TRACK_GAIN='-4.56 dB' -metadata REPLAYGAIN_TRACK_PEAK=0.125 " +
                   Quote(path));
    // Skipped rather than failed when this ffmpeg cannot encode Ogg Vorbis.
    if (status != 0)
        GTEST_SKIP() << "ffmpeg cannot make Ogg Vorbis here";
    ExpectValues(ReadReplayGain(path), Values(-4.56, 0.125, std::nullopt, std::nullopt),
                 "ffmpeg's Ogg Vorbis");
}

} // namespace
