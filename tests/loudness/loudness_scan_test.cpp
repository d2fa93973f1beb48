/*
 * Tests the loudness scanner directly through LoudnessScanner::Run. ffmpeg generates sine and
 * noise files in a temporary folder, and the scan measures them. The report's per-file figures,
 * album groups and outcomes are then checked against known values, against ffmpeg's own ebur128
 * meter and against the ReplayGain tags read back from disk. Sine and Noise only make inputs. Scan
 * runs with default options apart from tag writing, with no progress callback and a cancel check
 * that never fires. Written tags are checked with lorvane::ReadReplayGain only after the run
 * returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <regex>

#include "lorvane/builders.h"
#include "lorvane/file/replay_gain.h"
#include "loudness/loudness_scan.h"

using namespace lvtest;
using loudness::FileOutcome;

namespace {

// A 1 kHz sine of the given peak level in dBFS, in every channel, made by ffmpeg into a file of
// the extension's format; fails the test when ffmpeg cannot.
std::string Sine(const TempDir& dir, const std::string& name, double dbfs, int channels = 2,
                 const std::string& album = "", double seconds = 4) {
    // Names may hold a subfolder, as the album test's cd1/ and cd2/ do, so the folder is made
    // before ffmpeg writes into it.
    std::filesystem::create_directories(std::filesystem::path(dir.path(name)).parent_path());
    // Converts dBFS to linear amplitude: -20 gives 10^(-1) = 0.1, and -40 gives 0.01.
    const std::string wave = std::to_string(std::pow(10.0, dbfs / 20)) + "*sin(2*PI*1000*t)";
    std::string expression = wave;
    // aevalsrc takes one expression per channel, separated by '|', so the same wave is repeated
    // for each channel after the first.
    for (int c = 1; c < channels; ++c)
        expression += "|" + wave;
    const std::string path = dir.path(name);
    const std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i " +
                            Quote("aevalsrc=" + expression + ":s=48000:d=" + std::to_string(seconds)) +
                            (album.empty() ? "" : " -metadata album=" + Quote(album)) + " " + Quote(path);
    // A failed ffmpeg run is a non-fatal failure that prints the command; the path is returned
    // anyway.
    EXPECT_EQ(RunCommand(cmd), 0) << cmd;
    return path;
}

// Renders any lavfi source expression, filters included, into the file at name; the format follows
// the extension.
std::string Noise(const TempDir& dir, const std::string& name, const std::string& source) {
    const std::string path = dir.path(name);
    const std::string cmd =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i " + Quote(source) + " " + Quote(path);
    EXPECT_EQ(RunCommand(cmd), 0) << cmd;
    return path;
}

loudness::ScanReport Scan(const std::vector<std::string>& paths, bool write = true) {
    loudness::ScanOptions options;
    options.writeTags = write;
    // The cancel check always answers false, so these scans run to the end.
    return loudness::LoudnessScanner(options).Run(paths, nullptr, [] { return false; });
}

TEST(LoudnessScanner, MeasuresSinesAtTheirKnownLoudness) {
    TempDir dir;
    // EBU Tech 3341: a stereo 1 kHz sine at -23 dBFS in each channel reads -23.0 LUFS; one channel
    // of it reads 3 dB less.
    const std::vector<std::string> paths = {Sine(dir, "stereo.wav", -20), Sine(dir, "mono.flac", -20, 1),
                                            Sine(dir, "quiet.wav", -40)};
    const loudness::ScanReport report = Scan(paths, false);
    ASSERT_EQ(report.files.size(), 3u);
    // The stereo and quiet files read their per-channel levels. The mono file at -20 dBFS reads 3
    // dB lower, at -23.
    const double want[] = {-20.0, -23.0, -40.0};
    for (std::size_t i = 0; i < 3; ++i) {
        const loudness::FileLoudness& f = report.files[i];
        ASSERT_TRUE(f.measured) << f.path << ": " << f.error;
        EXPECT_NEAR(f.integratedLufs, want[i], 0.1) << f.path;
        // The gain is -18 minus the loudness: the stereo sine at -20 LUFS gets +2 dB, and the
        // quiet one at -40 gets +22 dB.
        EXPECT_NEAR(f.GainDb(), -18.0 - want[i], 0.1) << f.path;
    }
    // True peak is linear: amplitudes 0.1 and 0.01 for -20 and -40 dBFS.
    EXPECT_NEAR(report.files[0].truePeak, 0.1, 0.002);
    EXPECT_NEAR(report.files[2].truePeak, 0.01, 0.0002);
    // No file here carries an album tag, so no album is formed.
    EXPECT_TRUE(report.albums.empty());
    EXPECT_EQ(report.Failed(), 0u);
}

// ffmpeg's own meter, the reference the figures must match: integrated loudness and true peak.
bool FfmpegFigures(const std::string& path, double& lufs, double& peakDb) {
    std::string out;
    if (RunCommand("ffmpeg -nostdin -hide_banner -nostats -i " + Quote(path) +
                       " -af ebur128=peak=true -f null - 2>&1",
                   &out) != 0)
        return false;
    std::smatch m;
    // Only the block from the last "Summary:" on is searched, so the running per-frame readings
    // before it are not matched.
    const std::string summary = out.substr(out.rfind("Summary:"));
    if (!std::regex_search(summary, m, std::regex(R"(I:\s+(-?[0-9.]+) LUFS)")))
        return false;
    lufs = std::stod(m[1]);
    if (!std::regex_search(summary, m, std::regex(R"(Peak:\s+(-?[0-9.]+) dBFS)")))
        return false;
    peakDb = std::stod(m[1]);
    return true;
}

TEST(LoudnessScanner, AgreesWithFfmpegsMeter) {
    // Skips instead of failing when the installed ffmpeg lacks the ebur128 filter.
    if (RunCommand("ffmpeg -hide_banner -filters 2>/dev/null | grep -q ebur128") != 0)
        GTEST_SKIP() << "no ffmpeg with its ebur128 filter to compare with";
    TempDir dir;
    // Three formats, three sample rates and three kinds of signal, the pink noise with unequal
    // channels, to compare beyond pure sines.
    const std::vector<std::string> paths = {
        Noise(dir, "pink.flac",
              "anoisesrc=color=pink:amplitude=0.3:duration=6:sample_rate=44100,pan=stereo|c0=c0|c1=0.5*c0"),
        Noise(dir, "chirp.ogg", "sine=frequency=220:beep_factor=4:duration=5:sample_rate=32000"),
        Noise(dir, "five.mp3", "anoisesrc=color=brown:amplitude=0.5:duration=5,volume=0.8"),
    };
    const loudness::ScanReport report = Scan(paths, false);
    for (const loudness::FileLoudness& f : report.files) {
        double lufs = 0, peakDb = 0;
        ASSERT_TRUE(FfmpegFigures(f.path, lufs, peakDb)) << f.path;
        ASSERT_TRUE(f.measured) << f.path << ": " << f.error;
        EXPECT_NEAR(f.integratedLufs, lufs, 0.1) << f.path;
        // The scanner's true peak is linear and ffmpeg's is in dBFS, so it is converted with 20
        // log10 before comparing.
        EXPECT_NEAR(20 * std::log10(f.truePeak), peakDb, 0.1) << f.path;
    }
}

TEST(LoudnessScanner, GroupsAlbumsByFolderAndTagAndWritesTheirValues) {
    TempDir dir;
    // A group needs both the same folder and the same album tag. In cd1, a and b form one group
    // and c another; cd2's d forms its own group despite the shared tag; the untagged single joins
    // none.
    const std::vector<std::string> paths = {
        Sine(dir, "cd1/a.flac", -20, 2, "Album"), Sine(dir, "cd1/b.flac", -30, 2, "Album"),
        Sine(dir, "cd1/c.flac", -25, 2, "Other"), Sine(dir, "cd2/d.flac", -25, 2, "Album"),
        Sine(dir, "cd2/single.flac", -22, 2)};
    const loudness::ScanReport report = Scan(paths);
    ASSERT_EQ(report.Failed(), 0u);
    ASSERT_EQ(report.albums.size(), 3u);
    const loudness::AlbumLoudness& album = report.albums[0];
    EXPECT_EQ(album.album, "Album");
    // Group members are indexes into report.files, in input order.
    EXPECT_EQ(album.files, (std::vector<std::size_t>{0, 1}));
    // Equal lengths: the album's loudness is that of the mean power of its two tracks.
    EXPECT_NEAR(album.integratedLufs, 10 * std::log10((std::pow(10, -2.0) + std::pow(10, -3.0)) / 2), 0.1);
    EXPECT_NEAR(album.truePeak, 0.1, 0.002);
    EXPECT_EQ(report.albums[1].files, (std::vector<std::size_t>{2}));
    EXPECT_EQ(report.albums[2].files, (std::vector<std::size_t>{3}));
    EXPECT_FALSE(report.files[4].albumIndex);

    const lorvane::ReplayGainValues first = lorvane::ReadReplayGain(paths[1]);
    // b.flac at -30 LUFS gets -18 + 30 = 12 dB, and its peak 10^(-30/20) is about 0.0316. Its
    // album gain is the group's, about -18 + 22.6 = 4.6 dB.
    EXPECT_NEAR(first.trackGainDb.value_or(0), 12.0, 0.1);
    EXPECT_NEAR(first.trackPeak.value_or(0), 0.0316, 0.001);
    EXPECT_NEAR(first.albumGainDb.value_or(0), -18 - album.integratedLufs, 0.006);
    EXPECT_NEAR(first.albumPeak.value_or(0), album.truePeak, 1e-6);
    const lorvane::ReplayGainValues single = lorvane::ReadReplayGain(paths[4]);
    // The single at -22 gets 4 dB and no album tags at all.
    EXPECT_NEAR(single.trackGainDb.value_or(0), 4.0, 0.1);
    EXPECT_FALSE(single.albumGainDb);
    EXPECT_FALSE(single.albumPeak);
}

TEST(LoudnessScanner, ReportsEachFailedFileAndGoesOn) {
    TempDir dir;
    const std::string good = Sine(dir, "good.flac", -20);
    const std::string wav = Sine(dir, "plain.wav", -20);
    const std::string silent = Noise(dir, "silent.flac", "anullsrc=r=44100:cl=stereo:d=2");
    const std::string junk = dir.write("junk.mp3", B("this is no audio at all"));
    // Kept to show that the WAV, which has no tag for its format, is left byte for byte as it was.
    const Bytes wavBefore = ReadAll(wav);
    // The order is junk bytes, a WAV, a good FLAC, digital silence and a file that does not exist.
    // Each file gets its own outcome at its input index, and the scan goes on past each failure.
    const loudness::ScanReport report = Scan({junk, wav, good, silent, dir.path("missing.ogg")});
    ASSERT_EQ(report.files.size(), 5u);
    EXPECT_EQ(report.files[0].outcome, FileOutcome::MeasureFailed);
    EXPECT_FALSE(report.files[0].error.empty());
    EXPECT_EQ(report.files[1].outcome, FileOutcome::NoTagForFormat);
    EXPECT_TRUE(report.files[1].measured);
    EXPECT_EQ(ReadAll(wav), wavBefore);
    EXPECT_EQ(report.files[2].outcome, FileOutcome::Written);
    EXPECT_EQ(report.files[3].outcome, FileOutcome::Silent);
    EXPECT_EQ(report.files[4].outcome, FileOutcome::MeasureFailed);
    // Every file except the written FLAC counts as failed, the measured WAV and the silent file
    // included.
    EXPECT_EQ(report.Failed(), 4u);
    EXPECT_TRUE(lorvane::ReadReplayGain(good).trackGainDb);
    EXPECT_FALSE(lorvane::ReadReplayGain(silent).trackGainDb);

    // An empty list yields an empty report that is not marked cancelled.
    const loudness::ScanReport nothing = Scan({});
    EXPECT_TRUE(nothing.files.empty());
    EXPECT_FALSE(nothing.cancelled);
}

TEST(LoudnessScanner, CountsProgressAndACancelledScanWritesNothing) {
    TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(Sine(dir, "t" + std::to_string(i) + ".flac", -20 - i, 2, "A", 2));
    std::vector<Bytes> before;
    for (const std::string& path : paths)
        before.push_back(ReadAll(path));

    std::vector<std::size_t> seen;
    std::atomic<bool> cancel{false};
    loudness::ScanOptions options;
    options.threads = 2;
    const loudness::ScanReport report = loudness::LoudnessScanner(options).Run(
        paths,
        [&](std::size_t done, std::size_t total) {
            seen.push_back(done);
            EXPECT_EQ(total, paths.size());
            // Raises the flag from inside the callback once two files are done; the cancel lambda
            // then answers true.
            if (done == 2)
                cancel = true;
        },
        [&] { return cancel.load(); });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(seen.front(), 1u);
    // At most one callback per file.
    EXPECT_LT(seen.size(), paths.size() + 1);
    // Even files measured before the cancel are reported Cancelled, and no file's bytes change: a
    // cancelled scan writes nothing.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(report.files[i].outcome, FileOutcome::Cancelled);
        EXPECT_EQ(ReadAll(paths[i]), before[i]) << paths[i];
    }

    seen.clear();
    const loudness::ScanReport full = loudness::LoudnessScanner(options).Run(
        paths, [&](std::size_t done, std::size_t) { seen.push_back(done); }, [] { return false; });
    // Without a cancel, and still with two threads, done rises by one per file from 1 to 6.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(full.cancelled);
    EXPECT_EQ(full.Failed(), 0u);
}

} // namespace
