/*
 * Runs the loaded engine modules end to end. Each test builds its input in a temporary folder with
 * ffmpeg, sox or the byte builders, opens it through TEngineUnit or the core API, and checks the
 * decoded floats, figures, tags, signal handlers or playback clock. The modules are loaded once
 * and shared by the suite, while every test gets its own unit, folder and list of owned channels.
 * Decoded audio comes back as interleaved stereo float, so one frame is two floats and eight
 * bytes, and byte positions and lengths are checked as frames times eight.
 */
#include "engine/engine_test_support.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/eq_bands.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <utility>

using namespace enginetest;

namespace {

class EngineModules : public testing::Test {
protected:
    // Every unit made in SetUp borrows these modules, so they must outlive them all. The loader's
    // error text is printed when the load fails.
    static void SetUpTestSuite() {
        modules_ = new TEngineModules();
        QString error;
        ASSERT_TRUE(modules_->EngineLoad(EngineModulesFolder(), &error)) << error.toStdString();
    }
    static void TearDownTestSuite() {
        delete modules_;
        modules_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A fresh unit for each test keeps one test's open channel, CD device or output from
        // reaching the next.
        unit_ = std::make_unique<TEngineUnit>(*modules_);
        core_ = modules_->Core();
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A decode-only channel for path, released with the test.
    VornelChannel* Decode(const QString& path) {
        // A failed open gives a null handle. It is not added to owned_, but lastStream_ still
        // records it, so a test reads the flags of its last attempt.
        TEngineUnit::TStream stream = unit_->EngineCreateStream(path, VORNEL_CHANNEL_DECODE);
        if (stream.handle)
            owned_.emplace_back(stream.handle, core_->channel_free);
        lastStream_ = stream;
        return stream.handle;
    }
    // Reads until the channel returns zero or less, or until maxFrames frames are read, and
    // returns them as interleaved stereo floats.
    std::vector<float> ReadAll(VornelChannel* channel, int64_t maxFrames = INT64_MAX) {
        std::vector<float> all;
        std::vector<float> buffer(4096 * 2);
        int64_t total = 0;
        while (total < maxFrames) {
            const int64_t got =
                core_->channel_read(channel, buffer.data(), std::min<int64_t>(4096, maxFrames - total));
            if (got <= 0)
                break;
            // got counts frames, so it takes two floats from the buffer for each.
            all.insert(all.end(), buffer.begin(), buffer.begin() + got * 2);
            total += got;
        }
        return all;
    }

    static TEngineModules* modules_;
    QTemporaryDir dir_;
    std::unique_ptr<TEngineUnit> unit_;
    const VornelEngineCoreApi* core_ = nullptr;
    TEngineUnit::TStream lastStream_;
    // owned_ is declared last, so it is destroyed first: every channel goes through channel_free
    // before unit_ and dir_ are destroyed.
    std::vector<std::unique_ptr<VornelChannel, void (*)(VornelChannel*)>> owned_;
};

TEngineModules* EngineModules::modules_ = nullptr;

// One row for each sample format the decoders hand over (the stereo ones skip the resampler), and
// mono, which goes through it.
TEST_F(EngineModules, DecodeMatchesFfmpegSampleForSample) {
    // Three seconds of pink noise at 44100 Hz is the source for every row.
    const QString noise = QStringLiteral("anoisesrc=d=3:c=pink:r=44100:a=0.5");
    const struct {
        const char* name;
        QStringList args;
    } inputs[] = {
        {"s16.flac",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-sample_fmt"), QStringLiteral("s16")}},
        {"s32.flac",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-sample_fmt"), QStringLiteral("s32")}},
        {"s16.wav", {QStringLiteral("-ac"), QStringLiteral("2")}},
        {"flt.wav",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")}},
        {"s16p.m4a",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("alac"),
          QStringLiteral("-sample_fmt"), QStringLiteral("s16p")}},
        {"s32p.m4a",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("alac"),
          QStringLiteral("-sample_fmt"), QStringLiteral("s32p")}},
        {"fltp.mp3",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"mono.flac", {QStringLiteral("-ac"), QStringLiteral("1")}},
        // Neither an edit list nor iTunSMPB: nothing says where the padding starts, so every frame
        // plays.
        {"fltp.m4a",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("aac"),
          QStringLiteral("-use_editlist"), QStringLiteral("0")}},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const QString file = Path(QString::fromLatin1(input.name));
        ASSERT_TRUE(MakeWithFfmpeg(noise, file, input.args));
        VornelChannel* channel = Decode(file);
        ASSERT_NE(channel, nullptr);
        const std::vector<float> ours = ReadAll(channel);
        const std::vector<float> reference = FfmpegDecode(file);
        // Equal sizes mean the decoder keeps exactly the frames ffmpeg keeps, at the start and at
        // the end.
        ASSERT_EQ(ours.size(), reference.size());
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_NEAR(ours[i], reference[i], 1e-6) << "sample " << i;
    }
}

// Finds where a block read after a seek sits in the whole decode, searching ±100 ms around target.
int64_t LocateBlock(const std::vector<float>& whole, const std::vector<float>& block, int64_t target) {
    int64_t best = -1;
    double bestError = 1e300;
    const int64_t frames = int64_t(block.size() / 2);
    // 4410 frames is 100 ms at 44100 Hz. For a target of 44100 it tries offsets 39690 through
    // 48510.
    for (int64_t at = std::max<int64_t>(0, target - 4410); at <= target + 4410; ++at) {
        // Offsets only grow, so once the block would run past the end of the whole decode, no
        // later offset can fit.
        if ((at + frames) * 2 > int64_t(whole.size()))
            break;
        double error = 0;
        // Compares the left channel on every third frame, and stops summing once this offset is
        // already worse than the best.
        for (int64_t i = 0; i < frames && error < bestError; i += 3)
            error += std::fabs(whole[(at + i) * 2] - block[i * 2]);
        if (error < bestError) {
            bestError = error;
            best = at;
        }
    }
    // Stays -1 when no offset in the window fits inside the whole decode.
    return best;
}

TEST_F(EngineModules, SeekingLandsWithinTenMilliseconds) {
    // Twenty seconds of white noise is the source that each format below is encoded from.
    const QString wav = Path(QStringLiteral("noise.wav"));
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("anoisesrc=d=20:c=white:r=44100:a=0.5"), wav,
                               {QStringLiteral("-ac"), QStringLiteral("2")}));
    const struct {
        const char* name;
        QStringList args;
    } formats[] = {
        {"s.mp3", {QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"s.ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}},
        {"s.flac", {}},
        {"s.wma", {QStringLiteral("-c:a"), QStringLiteral("wmav2")}},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const QString file = Path(QString::fromLatin1(format.name));
        ASSERT_TRUE(enginetest::Run(QStringLiteral("ffmpeg"),
                                    QStringList{QStringLiteral("-v"), QStringLiteral("error"),
                                                QStringLiteral("-y"), QStringLiteral("-i"), wav} +
                                        format.args + QStringList{file}));
        // The reference is this encoded file's own full decode, so codec loss does not count
        // against the seek.
        const std::vector<float> whole = ReadAll(Decode(file));
        for (double seconds : {1.0, 7.25, 15.5}) {
            VornelChannel* channel = Decode(file);
            ASSERT_TRUE(core_->channel_set_position(channel, core_->seconds_to_bytes(channel, seconds)));
            const std::vector<float> block = ReadAll(channel, 2048);
            const int64_t target = int64_t(seconds * 44100);
            const int64_t found = LocateBlock(whole, block, target);
            // 441 frames is 10 ms at 44100 Hz.
            EXPECT_LE(std::llabs(found - target), 441) << "at " << seconds << " s landed on frame " << found;
            // Requires the position to be the requested frame plus the 2048 frames read, in bytes.
            // For 1.0 s that is (44100 + 2048) * 8 = 369184.
            EXPECT_EQ(core_->channel_position(channel), (target + 2048) * 8);
        }
    }
}

TEST_F(EngineModules, FiguresMatchFfprobe) {
    const struct {
        const char* name;
        QStringList args;
    } formats[] = {
        {"f.mp3", {QStringLiteral("-b:a"), QStringLiteral("128k")}},
        {"f.ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}},
        {"f.flac", {QStringLiteral("-ar"), QStringLiteral("48000")}},
        {"f.wav", {QStringLiteral("-ar"), QStringLiteral("22050")}},
        {"f.aiff", {}},
        {"f.wma", {QStringLiteral("-c:a"), QStringLiteral("wmav2")}},
        {"f.alac",
         {QStringLiteral("-c:a"), QStringLiteral("alac"), QStringLiteral("-f"), QStringLiteral("ipod")}},
        {"f.mp2", {QStringLiteral("-c:a"), QStringLiteral("mp2")}},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const QString file = Path(QString::fromLatin1(format.name));
        // A 12.6 s tone gives every format a length that is not a whole number of seconds.
        ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=f=440:d=12.6:r=44100"), file,
                                   QStringList{QStringLiteral("-ac"), QStringLiteral("2")} + format.args));
        const TBaseInfo info = unit_->EngineFileInfo(file);
        const double duration = Ffprobe(file, QStringLiteral("format=duration")).toDouble();
        // The 0.51 tolerance accepts 12.6 s reported as 12.6 or 13, but not as 12.
        EXPECT_NEAR(info.Time, duration, 0.51);
        EXPECT_EQ(info.SampleRate, Ffprobe(file, QStringLiteral("stream=sample_rate")).toInt());
        // ffprobe gives bits per second, so dividing by 1000 gives kbit/s.
        const double probedRate = Ffprobe(file, QStringLiteral("format=bit_rate")).toDouble() / 1000;
        // The allowance is 3 % with a floor of 2 kbit/s: for 128 kbit/s that is 3.84.
        EXPECT_NEAR(info.BitRate, probedRate, std::max(2.0, probedRate * 0.03));
        // The name is the file's base name without its extension.
        EXPECT_EQ(info.Name, QStringLiteral("f"));
    }
}

TEST_F(EngineModules, FileWhoseExtensionLiesOpensByContent) {
    // An MP3 stream under a .wma name.
    const QString file = Path(QStringLiteral("really-an-mp3.wma"));
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=f=440:d=2"), file,
                               {QStringLiteral("-f"), QStringLiteral("mp3")}));
    VornelChannel* channel = Decode(file);
    ASSERT_NE(channel, nullptr);
    // Checks the left channel over the first 44100 frames.
    EXPECT_GT(Rms(ReadAll(channel).data(), 44100), 0.05); // lavfi's sine has amplitude 1/8
}

