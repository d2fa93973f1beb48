// Track changes rendered for real: the controller, the open workers and the engine play a list into
// SDL's disk driver, and the file it writes is searched for where each half of one noise signal
// landed. Gapless means the second half starts on the frame after the first one's last.
#include "engine/engine_test_support.h"
#include "playback/engine_adapters.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "playback/playback_controller.h"
#include "playback/unit_fixture.h"
#include "support/playback_fakes.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr int kRate = 44100;
constexpr int64_t kHalf = 66150; // 1.5 s
constexpr int64_t kTemplate = 2048;
constexpr int64_t kSearch = 8000;

std::vector<float> ReadFloats(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = file.readAll();
    std::vector<float> samples(static_cast<size_t>(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}

// The frame of out within [from, to) where the left channel best matches source's frames from
// sourceAt on (normalised cross-correlation), and how well it matches there.
std::pair<int64_t, double> FindTemplate(const std::vector<float>& out, const std::vector<float>& source,
                                        int64_t sourceAt, int64_t from, int64_t to) {
    const int64_t outFrames = static_cast<int64_t>(out.size() / 2);
    from = std::max<int64_t>(from, 0);
    to = std::min(to, outFrames - kTemplate);
    double sourceEnergy = 0;
    for (int64_t i = 0; i < kTemplate; ++i)
        sourceEnergy += double(source[(sourceAt + i) * 2]) * source[(sourceAt + i) * 2];
    std::pair<int64_t, double> best{-1, 0.0};
    for (int64_t lag = from; lag < to; ++lag) {
        double dot = 0, energy = 0;
        for (int64_t i = 0; i < kTemplate; ++i) {
            const double o = out[(lag + i) * 2];
            dot += o * source[(sourceAt + i) * 2];
            energy += o * o;
        }
        const double score = energy > 0 ? dot / std::sqrt(energy * sourceEnergy) : 0;
        if (score > best.second)
            best = {lag, score};
    }
    return best;
}

int64_t FirstSound(const std::vector<float>& out) {
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs(out[i]) > 1e-3f)
            return static_cast<int64_t>(i / 2);
    return -1;
}

class GaplessRender : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        output_ = dir_.filePath(QStringLiteral("out.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output_));
        ASSERT_TRUE(SharedEngineModules().IsLoaded());
        source_ = dir_.filePath(QStringLiteral("source.wav"));
        ASSERT_TRUE(enginetest::MakeWithFfmpeg(QStringLiteral("anoisesrc=d=4:c=white:r=44100:a=0.3:seed=11"),
                                               source_, {QStringLiteral("-ac"), QStringLiteral("2")}));
        sourceFrames_ = enginetest::FfmpegDecode(source_);
        ASSERT_GE(sourceFrames_.size(), size_t(kHalf * 4));
    }
    void TearDown() override { qputenv("SDL_AUDIODRIVER", "dummy"); }

    // The first or second half of the source, encoded by ffmpeg with extra arguments; filters go
    // after the cut. Each half starts at time 0, as a file of its own does.
    QString Half(int which, const QString& extension, const QStringList& codec = {},
                 const QString& filters = {}) {
        const QString path = dir_.filePath(QStringLiteral("half%1.%2").arg(which).arg(extension));
        QStringList args{QStringLiteral("-v"),
                         QStringLiteral("error"),
                         QStringLiteral("-y"),
                         QStringLiteral("-i"),
                         source_,
                         QStringLiteral("-af"),
                         QStringLiteral("atrim=start_sample=%1:end_sample=%2,asetpts=PTS-STARTPTS")
                                 .arg(which * kHalf)
                                 .arg((which + 1) * kHalf) +
                             filters};
        args << codec << path;
        EXPECT_TRUE(enginetest::Run(QStringLiteral("ffmpeg"), args)) << path.toStdString();
        return path;
    }

    static TTrackData Plain(const QString& file, const QString& name) {
        TTrackData track;
        track.Name = name;
        track.filename = file;
        return track;
    }

    // Plays list from its first entry until done() holds (or a deadline), then stops; returns what
    // the output wrote.
    std::vector<float> Render(std::deque<TTrackData> tracks, const std::function<bool()>& done,
                              std::function<void(PlaybackController&)> setUp = {}) {
        {
            // The output closes with the unit: only then is the whole file written.
            RenderWith(std::move(tracks), done, std::move(setUp));
        }
        return ReadFloats(output_);
    }

    void RenderWith(std::deque<TTrackData> tracks, const std::function<bool()>& done,
                    std::function<void(PlaybackController&)> setUp) {
        TEngineUnit unit(SharedEngineModules());
        EXPECT_TRUE(unit.EngineInit(1, kRate));
        if (gain_)
            unit.SetReplayGain(*gain_);
        EngineUnitPlayback playback(unit);
        QObject interfaceObject;
        TOpenHooks hooks;
        hooks.interfaceObject = &interfaceObject;
        hooks.replayGain = [this](const TTrackData& track) {
            const auto found = gainValues_.find(track.filename);
            return found == gainValues_.end() ? lorvane::ReplayGainValues{} : found->second;
        };
        ThreadTrackOpener opener(
            unit, nullptr, [] { return TOpenOptions{}; }, hooks);
        FakeView view;
        FakeList list(0);
        list.tracks = std::move(tracks);
        PlaybackController controller(playback, opener, view);
        opener.SetCompletion([&controller](const OpenResult& result) { controller.OpenCompleted(result); });
        controller.SetFollowedList(&list);
        controller.SetPreparer(&opener);
        QObject::connect(&controller, &PlaybackController::TrackStarted, [this] { ++started_; });
        if (setUp)
            setUp(controller);
        list.played = 0;
        controller.Open2Play(list.Item(0), 0, false);
        view_ = &view;
        controller_ = &controller;
        const bool finished = WaitUntil(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            30000);
        EXPECT_TRUE(finished);

        underruns_ = unit.CurrentChannel() ? unit.Core()->channel_underruns(unit.CurrentChannel()) : 0;
        controller.DoStop();
        view_ = nullptr;
        controller_ = nullptr;
    }

    // Until the second track has been heard for a second.
    std::function<bool()> SecondTrackHeard(const QString& name) {
        return [this, name] { return view_ && view_->runString == name && controller_->Elapsed() >= 1; };
    }

    // Where the first half and the second half start in out, and the gap between them in frames.
    int64_t GapBetweenHalves(const std::vector<float>& out, int64_t secondAt = kHalf) {
        const int64_t sound = FirstSound(out);
        EXPECT_GE(sound, 0);

        const auto [first, firstScore] =
            FindTemplate(out, sourceFrames_, 0, sound - kSearch, sound + kSearch);
        EXPECT_GT(firstScore, 0.8);
        const int64_t expected = first + secondAt;
        const auto [second, secondScore] =
            FindTemplate(out, sourceFrames_, secondAt, expected - kSearch, expected + kSearch);
        EXPECT_GT(secondScore, 0.8);
        return second - expected;
    }

    QTemporaryDir dir_;
    QString output_;
    QString source_;
    std::vector<float> sourceFrames_;
    std::map<QString, lorvane::ReplayGainValues> gainValues_;
    std::optional<TReplayGainSettings> gain_;
    FakeView* view_ = nullptr;
    PlaybackController* controller_ = nullptr;
    int started_ = 0;
    int64_t underruns_ = 0;
};

// Encoder delay and padding: FFmpeg takes them off (LAME/Xing header, Ogg granule positions, Opus
// pre-skip, an MP4's delay; FLAC and WAV have none); the engine cuts an MP4's padding and hands over.
TEST_F(GaplessRender, TwoHalvesOfOneSignalJoinWithoutAGapInEveryFormat) {
    struct Case {
        const char* extension;
        QStringList codec;
    };
    const std::vector<Case> cases = {
        {"wav", {}},
        {"flac", {}},
        {"ogg",
         {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-q:a"), QStringLiteral("6")}},
        {"mp3",
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
          QStringLiteral("256k")}},
        {"opus",
         {QStringLiteral("-c:a"), QStringLiteral("libopus"), QStringLiteral("-b:a"), QStringLiteral("256k")}},
        // FFmpeg's own AAC encoder writes an edit list: delay as its media time, the real length as
        // its duration.
        {"m4a",
         {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("256k")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString first = Half(0, QString::fromLatin1(c.extension), c.codec);
        const QString second = Half(1, QString::fromLatin1(c.extension), c.codec);
        started_ = 0;
        const std::vector<float> out =
            Render({Plain(first, QStringLiteral("one")), Plain(second, QStringLiteral("two"))},
                   SecondTrackHeard(QStringLiteral("two")));
        EXPECT_EQ(GapBetweenHalves(out), 0);
        EXPECT_EQ(started_, 2);
        EXPECT_EQ(underruns_, 0);
    }
}

QByteArray Box(const char* type, const QByteArray& payload) {
    QByteArray box;
    enginetest::Be(&box, static_cast<uint32_t>(payload.size() + 8), 4);
    return box + QByteArray(type, 4) + payload;
}

// Appends a ----:com.apple.iTunes:iTunSMPB atom to moov/udta/meta/ilst in the form iTunes-style
// encoders write. FFmpeg's muxer puts moov after the media data, so no chunk offset moves.
bool AddITunSmpb(const QString& path, int64_t delay, int64_t padding, int64_t samples) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    std::vector<qsizetype> chain; // where each atom of the path starts
    qsizetype from = 0;
    qsizetype to = data.size();
    for (const char* type : {"moov", "udta", "meta", "ilst"}) {
        qsizetype found = -1;
        for (qsizetype at = from; at + 8 <= to;) {
            const auto size = static_cast<qsizetype>(qFromBigEndian<quint32>(data.constData() + at));
            if (size < 8 || at + size > to)
                return false;
            if (data.mid(at + 4, 4) == type) {
                found = at;
                to = at + size;
                break;
            }
            at += size;
        }
        if (found < 0 || (chain.empty() && data.indexOf("mdat") > found))
            return false;
        chain.push_back(found);
        from = found + 8 + (std::strcmp(type, "meta") == 0 ? 4 : 0); // meta has version and flags
    }
    const QByteArray text =
        QString::asprintf(" 00000000 %08llX %08llX %016llX 00000000 00000000 00000000",
                          static_cast<unsigned long long>(delay), static_cast<unsigned long long>(padding),
                          static_cast<unsigned long long>(samples))
            .toLatin1();
    const QByteArray none(4, '\0');
    QByteArray utf8Type;
    enginetest::Be(&utf8Type, 1, 4);
    const QByteArray atom =
        Box("----", Box("mean", none + "com.apple.iTunes") + Box("name", none + "iTunSMPB") +
                        Box("data", utf8Type + none + text));
    data.insert(to, atom);
    for (const qsizetype at : chain)
        qToBigEndian<quint32>(qFromBigEndian<quint32>(data.constData() + at) +
                                  static_cast<quint32>(atom.size()),
                              data.data() + at);
    return file.seek(0) && file.write(data) == data.size();
}

// iTunes-style files: no edit list, every AAC frame counted at its full 1024 samples, and the
// delay, the padding and the real length only in the iTunSMPB atom.
TEST_F(GaplessRender, AacWithOnlyITunesGaplessFiguresJoinsWithoutAGap) {
    constexpr int64_t kAacFrame = 1024;
    const int64_t padding = (kAacFrame - kHalf % kAacFrame) % kAacFrame;
    const QStringList codec{QStringLiteral("-c:a"), QStringLiteral("aac"),           QStringLiteral("-b:a"),
                            QStringLiteral("256k"), QStringLiteral("-use_editlist"), QStringLiteral("0")};
    const QString pad = QStringLiteral(",apad=pad_len=%1").arg(padding);
    const QString first = Half(0, QStringLiteral("m4a"), codec, pad);
    const QString second = Half(1, QStringLiteral("m4a"), codec, pad);
    for (const QString& half : {first, second}) {
        QFile written(half);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ASSERT_FALSE(written.readAll().contains("elst"));
        written.close();
        ASSERT_TRUE(AddITunSmpb(half, kAacFrame, padding, kHalf));
    }
    const std::vector<float> out =
        Render({Plain(first, QStringLiteral("one")), Plain(second, QStringLiteral("two"))},
               SecondTrackHeard(QStringLiteral("two")));
    EXPECT_EQ(GapBetweenHalves(out), 0);
}

// The second half at 48 kHz and mono: resampled and spread to stereo, its first frame still lands
// right after the first half's last (the resampler's delay is taken off, its tail flushed).
TEST_F(GaplessRender, ARateAndChannelChangeBetweenTracksStaysSeamless) {
    const QString first = Half(0, QStringLiteral("flac"));
    const QString second =
        Half(1, QStringLiteral("flac"),
             {QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-ac"), QStringLiteral("1")});
    const std::vector<float> out =
        Render({Plain(first, QStringLiteral("one")), Plain(second, QStringLiteral("two"))},
               SecondTrackHeard(QStringLiteral("two")));
    EXPECT_EQ(GapBetweenHalves(out), 0);
}

TEST_F(GaplessRender, TracksOfOneCueSheetFollowByDecodingOn) {
    const QString whole = dir_.filePath(QStringLiteral("whole.flac"));
    ASSERT_TRUE(enginetest::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                           QStringLiteral("-i"), source_, whole}));
    // CUE stamps are mm:ss:ff; the player keeps whole seconds, so the tracks split at 2 s.
    std::deque<TTrackData> tracks;
    for (int i = 0; i < 2; ++i) {
        TTrackData track = Plain(whole, QStringLiteral("cue%1").arg(i + 1));
        track.CUEFlag = true;
        track.OneFile = true;
        track.Index01 = i == 0 ? QStringLiteral("00:00:00") : QStringLiteral("00:02:00");
        track.time = i == 0 ? 2 : 0; // the last track: the rest of the file
        tracks.push_back(track);
    }
    const std::vector<float> out = Render(tracks, [this] {
        return view_ && view_->runString == QStringLiteral("cue2") && controller_->Elapsed() >= 1;
    });
    EXPECT_EQ(GapBetweenHalves(out, 2 * kRate), 0);
    EXPECT_EQ(started_, 2);
}

TEST_F(GaplessRender, RepeatOneLoopsASingleTrackWithoutAGap) {
    const QString only = Half(0, QStringLiteral("flac"));
    const std::vector<float> out = Render(
        {Plain(only, QStringLiteral("loop"))},
        [this] { return started_ >= 2 && controller_ && controller_->Elapsed() >= 1; },
        [](PlaybackController& controller) { controller.SetRepeatOne(true); });
    // The loop's second round starts with the track's first frame again.
    const int64_t sound = FirstSound(out);
    const auto [first, firstScore] = FindTemplate(out, sourceFrames_, 0, sound - kSearch, sound + kSearch);
    const auto [again, againScore] =
        FindTemplate(out, sourceFrames_, 0, first + kHalf - kSearch, first + kHalf + kSearch);
    EXPECT_GT(firstScore, 0.99);
    EXPECT_GT(againScore, 0.99);
    EXPECT_EQ(again - first, kHalf);
}

double Rms(const std::vector<float>& out, int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t i = from * 2; i < to * 2; ++i)
        sum += double(out[i]) * out[i];
    return std::sqrt(sum / double((to - from) * 2));
}

// The same noise twice in a row, first tagged at -6 dB track gain, then untagged.
TEST_F(GaplessRender, TrackGainTurnsATaggedFileDownByItsValue) {
    const QString tagged = Half(0, QStringLiteral("flac"));
    const QString untagged = dir_.filePath(QStringLiteral("untagged.flac"));
    ASSERT_TRUE(QFile::copy(tagged, untagged));
    lorvane::ReplayGainValues values;
    values.trackGainDb = -6.0;
    values.trackPeak = 0.5;
    gainValues_[tagged] = values;
    gain_ = TReplayGainSettings{TReplayGainSettings::Track, 0, 0, false};
    const std::vector<float> out =
        Render({Plain(tagged, QStringLiteral("tagged")), Plain(untagged, QStringLiteral("untagged"))},
               SecondTrackHeard(QStringLiteral("untagged")));
    const int64_t start =
        FindTemplate(out, sourceFrames_, 0, FirstSound(out) - kSearch, FirstSound(out) + kSearch).first;
    ASSERT_GE(start, 0);
    // The second track has been heard for half a second at least.
    ASSERT_GE(static_cast<int64_t>(out.size() / 2), start + kHalf + 17408);
    const double quiet = Rms(out, start + 1024, start + 17408);
    const double loud = Rms(out, start + kHalf + 1024, start + kHalf + 17408);
    EXPECT_NEAR(20 * std::log10(quiet / loud), -6.0, 0.05);
}

} // namespace
