#include "loudness/track_meter.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace loudness {
namespace {

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ResamplerFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

std::string AvError(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

// The weight of a channel in the loudness sum (ITU-R BS.1770): the low-frequency channel does not
// count, the surround channels behind and beside the listener count 1.41 times, the others once.
int ChannelRole(AVChannel channel) {
    switch (channel) {
    case AV_CHAN_LOW_FREQUENCY:
    case AV_CHAN_LOW_FREQUENCY_2:
        return EBUR128_UNUSED;
    case AV_CHAN_BACK_LEFT:
    case AV_CHAN_BACK_RIGHT:
    case AV_CHAN_BACK_CENTER:
    case AV_CHAN_SIDE_LEFT:
    case AV_CHAN_SIDE_RIGHT:
    case AV_CHAN_TOP_BACK_LEFT:
    case AV_CHAN_TOP_BACK_RIGHT:
    case AV_CHAN_TOP_BACK_CENTER:
    case AV_CHAN_SURROUND_DIRECT_LEFT:
    case AV_CHAN_SURROUND_DIRECT_RIGHT:
        return EBUR128_LEFT_SURROUND;
    default:
        return EBUR128_CENTER;
    }
}

// The first non-empty value of the tag in the container's or the stream's metadata.
std::string Tag(const AVFormatContext* format, const AVStream* stream, const char* key) {
    for (const AVDictionary* dict : {format->metadata, stream->metadata}) {
        const AVDictionaryEntry* entry = av_dict_get(dict, key, nullptr, 0);
        if (entry && entry->value && entry->value[0])
            return entry->value;
    }
    return {};
}

// Turns decoded frames of any sample format into interleaved float for the meter. The layout and
// rate stay the file's own; the converter is made anew when a frame's format differs from the last.
class FloatConverter {
public:
    // Interleaved samples of the frame, or nullptr on failure.
    const float* Convert(const AVFrame& frame, int channels) {
        if (frame.format == AV_SAMPLE_FMT_FLT)
            return reinterpret_cast<const float*>(frame.extended_data[0]);
        if (!swr_ || frame.format != format_ || frame.sample_rate != rate_) {
            SwrContext* raw = nullptr;
            // FFmpeg 5.1 takes the layouts by non-const pointer but only reads them.
            auto* layout = const_cast<AVChannelLayout*>(&frame.ch_layout);
            if (swr_alloc_set_opts2(&raw, layout, AV_SAMPLE_FMT_FLT, frame.sample_rate, layout,
                                    static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                                    nullptr) < 0)
                return nullptr;
            swr_.reset(raw);
            if (swr_init(swr_.get()) < 0)
                return nullptr;
            format_ = frame.format;
            rate_ = frame.sample_rate;
        }
        buffer_.resize(static_cast<std::size_t>(frame.nb_samples) * static_cast<std::size_t>(channels));
        auto* out = reinterpret_cast<std::uint8_t*>(buffer_.data());
        const int done = swr_convert(swr_.get(), &out, frame.nb_samples,
                                     const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
        return done == frame.nb_samples ? buffer_.data() : nullptr;
    }

private:
    ResamplerPtr swr_;
    int format_ = -1;
    int rate_ = 0;
    std::vector<float> buffer_;
};

// The true peak as ffmpeg's ebur128 filter finds it: the signal resampled to 192 kHz by
// libswresample with its default filter, and the largest magnitude of any resulting sample. The
// same interpolation keeps the figures within a hundredth of a dB of that reference, where
// libebur128's own 4x oversampling differs by a few tenths on noisy material.
class TruePeakMeter {
public:
    static constexpr int kRate = 192000;

    bool Start(const AVChannelLayout& layout, int rate) {
        channels_ = layout.nb_channels;
        if (rate >= kRate)
            return true; // nothing to interpolate: the sample peak is the true peak
        SwrContext* raw = nullptr;
        auto* l = const_cast<AVChannelLayout*>(&layout);
        if (swr_alloc_set_opts2(&raw, l, AV_SAMPLE_FMT_DBL, kRate, l, AV_SAMPLE_FMT_FLT, rate, 0, nullptr) <
            0)
            return false;
        swr_.reset(raw);
        return swr_init(swr_.get()) >= 0;
    }

    // Interleaved samples of every channel; nullptr with 0 frames drains the resampler at the end.
    bool Add(const float* samples, int frames) {
        if (!swr_) {
            for (std::size_t i = 0;
                 i < static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_); ++i)
                peak_ = std::max(peak_, static_cast<double>(std::fabs(samples[i])));
            return true;
        }
        const int room = swr_get_out_samples(swr_.get(), frames);
        if (room < 0)
            return false;
        buffer_.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(channels_));
        auto* out = reinterpret_cast<std::uint8_t*>(buffer_.data());
        const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
        const int made = swr_convert(swr_.get(), &out, room, samples ? &in : nullptr, frames);
        if (made < 0)
            return false;
        for (std::size_t i = 0; i < static_cast<std::size_t>(made) * static_cast<std::size_t>(channels_); ++i)
            peak_ = std::max(peak_, std::fabs(buffer_[i]));
        return true;
    }

    double Peak() const { return peak_; }

private:
    ResamplerPtr swr_;
    int channels_ = 0;
    std::vector<double> buffer_;
    double peak_ = 0;
};

class Measurer {
public:
    Measurer(const std::string& path, const std::function<bool()>& cancelled)
        : path_(path), cancelled_(cancelled) {}