TEST_F(EngineModules, DamagedInputFailsTheOpenOrPlaysWhatItCan) {
    const QString flac = Path(QStringLiteral("whole.flac"));
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=f=440:d=4"), flac));
    QFile whole(flac);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QByteArray garbage(50000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) ^ (i >> 3));
    QByteArray flipped = bytes;
    // Inverts every 997th byte from byte 2000 on, leaving the first 2000 bytes untouched.
    for (int i = 2000; i < flipped.size(); i += 997)
        flipped[i] = char(~flipped[i]);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("cut.flac")), bytes.left(bytes.size() / 2)));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("flipped.flac")), flipped));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("garbage.mp3")), garbage));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("empty.ogg")), QByteArray()));
    // Only the first 40 bytes of the good file.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("header-only.flac")), bytes.left(40)));

    for (const char* playable : {"cut.flac", "flipped.flac"}) {
        SCOPED_TRACE(playable);
        VornelChannel* channel = Decode(Path(QString::fromLatin1(playable)));
        ASSERT_NE(channel, nullptr);
        const std::vector<float> samples = ReadAll(channel);
        // More than 44100 floats is more than 22050 frames, half a second of the four-second tone.
        EXPECT_GT(samples.size(), size_t(44100));
    }
    // missing.mp3 is never written, so its open must fail too.
    for (const char* broken : {"garbage.mp3", "empty.ogg", "header-only.flac", "missing.mp3"}) {
        SCOPED_TRACE(broken);
        EXPECT_EQ(Decode(Path(QString::fromLatin1(broken))), nullptr);
    }
}

