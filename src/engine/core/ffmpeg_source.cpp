/*
 * Decodes a local file or an http/https stream through FFmpeg into interleaved stereo float at the
 * engine rate. Open builds the container context (by signature, by FFmpeg's probe, or over
 * HttpReader through a custom AVIO context), picks the best audio stream, opens its decoder and
 * chooses between the direct path and a resampler. Read hands out frames from pending_ and, when
 * that is empty, calls DecodeMore, which feeds packets to the decoder and converts each frame
 * either straight into the caller's buffer or into pending_ through Convert. Seek moves the
 * container, resets the decoder and resampler and sets skipTo_ so that Read drops frames before
 * the asked one. The caller's abort check is polled only during Open; after that only Abort stops
 * blocking reads.
 */
#include "engine/core/ffmpeg_source.h"

#include "engine/core/format_signature.h"
#include "engine/core/itunes_gapless.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
// Size of the AVIO buffer on the http path; once avio_alloc_context succeeds the context owns it,
// and the destructor frees it through avio_->buffer.
constexpr int kAvioBufferSize = 64 * 1024;
// The layout SetUpResampler compares the decoder's against, to tell plain left/right stereo from
// other two-channel layouts.
const AVChannelLayout kStereo = AV_CHANNEL_LAYOUT_STEREO;

// Planar to interleaved: left[i] goes to out[2i] and right[i] to out[2i+1], so out must hold 2 *
// count floats. Example: left {1, 2}, right {3, 4}, scale 1 gives {1, 3, 2, 4}.
template <typename Sample>
void Interleave(const Sample* left, const Sample* right, int count, float scale, float* out) {
    for (int i = 0; i < count; ++i) {
        out[i * 2] = static_cast<float>(left[i]) * scale;
        out[i * 2 + 1] = static_cast<float>(right[i]) * scale;
    }
}

// For packed input, already interleaved: count is in samples, so callers pass frames times two.
template <typename Sample> void Scale(const Sample* in, int count, float scale, float* out) {
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float>(in[i]) * scale;
}

// AVIO read callback: a negative reader result becomes EIO and zero bytes becomes AVERROR_EOF, so
// the end of the body reaches FFmpeg as an end rather than as an empty read.
int ReadHttp(void* opaque, uint8_t* buf, int size) {
    const int n = static_cast<HttpReader*>(opaque)->Read(buf, size);
    if (n < 0)
        return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : n;
}

// AVIO seek callback. AVSEEK_SIZE only asks for the total size, answered with ENOSYS when the
// reader does not know it; AVSEEK_FORCE is masked off before the switch. Example: SEEK_CUR with
// position 1000 and offset -200 targets 800, which is returned only if the reader accepts it.
int64_t SeekHttp(void* opaque, int64_t offset, int whence) {
    auto* http = static_cast<HttpReader*>(opaque);
    if (whence & AVSEEK_SIZE)
        return http->TotalBytes() > 0 ? http->TotalBytes() : AVERROR(ENOSYS);
    int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        target = http->Position() + offset;
        break;
    case SEEK_END:
        if (http->TotalBytes() <= 0)
            return AVERROR(ENOSYS);
        target = http->TotalBytes() + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    return http->SetPosition(target) ? target : AVERROR(EIO);
}

// The demuxer a local file's first bytes name, found without FFmpeg's probe; nullptr when they
// name none or the file does not read.
const AVInputFormat* FormatBySignature(const char* path) {
    // The fclose deleter closes the file on every return below.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return nullptr;
    std::array<uint8_t, 4096> head{};
    size_t got = std::fread(head.data(), 1, head.size(), file.get());
    // A leading ID3v2 tag would hide the format's own signature, so when one is found the head is
    // read again from just past it; got may be short for a small file and only those bytes are
    // checked.
    const uint64_t tag = Id3v2TagBytes({head.data(), got});
    if (tag > 0) {
        // At most 256 MiB (28 bits): always an offset.
        if (fseeko(file.get(), static_cast<off_t>(tag), SEEK_SET) != 0)
            return nullptr;
        got = std::fread(head.data(), 1, head.size(), file.get());
    }
    const char* name = DemuxerBySignature({head.data(), got});
    return name ? av_find_input_format(name) : nullptr;
}