    TrackMeasurement Run() {
        if (!Open() || !Decode())
            return Fail();
        result_.ok = true;
        ebur128_loudness_global(result_.state.get(), &result_.integratedLufs);
        result_.truePeak = peak_.Peak();
        return std::move(result_);
    }

private:
    TrackMeasurement Fail() {
        TrackMeasurement failed;
        failed.error = error_;
        return failed;
    }

    bool Open() {
        AVFormatContext* raw = nullptr;
        if (int code = avformat_open_input(&raw, path_.c_str(), nullptr, nullptr); code < 0)
            return Error(AvError("cannot open", code));
        format_.reset(raw);
        if (int code = avformat_find_stream_info(format_.get(), nullptr); code < 0)
            return Error(AvError("cannot read the stream", code));
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder)
            return Error("no audio stream to decode");
        const AVStream* stream = format_->streams[stream_];
        codec_.reset(avcodec_alloc_context3(decoder));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0)
            return Error("cannot set up the decoder");
        // One decoding thread per file: the scan already keeps every core busy with a file each.
        codec_->thread_count = 1;
        if (int code = avcodec_open2(codec_.get(), decoder, nullptr); code < 0)
            return Error(AvError("cannot open the decoder", code));
        result_.album = Tag(format_.get(), stream, "album");
        return true;
    }

    bool StartMeter(const AVFrame& frame) {
        channels_ = frame.ch_layout.nb_channels;
        rate_ = frame.sample_rate;
        if (channels_ <= 0 || rate_ <= 0)
            return Error("the decoder gives no channels or rate");
        result_.state.reset(ebur128_init(static_cast<unsigned>(channels_), static_cast<unsigned long>(rate_),
                                         EBUR128_MODE_I));
        if (!result_.state || !peak_.Start(frame.ch_layout, rate_))
            return Error("the meter does not take " + std::to_string(channels_) + " channels at " +
                         std::to_string(rate_) + " Hz");
        if (frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
            for (int c = 0; c < channels_; ++c)
                ebur128_set_channel(result_.state.get(), static_cast<unsigned>(c),
                                    ChannelRole(av_channel_layout_channel_from_index(
                                        &frame.ch_layout, static_cast<unsigned>(c))));
        return true;
    }

    bool Take(const AVFrame& frame) {
        if (!result_.state && !StartMeter(frame))
            return false;
        // A stream that changes its layout or rate midway would be measured wrongly.
        if (frame.ch_layout.nb_channels != channels_ || frame.sample_rate != rate_)
            return Error("the stream changes its channels or rate");
        const float* samples = converter_.Convert(frame, channels_);
        if (!samples)
            return Error("cannot convert the decoded samples");
        if (ebur128_add_frames_float(result_.state.get(), samples,
                                     static_cast<std::size_t>(frame.nb_samples)) != EBUR128_SUCCESS ||
            !peak_.Add(samples, frame.nb_samples))
            return Error("the meter refused the samples");
        return true;
    }

    // Receives every frame the decoder has ready; false on a failure.
    bool Drain(AVFrame* frame) {
        for (;;) {
            const int code = avcodec_receive_frame(codec_.get(), frame);
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return true;
            if (code < 0)
                return Error(AvError("cannot decode", code));
            const bool ok = Take(*frame);
            av_frame_unref(frame);
            if (!ok)
                return false;
        }
    }

    bool Decode() {
        PacketPtr packet(av_packet_alloc());
        FramePtr frame(av_frame_alloc());
        if (!packet || !frame)
            return Error("out of memory");
        int code = 0;
        while ((code = av_read_frame(format_.get(), packet.get())) >= 0) {
            if (cancelled_()) {
                av_packet_unref(packet.get());
                return Error("cancelled");
            }
            bool ok = true;
            if (packet->stream_index == stream_) {
                // A damaged packet is skipped as a player would; the loudness of the rest stands.
                if (avcodec_send_packet(codec_.get(), packet.get()) >= 0)
                    ok = Drain(frame.get());
            }
            av_packet_unref(packet.get());
            if (!ok)
                return false;
        }
        // A read error after some audio ends the file as it ends playback.
        if (code != AVERROR_EOF && !result_.state)
            return Error(AvError("cannot read", code));
        avcodec_send_packet(codec_.get(), nullptr);
        if (!Drain(frame.get()))
            return false;
        if (!result_.state)
            return Error("no audio decoded");
        if (!peak_.Add(nullptr, 0))
            return Error("the peak meter failed");
        return true;
    }

    bool Error(std::string text) {
        error_ = std::move(text);
        return false;
    }

    const std::string& path_;
    const std::function<bool()>& cancelled_;
    FormatPtr format_;
    CodecPtr codec_;
    int stream_ = -1;
    int channels_ = 0;
    int rate_ = 0;
    FloatConverter converter_;
    TruePeakMeter peak_;
    TrackMeasurement result_;
    std::string error_;
};

} // namespace

void TrackMeasurement::StateDeleter::operator()(ebur128_state* state) const {
    ebur128_destroy(&state);
}

void QuietDecoderLog() {
    av_log_set_level(AV_LOG_QUIET);
}

TrackMeasurement MeasureTrack(const std::string& path, const std::function<bool()>& cancelled) {
    return Measurer(path, cancelled).Run();
}

} // namespace loudness
