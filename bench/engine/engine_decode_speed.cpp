// Decoding a 10-minute MP3 and FLAC as fast as possible through the engine (resampler, ten-band
// equalizer, volume), beside `ffmpeg -i X -f null -` on the same file. Goals: within 1.25x of
// ffmpeg's CPU time with the equalizer off, 1.1x with all ten bands moved off 0 dB.
#include "bench_support.h"
#include "playback/eq_bands.h"

#include <QTemporaryDir>

#include <vector>

namespace {

// Returns the process CPU seconds spent creating the decode stream, reading it to the end and
// freeing it, or -1 when the stream cannot be created; frames receives the count of frames read.
double EngineCpu(BenchEngine& engine, const QString& file, bool equalizer, long long* frames) {
    const VornelEngineCoreApi* core = engine.unit->Core();
    const double start = ProcessCpuSeconds();
    TEngineUnit::TStream stream = engine.unit->EngineCreateStream(file, VORNEL_CHANNEL_DECODE);
    if (!stream.handle)
        return -1;
    // With equalizer false the body never runs. Otherwise each band gets one added filter at the
    // band's centre and bandwidth, with -3 dB on even indices and +3 dB on odd ones, so index 0 is
    // cut and index 1 boosted.
    for (size_t band = 0; equalizer && band < kEqBands.size(); ++band) {
        const VornelPeqParams params{kEqBands[band].center, kEqBands[band].bandwidth, band % 2 ? 3.f : -3.f};
        core->fx_set_peq(stream.handle, core->fx_add_peq(stream.handle), &params);
    }
    // Room for 8192 frames of two channels, matching the 8192 passed to channel_read.
    std::vector<float> buffer(8192 * 2);
    *frames = 0;
    while (true) {
        const int64_t got = core->channel_read(stream.handle, buffer.data(), 8192);
        // A zero or negative count ends the read.
        if (got <= 0)
            break;
        *frames += got;
    }
    core->channel_free(stream.handle);
    return ProcessCpuSeconds() - start;
}

// RUSAGE_CHILDREN counts only children that have been waited for, and RunTool waits for ffmpeg to
// finish, so the difference is this one ffmpeg run's CPU, held to one thread.
double FfmpegCpu(const QString& file) {
    const double before = ChildrenCpuSeconds();
    if (!RunTool(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-threads"),
                  QStringLiteral("1"), QStringLiteral("-i"), file, QStringLiteral("-f"),
                  QStringLiteral("null"), QStringLiteral("-")}))
        return -1;
    return ChildrenCpuSeconds() - before;
}

} // namespace

int main() {
    BenchEngine engine;
    // Load without Start: a decode stream is read directly, so no output device is opened.
    if (!engine.Load())
        return 1;
    QTemporaryDir dir;
    const QString source = QStringLiteral("anoisesrc=d=600:c=pink:r=44100:a=0.3");
    const struct {
        const char* name;
        QStringList args;
    } inputs[] = {
        {"ten-minutes.mp3",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"ten-minutes.flac",
         {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-sample_fmt"), QStringLiteral("s16")}},
    };
    int status = 0;
    for (const auto& input : inputs) {
        const QString file = dir.filePath(QString::fromLatin1(input.name));
        if (!MakeInput(source, file, input.args)) {
            std::fprintf(stderr, "cannot make %s\n", input.name);
            return 1;
        }
        // Best of three each, so a busy neighbour on the machine skews neither side much.
        double ours = 1e9, withEq = 1e9, theirs = 1e9;
        long long frames = 0;
        // A failed run returns -1, which std::min keeps, so the check below rejects the whole
        // file. frames keeps the last call's count, from the equalizer run of the third round.
        for (int run = 0; run < 3; ++run) {
            ours = std::min(ours, EngineCpu(engine, file, false, &frames));
            withEq = std::min(withEq, EngineCpu(engine, file, true, &frames));
            theirs = std::min(theirs, FfmpegCpu(file));
        }
        if (ours < 0 || withEq < 0 || theirs <= 0)
            return 1;
        // An engine time of 1.2 s against ffmpeg's 1.0 s gives 1.20, inside the 1.25 goal. The
        // real-time factor divides frames by 44100, so 600 s of audio decoded in 2 s prints 300x.
        const double ratio = ours / theirs;
        const double eqRatio = withEq / theirs;
        std::printf(
            "decode %-17s engine %.3f s CPU (%lld frames, %.0fx real time), ffmpeg -f null %.3f s CPU, "
            "ratio %.2f (goal <= 1.25)%s\n",
            input.name, ours, frames, frames / 44100.0 / ours, theirs, ratio,
            ratio <= 1.25 ? "" : "  MISSED");
        std::printf(
            "decode %-17s with the ten-band equalizer on: engine %.3f s CPU, ffmpeg -f null %.3f s CPU, "
            "ratio %.2f (goal <= 1.10)%s\n",
            input.name, withEq, theirs, eqRatio, eqRatio <= 1.10 ? "" : "  MISSED");
    }
    // Missed goals are only printed; the exit status is 0 once both files are measured.
    return status;
}