// Maps the engine's four-letter tag keys to FFmpeg metadata names; any other key gives nullptr,
// and Tag then returns an empty string.
const char* MetadataKey(const std::string& key) {
    if (key == "ARTI")
        return "artist";
    if (key == "TITL")
        return "title";
    if (key == "ALBM")
        return "album";
    if (key == "GNRE")
        return "genre";
    if (key == "YEAR")
        return "date";
    if (key == "CMNT")
        return "comment";
    return nullptr;
}
} // namespace

// Polled by FFmpeg during blocking demuxer I/O. aborted_ latches: once set it stays set and the
// caller's check is not asked again. After Open clears abortCheck_, only Abort can set it.
int FfmpegSource::Interrupt(void* selfPtr) {
    auto* self = static_cast<FfmpegSource*>(selfPtr);
    if (!self->aborted_ && self->abortCheck_ && self->abortCheck_(self->abortUser_))
        self->aborted_ = true;
    return self->aborted_ ? 1 : 0;
}

// The reader is aborted as well, so a read waiting inside HttpReader returns too.
void FfmpegSource::Abort() {
    aborted_ = true;
    if (http_)
        http_->Abort();
}

std::unique_ptr<FfmpegSource> FfmpegSource::Open(const char* pathOrUrl, bool isUrl, VornelAbortCheck abort,
                                                 void* abortUser) {
    // The constructor is private, hence new rather than make_unique.
    std::unique_ptr<FfmpegSource> source(new FfmpegSource());
    source->abortCheck_ = abort;
    source->abortUser_ = abortUser;
    const bool opened = source->OpenInput(pathOrUrl, isUrl);
    // The check belongs to the caller's open and may be gone once it returns; later reads end
    // through Abort().
    source->abortCheck_ = nullptr;
    source->abortUser_ = nullptr;
    if (source->http_)
        source->http_->EndOpenCheck();
    if (!opened)
        return nullptr;
    return source;
}

// The interrupt callback is set before avformat_open_input runs, so opening and probing can
// already be cut short by the abort check.
bool FfmpegSource::AllocateFormat() {
    format_ = avformat_alloc_context();
    if (!format_)
        return false;
    format_->interrupt_callback.callback = &FfmpegSource::Interrupt;
    format_->interrupt_callback.opaque = this;
    return true;
}

// The context is allocated only when absent: on the http path it already carries pb. After a
// failed open format_ is null, so the probe retry in OpenInput starts from a fresh context with
// the callback set again.
bool FfmpegSource::OpenContainer(const char* path, const AVInputFormat* format) {
    if (!format_ && !AllocateFormat())
        return false;
    AVDictionary* options = nullptr;
    // Tracker modules render straight at the output rate.
    av_dict_set(&options, "sample_rate", "44100", 0);
    const int opened = avformat_open_input(&format_, path, format, &options);
    av_dict_free(&options);
    if (opened < 0) {
        format_ = nullptr; // freed by avformat_open_input on failure
        return false;
    }
    return true;
}