TEST_F(EngineModules, EqualizerGainIsMeasuredAtTheBandCentre) {
    // Checks the first, fifth and eighth bands. The trace shows the band counted from one.
    for (size_t band : {size_t(0), size_t(4), size_t(7)}) {
        SCOPED_TRACE(band + 1);
        const QString file = Path(QStringLiteral("tone%1.wav").arg(band));
        // The tone sits exactly on the band's centre frequency.
        ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=f=%1:d=2:r=44100").arg(kEqBands[band].center), file,
                                   {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
                                    QStringLiteral("pcm_f32le")}));
        // An unfiltered decode of the same file is the reference level.
        const std::vector<float> flat = ReadAll(Decode(file));
        VornelChannel* channel = Decode(file);
        const uint32_t fx = core_->fx_add_peq(channel);
        // Asks for a 9 dB cut at the band's own centre and bandwidth.
        const VornelPeqParams params{kEqBands[band].center, kEqBands[band].bandwidth, -9.f};
        ASSERT_TRUE(core_->fx_set_peq(channel, fx, &params));
        const std::vector<float> shaped = ReadAll(channel);
        ASSERT_EQ(flat.size(), shaped.size());
        // half is half the frame count, so both RMS values cover the second half. For 88200 frames
        // that is frames 44100 to 88199, after the filter has settled.
        const size_t half = flat.size() / 4;
        const double gain = Db(Rms(shaped.data() + half * 2, half) / Rms(flat.data() + half * 2, half));
        EXPECT_NEAR(gain, -9.0, 0.5);
    }
}

