// Open-to-first-audio latency for a local file: EngineOpen, EnginePlay, until the position the
// listener hears moves. Beside it: FFmpeg alone opening the same file and decoding its first frame.
// Goal: at most 25 ms, with no underrun in the first second of playback.
#include "bench_support.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// Wall time in ms from opening the file to the first decoded frame of its best audio stream, or -1
// when the file cannot be opened or no frame decodes. The clock is read before anything is freed.
double FfmpegFirstFrameMs(const QString& file) {
    const double start = WallSeconds();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.toUtf8().constData(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(format, nullptr);
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool got = false;
    // Packets of other streams are dropped. A decoder that needs more than one packet before it
    // yields a frame keeps the loop reading until it does or the file ends.
    while (!got && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0)
            got = avcodec_receive_frame(codec, frame) >= 0;
        av_packet_unref(packet);
    }
    const double elapsed = (WallSeconds() - start) * 1000;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return got ? elapsed : -1;
}

// Sorts a copy; with the 15 samples taken here it returns the eighth smallest, at index 7.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    BenchEngine engine;
    if (!engine.Start())
        return 1;
    QTemporaryDir dir;
    for (const char* name : {"latency.mp3", "latency.flac"}) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        if (!MakeInput(QStringLiteral("sine=f=440:d=60"), file, {QStringLiteral("-ac"), QStringLiteral("2")}))
            return 1;
        std::vector<double> ours, theirs;
        int64_t underruns = 0;
        for (int run = 0; run < 15; ++run) {
            const double start = WallSeconds();
            if (!engine.unit->EngineOpen(file))
                return 1;
            engine.unit->EnginePlay();
            VornelChannel* channel = engine.unit->CurrentChannel();
            // Polls every 200 µs until the heard position leaves 0, giving up after 2 s, in which
            // case about 2000 ms is recorded.
            while (engine.unit->Core()->channel_position(channel) == 0 && WallSeconds() - start < 2)
                QThread::usleep(200);
            ours.push_back((WallSeconds() - start) * 1000);
            // Sleeps out the rest of the first second from the start, so the underrun count covers
            // one full second of playback.
            const double rest = 1.0 - (WallSeconds() - start);
            if (rest > 0)
                QThread::usleep(static_cast<unsigned long>(rest * 1e6));
            underruns += engine.unit->Core()->channel_underruns(channel);
            // FreeChannel ends the play before FFmpeg's own measurement, so the two never run at
            // once and they alternate through the 15 runs.
            engine.unit->EngineStop(TStopMode::FreeChannel);
            theirs.push_back(FfmpegFirstFrameMs(file));
        }
        const double a = Median(ours), b = Median(theirs);
        std::printf("open to first heard audio %-13s %.1f ms (median of 15, output latency included); "
                    "FFmpeg open + first frame %.1f ms; ratio %.1f (goal <= 25 ms)%s\n",
                    name, a, b, b > 0 ? a / b : 0.0, a <= 25 ? "" : "  MISSED");
        std::printf("underruns in the first second of playback %-13s %lld in 15 plays (baseline: 0, a start "
                    "without a gap); ratio %.2f a play (goal 0)%s\n",
                    name, static_cast<long long>(underruns), underruns / 15.0,
                    underruns == 0 ? "" : "  MISSED");
    }
    return 0;
}