// On the http path the reader must have its headers before the AVIO context is made, since
// seekability comes from them; the container then opens with an empty path because all bytes come
// through pb.
bool FfmpegSource::OpenInput(const char* pathOrUrl, bool isUrl) {
    if (isUrl) {
        if (!AllocateFormat())
            return false;
        http_ = std::make_unique<HttpReader>(pathOrUrl, abortCheck_, abortUser_);
        if (!http_->WaitForHeaders())
            return false;
        auto* buffer = static_cast<uint8_t*>(av_malloc(kAvioBufferSize));
        if (!buffer)
            return false;
        avio_ = avio_alloc_context(buffer, kAvioBufferSize, 0, http_.get(), &ReadHttp, nullptr, &SeekHttp);
        if (!avio_) {
            av_free(buffer);
            return false;
        }
        // Without AVIO_SEEKABLE_NORMAL, FFmpeg treats the stream as forward-only.
        avio_->seekable = http_->Seekable() ? AVIO_SEEKABLE_NORMAL : 0;
        format_->pb = avio_;
        // AVFMT_FLAG_CUSTOM_IO keeps avformat_close_input from closing avio_, which the destructor
        // frees itself.
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (!OpenContainer("", nullptr))
            return false;
    } else {
        std::error_code error;
        const auto size = std::filesystem::file_size(pathOrUrl, error);
        // A size that cannot be read is not an error: FileBytes and DownloadedBytes then report 0.
        fileBytes_ = error ? 0 : static_cast<int64_t>(size);
        // The probe runs over every demuxer FFmpeg has: a file whose first bytes name its format is
        // spared it. Should that demuxer refuse the file after all, the probe decides.
        const AVInputFormat* known = FormatBySignature(pathOrUrl);
        // probed_ is true when no signature matched or the named demuxer refused the file; then
        // FFmpeg's probe gets the last word, and its failure fails the open.
        probed_ = !known || !OpenContainer(pathOrUrl, known);
        if (probed_ && !OpenContainer(pathOrUrl, nullptr))
            return false;
    }
    if (avformat_find_stream_info(format_, nullptr) < 0)
        return false;
    const AVCodec* decoder = nullptr;
    // Fails when the file has no audio stream or no decoder for it.
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder)
        return false;
    AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0)
        return false;
    codec_->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec_, decoder, nullptr) < 0)
        return false;
    // A zero rate or channel count would leave no rate to rescale by and nothing to resample from.
    if (codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0)
        return false;
    // Packets of every other stream (video, cover art and such) are then dropped by the demuxer;
    // DecodeMore also filters by stream index.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_)
            format_->streams[i]->discard = AVDISCARD_ALL;
    sourceRate_ = static_cast<uint32_t>(codec_->sample_rate);
    sourceChannels_ = static_cast<uint32_t>(codec_->ch_layout.nb_channels);
    isModule_ = std::strcmp(format_->iformat->name, "libopenmpt") == 0;
    // ASF packets carry one time stamp for several frames, so a seek by time stamps lands tens of
    // milliseconds off; such streams are decoded from their start up to the frame asked for.
    preciseTimestamps_ = std::strcmp(format_->iformat->name, "asf") != 0;

    // Stream duration first, else the container's in AV_TIME_BASE units (microseconds); with
    // neither, lengthFrames_ stays -1. Example: 10 s in a 1/1000 time base is 10000, which gives
    // 441000 frames at 44100 Hz.
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE) {
        lengthFrames_ = av_rescale_q(stream->duration, stream->time_base, AVRational{1, VORNEL_ENGINE_RATE});
    } else if (format_->duration > 0 && format_->duration != AV_NOPTS_VALUE) {
        lengthFrames_ = av_rescale(format_->duration, VORNEL_ENGINE_RATE, AV_TIME_BASE);
    }
    // May replace lengthFrames_ for MP4 files that end in encoder padding.
    FindEncoderPadding();
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    return packet_ && frame_ && SetUpResampler();
}

// Runs again after every seek, so any previous context is freed first; this also drops what the
// old resampler held. Everything not taking the direct path, say 48 kHz stereo or 44.1 kHz 5.1,
// goes through swr to stereo float at the engine rate.
bool FfmpegSource::SetUpResampler() {
    swr_free(&swr_);
    const AVSampleFormat format = codec_->sample_fmt;
    const bool stereo =
        codec_->ch_layout.nb_channels == 2 && (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
                                               av_channel_layout_compare(&codec_->ch_layout, &kStereo) == 0);
    // The common case (CD-rate stereo) skips the resampler: its conversions are plain scaling, done
    // here straight into the caller's buffer without the copy through pending_.
    direct_ = stereo && codec_->sample_rate == VORNEL_ENGINE_RATE &&
              (format == AV_SAMPLE_FMT_S16 || format == AV_SAMPLE_FMT_S16P || format == AV_SAMPLE_FMT_S32 ||
               format == AV_SAMPLE_FMT_S32P || format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_FLTP);
    if (direct_)
        return true;
    // An unspecified order becomes the default layout for that channel count, since swr needs a
    // known layout to mix down from.
    AVChannelLayout in = {};
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, codec_->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &codec_->ch_layout) < 0)
        return false;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    const int result = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, VORNEL_ENGINE_RATE, &in,
                                           codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    return result >= 0 && swr_init(swr_) >= 0;
}