TEST_F(EngineModules, ChannelVolumeScalesTheDecodedSignal) {
    const QString file = Path(QStringLiteral("v.wav"));
    ASSERT_TRUE(
        MakeWithFfmpeg(QStringLiteral("sine=f=440:d=1"), file, {QStringLiteral("-ac"), QStringLiteral("2")}));
    const std::vector<float> full = ReadAll(Decode(file));
    VornelChannel* channel = Decode(file);
    core_->channel_set_volume(channel, 0.5f);
    const std::vector<float> half = ReadAll(channel);
    // A float offset of 22050 is frame 11025, so both RMS values measure 0.25 s to 0.5 s.
    EXPECT_NEAR(Rms(half.data() + 22050, 11025) / Rms(full.data() + 22050, 11025), 0.5, 0.01);
}

// A gain of +9 dB on a sine peaking at half scale: with the limiter the samples stay below full scale
// with their shape, where a clip would flatten half of every cycle; without it the gain is exact.
TEST_F(EngineModules, GainAppliesExactlyAndTheLimiterKeepsPeaksBelowFullScaleWithoutClipping) {
    const QString file = Path(QStringLiteral("g.wav"));
    ASSERT_TRUE(MakeWithFfmpeg(
        QStringLiteral("sine=f=441:d=1"), file,
        {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-af"), QStringLiteral("volume=15dB")}));
    const std::vector<float> full = ReadAll(Decode(file));
    // About 2.818 as a linear factor.
    const float boost = std::pow(10.f, 9.f / 20.f);

    VornelChannel* plain = Decode(file);
    // The third argument selects the limiter, as the test comment says: 0 here, 1 below.
    core_->channel_set_gain(plain, 0.5f, 0);
    const std::vector<float> quiet = ReadAll(plain);
    // Without the limiter, the gain must come out within 0.1 %.
    EXPECT_NEAR(Rms(quiet.data() + 22050, 11025) / Rms(full.data() + 22050, 11025), 0.5, 0.001);

    VornelChannel* limited = Decode(file);
    core_->channel_set_gain(limited, boost, 1);
    const std::vector<float> loud = ReadAll(limited);
    ASSERT_EQ(loud.size(), full.size());
    float peak = 0;
    for (float sample : loud)
        peak = std::max(peak, std::fabs(sample));
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(peak, 0.95f); // turned up to full scale, not merely down
    // Once the limiter has settled, each output sample is the input times one gain.
    const size_t settled = 4410 * 2;
    const double level = Rms(loud.data() + settled, 22050) / Rms(full.data() + settled, 22050);
    size_t nearPeak = 0;
    double worstShape = 0;
    for (size_t i = settled; i < loud.size(); ++i) {
        // Counts samples within 0.1 % of the peak. Clipping would leave many of them stuck there.
        nearPeak += std::fabs(loud[i]) >= peak * 0.999f;
        // Small input samples are skipped, so dividing near zero crossings cannot blow up the
        // ratio.
        if (std::fabs(full[i]) > 0.1f)
            worstShape = std::max(worstShape, std::fabs(loud[i] / full[i] / level - 1.0));
    }
    // Fewer than 5 % of samples may sit at the peak.
    EXPECT_LT(double(nearPeak) / double(loud.size() - settled), 0.05);
    EXPECT_LT(worstShape, 0.05);
}

TEST_F(EngineModules, MidiRendersThroughTheSoundFontWithItsLength) {
    const QString mid = Path(QStringLiteral("song.mid"));
    // Three notes at 0.5 s, then three at 1.0 s, give 4.5 s.
    ASSERT_TRUE(WriteFile(mid, MakeMidi(3)));
    const QString kar = Path(QStringLiteral("song.kar"));
    // The same bytes under a .kar name must open the same way.
    ASSERT_TRUE(WriteFile(kar, MakeMidi(3)));
    for (const QString& file : {mid, kar}) {
        VornelChannel* channel = Decode(file);
        ASSERT_NE(channel, nullptr);
        // 4.5 s is 198450 frames, so 1587600 bytes.
        EXPECT_EQ(core_->channel_length(channel), int64_t(4.5 * 44100) * 8);
        const std::vector<float> samples = ReadAll(channel);
        EXPECT_EQ(samples.size(), size_t(4.5 * 44100) * 2);
        EXPECT_GT(Rms(samples.data(), samples.size() / 2), 0.005);
    }
    // After a seek into the second half the notes still sound.
    VornelChannel* channel = Decode(mid);
    ASSERT_TRUE(core_->channel_set_position(channel, core_->seconds_to_bytes(channel, 2.0)));
    const std::vector<float> rest = ReadAll(channel);
    // A seek to 2.0 s of a 4.5 s song leaves 2.5 s to read.
    EXPECT_EQ(rest.size(), size_t(2.5 * 44100) * 2);
    EXPECT_GT(Rms(rest.data(), rest.size() / 2), 0.005);
}

TEST_F(EngineModules, TrackerModuleRendersAndIsMarkedAsModule) {
    const QString mod = Path(QStringLiteral("tune.mod"));
    ASSERT_TRUE(WriteFile(mod, MakeMod()));
    VornelChannel* channel = Decode(mod);
    ASSERT_NE(channel, nullptr);
    // The unit's stream reports the module flag, and the core's channel info below must agree.
    EXPECT_TRUE(lastStream_.mod);
    VornelChannelInfo info{};
    core_->channel_info(channel, &info);
    EXPECT_TRUE(info.flags & VORNEL_INFO_MOD);
    // The read is capped at two seconds of frames.
    const std::vector<float> samples = ReadAll(channel, 44100 * 2);
    ASSERT_GT(samples.size(), size_t(44100));
    EXPECT_GT(Rms(samples.data(), samples.size() / 2), 0.01);
}

TEST_F(EngineModules, CdTrackFilePlaysItsTrackFromADiscImage) {
    // Track 1 is 440 Hz for 2 s and track 2 is 2000 Hz for 3 s, so the cue starts track 2 at
    // 00:02:00.
    const QString cue = MakeDiscImage(dir_.path(), 440, 2, 2000, 3);
    ASSERT_FALSE(cue.isEmpty());
    // The unit takes its disc tracks from this cue file.
    unit_->SetCdDevice(cue);
    const QString cda = Path(QStringLiteral("Track02.cda"));
    ASSERT_TRUE(WriteFile(cda, MakeCda(2)));
    VornelChannel* channel = Decode(cda);
    ASSERT_NE(channel, nullptr);
    // Track 2 alone: 3 s, 132300 frames, 1058400 bytes.
    EXPECT_EQ(core_->channel_length(channel), int64_t(3 * 44100) * 8);
    const std::vector<float> samples = ReadAll(channel);
    ASSERT_EQ(samples.size(), size_t(3 * 44100) * 2);
    // A ±5 Hz window on the zero-crossing estimate tells track 2's 2000 Hz from track 1's 440 Hz.
    EXPECT_NEAR(ToneFrequency(samples.data(), samples.size() / 2), 2000, 5);

    ASSERT_TRUE(WriteFile(cda, MakeCda(9))); // no such track on the disc
    EXPECT_EQ(Decode(cda), nullptr);
}

TEST_F(EngineModules, TagsComeFromContainerMetadata) {
    const QString file = Path(QStringLiteral("tagged.mp3"));
    // A non-Latin artist checks that tag text keeps its characters.
    ASSERT_TRUE(MakeWithFfmpeg(
        QStringLiteral("sine=f=440:d=1"), file,
        {QStringLiteral("-metadata"), QStringLiteral("artist=Группа"), QStringLiteral("-metadata"),
         QStringLiteral("title=Song"), QStringLiteral("-metadata"), QStringLiteral("album=LP"),
         QStringLiteral("-metadata"), QStringLiteral("genre=Rock"), QStringLiteral("-metadata"),
         QStringLiteral("date=1999"), QStringLiteral("-metadata"), QStringLiteral("comment=hi")}));
    const TExtTag tag = unit_->EngineTagInfo(file);
    EXPECT_EQ(tag.artist, QStringLiteral("Группа"));
    EXPECT_EQ(tag.title, QStringLiteral("Song"));
    EXPECT_EQ(tag.album, QStringLiteral("LP"));
    EXPECT_EQ(tag.genre, QStringLiteral("Rock"));
    EXPECT_EQ(tag.year, QStringLiteral("1999"));
    EXPECT_EQ(tag.comment, QStringLiteral("hi"));
    EXPECT_EQ(tag.Time, 1);
    EXPECT_EQ(tag.SampleRate, 44100);
    VornelChannel* channel = Decode(file);
    // The displayed name joins artist and title as "artist- title".
    EXPECT_EQ(unit_->EngineFigures(channel, true, file).Name, QStringLiteral("Группа- Song"));
}

// The host ends itself on SIGTERM and SIGINT; opening the output must leave those signals to it.
TEST_F(EngineModules, OpeningTheOutputLeavesTheHostsSignalsAlone) {
    struct sigaction term {
    }, interrupt{};
    // Records the handlers in place before the output opens.
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &term), 0);
    ASSERT_EQ(sigaction(SIGINT, nullptr, &interrupt), 0);
    ASSERT_TRUE(unit_->EngineInit(1, 44100));
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    // Only the handler pointers are compared.
    EXPECT_EQ(after.sa_handler, term.sa_handler);
    ASSERT_EQ(sigaction(SIGINT, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, interrupt.sa_handler);
}

// The dummy output takes sound at the pace of a real device: never ahead of the clock, however slow
// the machine is to feed it.
TEST_F(EngineModules, PlayingChannelAdvancesInRealTimeOnTheDummyOutput) {
    ASSERT_TRUE(unit_->EngineInit(1, 44100));
    const QString file = Path(QStringLiteral("p.flac"));
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=f=440:d=3"), file));
    QElapsedTimer clock;
    ASSERT_TRUE(unit_->EngineOpen(file));
    unit_->EnginePlay();
    clock.start();
    VornelChannel* channel = unit_->CurrentChannel();
    // Converts the channel's byte position to seconds of sound played.
    auto heard = [&] { return core_->bytes_to_seconds(channel, core_->channel_position(channel)); };
    ASSERT_TRUE(WaitUntil([&] { return heard() > 0.6; }));
    // 0.25 s of slack over the wall clock.
    EXPECT_LT(heard(), clock.elapsed() / 1000.0 + 0.25) << "played faster than real time";

    unit_->EnginePause(true);
    // Sound already handed to the device may still count; once it is out, nothing moves.
    int64_t paused = core_->channel_position(channel);
    ASSERT_TRUE(WaitUntil([&] {
        QThread::msleep(100);
        const int64_t now = core_->channel_position(channel);
        // std::exchange stores the new reading and returns the old one, so the wait ends when 100
        // ms pass with no movement.
        return std::exchange(paused, now) == now;
    }));
    QThread::msleep(300);
    // 300 ms more must still show no movement at all.
    EXPECT_EQ(core_->channel_position(channel), paused);

    // Seeks to 2 s of the 3 s file, so the end comes about a second after resuming.
    unit_->EngineSeek(2);
    unit_->EnginePause(false);
    ASSERT_TRUE(WaitUntil([&] { return unit_->EngineAtEnd(); }));
    // The position at the end equals the file's 3 s length.
    EXPECT_EQ(unit_->EnginePosition(), 3);
}

} // namespace
