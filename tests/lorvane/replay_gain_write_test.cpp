/*
 * Checks WriteReplayGain on real files that ffmpeg makes in six codecs, and on built FLAC, MP3 and
 * Opus files. The written fields are read back both by mutagen, run in a Python subprocess, and by
 * ReadReplayGain. An MD5 of the demuxed audio packets, or the bodies of the Ogg audio pages with
 * their CRCs and sequence numbers checked, shows that the audio bytes come through untouched. It
 * also covers replacing old fields whatever their letter case, Opus comment headers that grow past
 * one page or shrink back to it, and the statuses for formats with no tag, unreadable files and a
 * failed save. The first test needs ffmpeg, and /usr/bin/python3 with mutagen.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "lorvane/builders.h"
#include "lorvane/file/replay_gain.h"
#include "lorvane/file/replay_gain_write.h"
#include "lorvane/ogg/ogg_opus.h"
#include "lorvane/ogg/ogg_page.h"
#include "lorvane/toolkit/file_rewrite.h"

using namespace lvtest;
using namespace lorvane;

namespace {

// A two-second tone in the given codec with a title, made by ffmpeg; empty when it cannot.
std::string MakeAudio(const TempDir& dir, const std::string& name, const std::string& codec) {
    const std::string path = dir.path(name);
    const std::string cmd =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=2 -ac 2 " + codec +
        " -metadata title=Keep " + Quote(path);
    // Returns the empty string when ffmpeg exits non-zero, and the caller treats that as one
    // failed case instead of stopping the loop.
    return RunCommand(cmd) == 0 ? path : std::string();
}

// The MD5 of every audio packet as the demuxer hands them out: the encoded audio, whatever tag
// surrounds it.
std::string AudioPacketsHash(const std::string& path) {
    std::string out;
    // With -c copy the packets are hashed without decoding, so rewriting the tag leaves this hash
    // as it was, while any change to the encoded audio bytes alters it.
    RunCommand("ffmpeg -nostdin -loglevel error -i " + Quote(path) + " -map 0:a -c copy -f md5 -", &out);
    return out;
}

// The ReplayGain fields as mutagen, an independent reader, finds them under their standard names.
std::string MutagenFields(const std::string& path) {
    // WavPack and TTA are read as APEv2. ID3 files are recognised by getall, and their TXXX
    // descriptions are upper-cased, so a leftover lower-case field would still print under the
    // standard name. Other formats are looked up by key. Only the names present are printed, one
    // NAME=value per line, in the fixed order of names.
    const std::string script = R"(import sys, mutagen
from mutagen.apev2 import APEv2
p = sys.argv[1]
names = ['REPLAYGAIN_TRACK_GAIN', 'REPLAYGAIN_TRACK_PEAK', 'REPLAYGAIN_ALBUM_GAIN', 'REPLAYGAIN_ALBUM_PEAK',
         'R128_TRACK_GAIN', 'R128_ALBUM_GAIN', 'TITLE']
if p.endswith(('.wv', '.tta')):
    t = APEv2(p)
    get = lambda n: str(t[n]) if n in t else None
else:
    f = mutagen.File(p)
    if hasattr(f.tags, 'getall'):
        d = {fr.desc.upper(): str(fr.text[0]) for fr in f.tags.getall('TXXX')}
        d['TITLE'] = str(f.tags['TIT2'].text[0]) if 'TIT2' in f.tags else None
        get = d.get
    else:
        get = lambda n: f.tags[n][0] if n in f.tags else None
for n in names:
    if get(n) is not None:
        print(n + '=' + get(n))
)";
    std::string out;
    // stderr joins stdout, so a missing mutagen or a parse error comes back as text that makes the
    // comparison fail with the reason shown.
    if (RunCommand("/usr/bin/python3 -c " + Quote(script) + " " + Quote(path) + " 2>&1", &out) != 0)
        return "mutagen failed: " + out;
    return out;
}

// Track gain, track peak, album gain, album peak, with more digits than the tags keep, so rounding
// on write is exercised.
const ReplayGainValues kScan{-3.2149, 0.9876543, -4.5, 1.0};

struct FormatCase {
    // mutagen is the exact text MutagenFields should print; readBack is what ReadReplayGain should
    // return after the write.
    std::string file, codec, mutagen;
    ReplayGainValues readBack;
};

TEST(WriteReplayGain, WritesEachFormatsTagAndLeavesTheAudioAlone) {
    const std::string rg = "REPLAYGAIN_TRACK_GAIN=-3.21 dB\nREPLAYGAIN_TRACK_PEAK=0.987654\n"
                           "REPLAYGAIN_ALBUM_GAIN=-4.50 dB\nREPLAYGAIN_ALBUM_PEAK=1.000000\n";
    // Gains are written with two decimals and peaks with six, so -3.2149 becomes -3.21 dB and
    // 0.9876543 becomes 0.987654, and these are the values that come back.
    const ReplayGainValues rounded{-3.21, 0.987654, -4.5, 1.0};
    // For Opus, reading adds 5 dB to the stored Q7.8 value: -2103 / 256 = -8.21484375, plus 5
    // gives -3.21484375.
    const std::vector<FormatCase> cases = {
        {"a.mp3", "-c:a libmp3lame", rg + "TITLE=Keep\n", rounded},
        {"a.flac", "-c:a flac", rg + "TITLE=Keep\n", rounded},
        {"a.ogg", "-c:a libvorbis", rg + "TITLE=Keep\n", rounded},
        // Opus holds Q7.8 gains towards -23 LUFS and no peaks: -8.2149 dB * 256, -9.5 dB * 256.
        {"a.opus",
         "-c:a libopus",
         "R128_TRACK_GAIN=-2103\nR128_ALBUM_GAIN=-2432\nTITLE=Keep\n",
         {-2103 / 256.0 + 5, std::nullopt, -2432 / 256.0 + 5, std::nullopt}},
        {"a.wv", "-c:a wavpack", rg + "TITLE=Keep\n", rounded},
        {"a.tta", "-c:a tta -f tta", rg + "TITLE=Keep\n", rounded},
    };
    TempDir dir;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = MakeAudio(dir, c.file, c.codec);
        // A codec that ffmpeg lacks fails only its own case; the loop goes on with the other
        // formats.
        if (path.empty()) {
            ADD_FAILURE() << "ffmpeg could not make " << c.file;
            continue;
        }
        const std::string audio = AudioPacketsHash(path);
        ASSERT_FALSE(audio.empty());
        const ReplayGainWriteResult result = WriteReplayGain(path, kScan);
        ASSERT_TRUE(result.ok()) << result.detail;
        // Equal hashes before and after show that the write touched only the tag.
        EXPECT_EQ(AudioPacketsHash(path), audio);
        EXPECT_EQ(MutagenFields(path), c.mutagen);
        const ReplayGainValues back = ReadReplayGain(path);
        // Gains are compared by presence and then as numbers through value_or(0). Peaks are
        // compared as optionals, so an absent peak must stay absent, as it does for Opus.
        EXPECT_EQ(back.trackGainDb.has_value(), c.readBack.trackGainDb.has_value());
        EXPECT_NEAR(back.trackGainDb.value_or(0), c.readBack.trackGainDb.value_or(0), 1e-9);
        EXPECT_EQ(back.trackPeak, c.readBack.trackPeak);
        EXPECT_NEAR(back.albumGainDb.value_or(0), c.readBack.albumGainDb.value_or(0), 1e-9);
        EXPECT_EQ(back.albumPeak, c.readBack.albumPeak);

        // A second scan replaces the values rather than adding fields.
        ASSERT_TRUE(WriteReplayGain(path, {1.0, 0.5, 2.0, 0.75}).ok());
        // Opus keeps gains in steps of 1/256 dB, hence the tolerance; the other formats must land
        // within it too.
        EXPECT_NEAR(ReadReplayGain(path).trackGainDb.value_or(0), 1.0, 1.0 / 256);
        EXPECT_EQ(AudioPacketsHash(path), audio);
    }
}

TEST(WriteReplayGain, ReplacesFieldsOfAnyLetterCaseAndKeepsTheRest) {
    TempDir dir;
    const std::string path = dir.write("a.flac", FlacFile({"TITLE=x", "replaygain_track_gain=+9.00 dB",
                                                           "Replaygain_Track_Gain=+8 dB", "ARTIST=y"},
                                                          64, Bytes(64, 0x5A)));
    // Only the track gain is given; the three absent values are not written.
    ASSERT_TRUE(WriteReplayGain(path, {-1.0, std::nullopt, std::nullopt, std::nullopt}).ok());
    const Bytes bytes = ReadAll(path);
    // The last 64 bytes are the audio and must come through unchanged.
    EXPECT_TRUE(std::equal(bytes.end() - 64, bytes.end(), Bytes(64, 0x5A).begin()));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("REPLAYGAIN_TRACK_GAIN=-1.00 dB"), std::string::npos);
    // Both old spellings are gone, so the field name is matched without regard to case and every
    // duplicate is removed, not only the first.
    EXPECT_EQ(text.find("+9.00 dB"), std::string::npos);
    EXPECT_EQ(text.find("+8 dB"), std::string::npos);
    EXPECT_NE(text.find("TITLE=x"), std::string::npos);
    EXPECT_NE(text.find("ARTIST=y"), std::string::npos);

    const std::string mp3 = dir.write(
        "a.mp3", Cat({Id3v2(3, {Latin1Frame("TIT2", "Song"),
                                {"TXXX", Cat({{0}, B("replaygain_track_gain"), {0}, B("+9.00 dB")})}}),
                      MpegFrames(6)}));
    ASSERT_TRUE(WriteReplayGain(mp3, {-1.0, std::nullopt, std::nullopt, std::nullopt}).ok());
    // mutagen upper-cases TXXX descriptions, so a leftover lower-case frame would print a second
    // REPLAYGAIN_TRACK_GAIN line. Exactly one line with the new value is expected, plus the
    // untouched TIT2 title.
    EXPECT_EQ(MutagenFields(mp3), "REPLAYGAIN_TRACK_GAIN=-1.00 dB\nTITLE=Song\n");
    const Bytes after = ReadAll(mp3), frames = MpegFrames(6);
    // The MPEG frames must still form the end of the file, byte for byte.
    EXPECT_TRUE(
        std::equal(frames.begin(), frames.end(), after.end() - static_cast<std::ptrdiff_t>(frames.size())));
}

// Every page of the Ogg file checks out and the sequence numbers run without gaps; returns the
// bodies of the pages with a granule position (the audio: header pages have 0, or -1 where a
// packet goes on).
Bytes CheckedAudioPages(const std::string& path) {
    Bytes audio;
    auto source = FileSource::open(path);
    EXPECT_TRUE(source);
    std::uint64_t pos = 0;
    std::uint32_t expected = 0;
    std::vector<std::uint8_t> bytes;
    while (source && pos < source->size()) {
        OggPage page;
        if (!ReadOggPage(*source, pos, page)) {
            ADD_FAILURE() << "no page at " << pos;
            break;
        }
        // Sequence numbers must start at 0 and rise by one per page, so a rewritten comment that
        // changes the page count must renumber every later page.
        EXPECT_EQ(page.sequence, expected++);
        source->readExact(pos, static_cast<std::size_t>(page.totalLength()), bytes);
        // The Ogg CRC sits at offset 22 and is computed over the whole page with those four bytes
        // set to zero, so they are read out and cleared before recomputing.
        const std::uint32_t stored = ByteView(bytes).u32le(22);
        std::fill(bytes.begin() + 22, bytes.begin() + 26, 0);
        EXPECT_EQ(OggCrc(0, bytes.data(), bytes.size()), stored) << "page " << page.sequence;
        // Only page bodies are collected, not headers, so the comparison ignores the new sequence
        // numbers and CRCs that renumbering brings.
        if (page.granule != 0 && page.granule != ~std::uint64_t(0))
            audio.insert(audio.end(), bytes.begin() + static_cast<std::ptrdiff_t>(page.headerLength()),
                         bytes.end());
        pos += page.totalLength();
    }
    return audio;
}

TEST(WriteReplayGain, AnOpusCommentThatOutgrowsItsPageRenumbersTheAudioPages) {
    TempDir dir;
    const std::string path = dir.write("a.opus", OggOpusFile(0, {"TITLE=t", "R128_TRACK_GAIN=100"}, 3));
    const Bytes audio = CheckedAudioPages(path);
    ASSERT_FALSE(audio.empty());

    TOggOpus opus;
    ASSERT_TRUE(opus.ReadFromFile(path));
    opus.SetExtraField("LYRICS", std::string(70000, 'x')); // more than one page holds
    ASSERT_TRUE(opus.SaveTag(path));
    // Saving the larger tag adds pages ahead of the audio. The audio bodies must still match, and
    // CheckedAudioPages checks the shifted sequence numbers and recomputed CRCs.
    EXPECT_EQ(CheckedAudioPages(path), audio);
    ASSERT_TRUE(WriteReplayGain(path, {-2.0, 0.5, std::nullopt, std::nullopt}).ok());
    EXPECT_EQ(CheckedAudioPages(path), audio);
    ASSERT_TRUE(opus.ReadFromFile(path));
    // The -2 dB is stored as (-2 - 5) * 256 = -1792, and the other comments survive the rewrite.
    EXPECT_EQ(opus.Comment().Get("R128_TRACK_GAIN"), "-1792");
    EXPECT_EQ(opus.Comment().Get("TITLE"), "t");
    EXPECT_EQ(opus.Comment().Get("LYRICS").size(), 70000u);

    // Shrinking back to one page renumbers the other way.
    opus.SetExtraField("LYRICS", "");
    ASSERT_TRUE(opus.SaveTag(path));
    EXPECT_EQ(CheckedAudioPages(path), audio);
    // After TOggOpus rewrites the tag, the gain that WriteReplayGain stored is still there, within
    // one 1/256 dB step.
    EXPECT_NEAR(ReadReplayGain(path).trackGainDb.value_or(0), -2.0, 1.0 / 256);
}

TEST(WriteReplayGain, SaysWhenTheFormatHasNoPlaceOrTheSaveFails) {
    TempDir dir;
    const std::string wav = dir.write("a.wav", Wav(1, 2, 44100, 16, 64));
    const Bytes wavBefore = ReadAll(wav);
    // WAV gets NoTagForFormat, and the file must be left byte for byte as it was.
    EXPECT_EQ(WriteReplayGain(wav, kScan).status, ReplayGainWriteStatus::NoTagForFormat);
    EXPECT_EQ(ReadAll(wav), wavBefore);
    EXPECT_EQ(WriteReplayGain(dir.write("a.txt", B("plain words, no audio")), kScan).status,
              ReplayGainWriteStatus::NoTagForFormat);
    // A missing file and an Ogg file cut short both report Unreadable, not NoTagForFormat.
    EXPECT_EQ(WriteReplayGain(dir.path("missing.mp3"), kScan).status, ReplayGainWriteStatus::Unreadable);
    EXPECT_EQ(WriteReplayGain(dir.write("broken.ogg", B("OggS but nothing more")), kScan).status,
              ReplayGainWriteStatus::Unreadable);

    const std::string flac = dir.write("a.flac", FlacFile({"TITLE=x"}, 0, Bytes(32, 1)));
    const Bytes before = ReadAll(flac);
    // The first file operation of the save fails with ENOSPC. The hook is reset straight
    // afterwards so the reads later in the test are not affected.
    test_hooks::FailFileOperation(1, ENOSPC);
    const ReplayGainWriteResult result = WriteReplayGain(flac, kScan);
    test_hooks::FailFileOperation(0, 0);
    EXPECT_EQ(result.status, ReplayGainWriteStatus::SaveFailed);
    // The detail names the file, and the file keeps its old bytes after the failed save.
    EXPECT_NE(result.detail.find("a.flac"), std::string::npos) << result.detail;
    EXPECT_EQ(ReadAll(flac), before);
}

} // namespace