// Only the MP4-family demuxer, whose name list begins with "mov,", is considered; it sets
// paddingFromPts_ and the trimmed lengthFrames_.
void FfmpegSource::FindEncoderPadding() {
    if (std::strncmp(format_->iformat->name, "mov,", 4) != 0)
        return;
    AVStream* stream = format_->streams[stream_];
    if (stream->start_time == AV_NOPTS_VALUE || stream->duration <= 0 || stream->duration == AV_NOPTS_VALUE ||
        codec_->sample_rate <= 0)
        return;
    // Only a file whose encoder delay FFmpeg takes off (its first frames lie before the stream's
    // start) says how long it really is; any other keeps every frame it has.
    const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
    if (!first || first->timestamp >= stream->start_time)
        return;
    // With an edit list the duration is its segment's: the real length, and the stream starts at 0.
    // A delay from the iTunSMPB atom instead starts the stream there, and the duration counts every
    // sample, padding included: the atom's length is the one to take then.
    int64_t length = stream->duration;
    // The atom's length is taken only when its delay equals start_time counted in samples, i.e.
    // when the delay FFmpeg removed came from the atom. Example: time base 1/44100, start_time
    // 2112, delay 2112, samples 441000, duration 443520: length becomes 441000 and padding begins
    // at pts 443112.
    const AVDictionaryEntry* smpb = av_dict_get(format_->metadata, "iTunSMPB", nullptr, 0);
    const std::optional<ITunesGapless> gapless =
        smpb && smpb->value ? ParseITunSmpb(smpb->value) : std::nullopt;
    if (gapless) {
        const AVRational samples{1, codec_->sample_rate};
        if (av_rescale_q(stream->start_time, stream->time_base, samples) == gapless->delay)
            length = std::min(length, av_rescale_q(gapless->samples, samples, stream->time_base));
    }
    paddingFromPts_ = stream->start_time + length;
    lengthFrames_ = av_rescale_q(length, stream->time_base, AVRational{1, VORNEL_ENGINE_RATE});
}

// Frames without a time stamp, and files without a known padding start, pass whole. left counts
// the frame's samples before the padding. Example: padding at 443112, a 1024-sample frame at pts
// 442368 in 1/44100 keeps 744 samples; the next frame, at 443392, gives a negative left and is
// dropped.
bool FfmpegSource::CutPadding(AVFrame* frame) const {
    const int64_t pts = frame->best_effort_timestamp;
    if (paddingFromPts_ == INT64_MIN || pts == AV_NOPTS_VALUE || frame->sample_rate <= 0)
        return true;
    const int64_t left = av_rescale_q(paddingFromPts_ - pts, format_->streams[stream_]->time_base,
                                      AVRational{1, frame->sample_rate});
    if (left <= 0)
        return false;
    if (left < frame->nb_samples)
        frame->nb_samples = static_cast<int>(left);
    return true;
}

// Abort runs first so a read blocked in the reader returns before its contexts are freed. The AVIO
// buffer is freed through avio_->buffer because FFmpeg may have replaced the one first handed in.
FfmpegSource::~FfmpegSource() {
    Abort();
    swr_free(&swr_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    if (avio_) {
        av_freep(&avio_->buffer);
        avio_context_free(&avio_);
    }
}

// out must hold 2 * nb_samples floats. A frame that is not two-channel, or in a format not listed,
// is written as silence of the same length so frame counts stay in step.
void FfmpegSource::ConvertDirect(const AVFrame* frame, float* out) const {
    const int n = frame->nb_samples;
    const auto plane = [frame](int i) { return frame->extended_data[i]; };
    // The resampler's own scales, so that both roads give the same floats.
    constexpr float k16 = 1.f / 32768.f;
    constexpr float k32 = 1.f / 2147483648.f;
    // A stream may change its format on the way; what the frame says counts.
    const int format = frame->ch_layout.nb_channels == 2 ? frame->format : AV_SAMPLE_FMT_NONE;
    switch (format) {
    case AV_SAMPLE_FMT_S16:
        Scale(reinterpret_cast<const int16_t*>(plane(0)), n * 2, k16, out);
        break;
    case AV_SAMPLE_FMT_S16P:
        Interleave(reinterpret_cast<const int16_t*>(plane(0)), reinterpret_cast<const int16_t*>(plane(1)), n,
                   k16, out);
        break;
    case AV_SAMPLE_FMT_S32:
        Scale(reinterpret_cast<const int32_t*>(plane(0)), n * 2, k32, out);
        break;
    case AV_SAMPLE_FMT_S32P:
        Interleave(reinterpret_cast<const int32_t*>(plane(0)), reinterpret_cast<const int32_t*>(plane(1)), n,
                   k32, out);
        break;
    case AV_SAMPLE_FMT_FLT:
        std::memcpy(out, plane(0), static_cast<size_t>(n) * 2 * sizeof(float));
        break;
    case AV_SAMPLE_FMT_FLTP:
        Interleave(reinterpret_cast<const float*>(plane(0)), reinterpret_cast<const float*>(plane(1)), n, 1.f,
                   out);
        break;
    default:
        std::memset(out, 0, static_cast<size_t>(n) * 2 * sizeof(float));
        break;
    }
}

// After a seek the first frame's time stamp, less the stream start, rescaled to engine frames,
// sets nextFrame_; without a time stamp the frame is taken to be at skipTo_, so nothing is
// dropped. Example: time base 1/1000, stamp 5000, start 0 gives 220500. A null frame drains what
// the resampler still holds.
void FfmpegSource::Convert(const AVFrame* frame) {
    if (needTimestamp_) {
        needTimestamp_ = false;
        const int64_t ts = frame ? frame->best_effort_timestamp : AV_NOPTS_VALUE;
        if (ts != AV_NOPTS_VALUE) {
            const AVStream* stream = format_->streams[stream_];
            const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            nextFrame_ = av_rescale_q(ts - start, stream->time_base, AVRational{1, VORNEL_ENGINE_RATE});
        } else {
            nextFrame_ = skipTo_;
        }
    }
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper bound on output frames for swr; on the direct path it is exact.
    const int capacity = direct_ ? inSamples : swr_get_out_samples(swr_, inSamples);
    if (capacity <= 0)
        return;
    // Compact in place: the vector keeps its capacity, so steady decoding allocates nothing.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_ * 2));
    pendingAt_ = 0;
    const size_t kept = pending_.size();
    if (direct_) {
        pending_.resize(kept + static_cast<size_t>(capacity) * 2);
        ConvertDirect(frame, pending_.data() + kept);
        return;
    }
    pending_.resize(kept + static_cast<size_t>(capacity) * 2);
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(pending_.data() + kept)};
    const int produced =
        swr_convert(swr_, outPlanes, capacity,
                    frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    // Trimmed to what swr actually produced; an error counts as none.
    pending_.resize(kept + static_cast<size_t>(std::max(produced, 0)) * 2);
}

// Frames still inside the decoder are received before more input is read, so after aborted_ or end
// of input the buffered frames are still delivered. At AVERROR_EOF the first call drains the
// resampler and returns true so Read can hand that tail out; the next returns false.
bool FfmpegSource::DecodeMore(float* out, int64_t room, int64_t* direct) {
    while (true) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0 && !CutPadding(frame_)) {
            av_frame_unref(frame_);
            continue;
        }
        if (received == 0) {
            // Right after a seek frames must go through pending_, where Read takes the time stamp
            // and drops frames before skipTo_; a frame larger than room also goes there and is
            // handed out over later Read calls.
            if (direct_ && out && !needTimestamp_ && skipTo_ < 0 && frame_->nb_samples <= room) {
                ConvertDirect(frame_, out);
                *direct = frame_->nb_samples;
            } else {
                Convert(frame_);
            }
            av_frame_unref(frame_);
            return true;
        }
        if (received == AVERROR_EOF) {
            if (flushed_)
                return false;
            flushed_ = true;
            if (!direct_)
                Convert(nullptr); // what the resampler still holds
            return true;
        }
        if (received != AVERROR(EAGAIN))
            return false;
        if (inputEnded_ || aborted_)
            return false;
        // A read error or end of file sends the null packet that puts the decoder into draining,
        // which later ends in AVERROR_EOF.
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            inputEnded_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            const int sent = avcodec_send_packet(codec_, packet_);
            // A damaged packet is skipped; the rest of the file still plays.
            (void)sent;
        }
        av_packet_unref(packet_);
    }
}

// Returns fewer than frames only when DecodeMore reports the end, an error or an abort. Example:
// after Seek(1000) the first frame gives nextFrame_ 900 and 1152 frames pending: 100 are dropped
// and the rest copied.
int64_t FfmpegSource::Read(float* out, int64_t frames) {
    int64_t written = 0;
    while (written < frames) {
        size_t available = pending_.size() / 2 - pendingAt_;
        if (available == 0) {
            int64_t direct = 0;
            if (!DecodeMore(out + written * 2, frames - written, &direct))
                break;
            // Frames decoded straight into out advance the position like copied ones.
            nextFrame_ += direct;
            written += direct;
            continue;
        }
        if (skipTo_ >= 0) {
            if (nextFrame_ < skipTo_) {
                const size_t drop = static_cast<size_t>(std::min<int64_t>(skipTo_ - nextFrame_, available));
                pendingAt_ += drop;
                nextFrame_ += static_cast<int64_t>(drop);
                continue;
            }
            skipTo_ = -1;
        }
        const size_t n = static_cast<size_t>(std::min<int64_t>(frames - written, available));
        std::memcpy(out + written * 2, pending_.data() + pendingAt_ * 2, n * 2 * sizeof(float));
        pendingAt_ += n;
        nextFrame_ += static_cast<int64_t>(n);
        written += static_cast<int64_t>(n);
    }
    return written;
}

// A frame past a known length is clamped to it. ASF seeks to the stream start and counts frames
// from 0, so skipTo_ then drops everything decoded before the asked frame. When av_seek_frame
// refuses, avformat_seek_file may land on any time stamp.
bool FfmpegSource::Seek(int64_t frame) {
    if (frame < 0)
        return false;
    if (lengthFrames_ >= 0 && frame > lengthFrames_)
        frame = lengthFrames_;
    const AVStream* stream = format_->streams[stream_];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const int64_t ts = preciseTimestamps_
                           ? av_rescale_q(frame, AVRational{1, VORNEL_ENGINE_RATE}, stream->time_base) + start
                           : start;
    if (av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_, stream_, INT64_MIN, ts, INT64_MAX, 0) < 0)
        return false;
    // The decoder and resampler hold samples from before the seek; without flushing them those
    // would play at the new position.
    avcodec_flush_buffers(codec_);
    if (!SetUpResampler())
        return false;
    pending_.clear();
    pendingAt_ = 0;
    inputEnded_ = false;
    flushed_ = false;
    skipTo_ = frame;
    needTimestamp_ = preciseTimestamps_;
    nextFrame_ = 0;
    // Decode up to the first frame now: for a stream this waits until the bytes there have been
    // downloaded, which is what the player's hold-until-downloaded logic expects of a seek.
    DecodeMore();
    // False when the decode above was cut short by Abort.
    return !aborted_;
}

// For a stream, whatever the reader reports; for a file, its size or 0, and a local file counts as
// fully downloaded.
int64_t FfmpegSource::FileBytes() const {
    if (http_)
        return http_->TotalBytes();
    return fileBytes_;
}

int64_t FfmpegSource::DownloadedBytes() const {
    if (http_)
        return http_->DownloadedBytes();
    return fileBytes_;
}

// For a stream, the ICY title splits at the first " - " into artist and title. Example: "A - B -
// C" gives artist "A" and title "B - C"; a title without the separator is all title and gives no
// artist. Anything not answered there comes from container, then stream metadata; YEAR also tries
// "year"; empty when nothing is found.
std::string FfmpegSource::Tag(const std::string& key) const {
    if (http_) {
        const std::string title = http_->IcyTitle();
        const size_t dash = title.find(" - ");
        if (key == "TITL" && !title.empty())
            return dash == std::string::npos ? title : title.substr(dash + 3);
        if (key == "ARTI" && dash != std::string::npos)
            return title.substr(0, dash);
        if (key == "GNRE" && !http_->IcyGenre().empty())
            return http_->IcyGenre();
        if (key == "ALBM" && !http_->IcyName().empty())
            return http_->IcyName();
    }
    const char* name = MetadataKey(key);
    if (!name)
        return {};
    const AVDictionaryEntry* entry = av_dict_get(format_->metadata, name, nullptr, 0);
    if (!entry)
        entry = av_dict_get(format_->streams[stream_]->metadata, name, nullptr, 0);
    if (!entry && key == "YEAR") {
        entry = av_dict_get(format_->metadata, "year", nullptr, 0);
        if (!entry)
            entry = av_dict_get(format_->streams[stream_]->metadata, "year", nullptr, 0);
    }
    return entry && entry->value ? std::string(entry->value) : std::string();
}
