#pragma once

#include "engine/core/http_reader.h"
#include "engine/core/source.h"

#include <memory>
#include <vector>

struct AVFormatContext;
struct AVInputFormat;
struct AVCodecContext;
struct AVIOContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

// Any format FFmpeg knows (tracker modules through its libopenmpt demuxer), resampled to 44100 Hz
// stereo float. Seeks are sample exact: after a container seek the decoder output is trimmed to the
// asked frame by its time stamps.
class FfmpegSource final : public Source {
public:
    // A local file, or an http/https address read through HttpReader. nullptr when it does not open.
    static std::unique_ptr<FfmpegSource> Open(const char* pathOrUrl, bool isUrl, VornelAbortCheck abort,
                                              void* abortUser);
    ~FfmpegSource() override;
    FfmpegSource(const FfmpegSource&) = delete;
    FfmpegSource& operator=(const FfmpegSource&) = delete;

    int64_t Read(float* out, int64_t frames) override;
    bool Seek(int64_t frame) override;
    int64_t LengthFrames() const override { return lengthFrames_; }
    uint32_t SourceRate() const override { return sourceRate_; }
    uint32_t SourceChannels() const override { return sourceChannels_; }
    int64_t FileBytes() const override;
    int64_t DownloadedBytes() const override;
    std::string Tag(const std::string& key) const override;
    void Abort() override;
    bool IsModule() const { return isModule_; }
    // FFmpeg's format probe ran: its demuxers' probes swept over much of the library.
    bool Probed() const { return probed_; }

private:
    FfmpegSource() = default;
    static int Interrupt(void* self);
    bool OpenInput(const char* pathOrUrl, bool isUrl);
    bool AllocateFormat();
    // format null: FFmpeg's probe picks the demuxer.
    bool OpenContainer(const char* path, const AVInputFormat* format);
    bool SetUpResampler();
    // MP4 and its kin: where the encoder's padding begins (see paddingFromPts_).
    void FindEncoderPadding();
    // False when all of frame is padding; else frame ends where the padding begins.
    bool CutPadding(AVFrame* frame) const;
    // Decodes the next packet's worth: into out when given, the frame fits in room frames and the
    // samples need no resampling (*direct then says how many went there), else into pending_.
    // False at the end.
    bool DecodeMore(float* out = nullptr, int64_t room = 0, int64_t* direct = nullptr);
    void Convert(const AVFrame* frame);
    // Stereo at the output rate: the frame's samples straight to interleaved float.
    void ConvertDirect(const AVFrame* frame, float* out) const;

    VornelAbortCheck abortCheck_ = nullptr;
    void* abortUser_ = nullptr;
    std::atomic<bool> aborted_{false};
    std::unique_ptr<HttpReader> http_;
    AVIOContext* avio_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr; // null when direct_
    bool direct_ = false;       // stereo at 44100 Hz in a format converted without the resampler
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    bool isModule_ = false;
    bool probed_ = true;
    bool preciseTimestamps_ = true;
    uint32_t sourceRate_ = 0;
    uint32_t sourceChannels_ = 0;
    int64_t lengthFrames_ = -1;
    int64_t fileBytes_ = 0;
    // In the stream's time base; none when the container does not say. FFmpeg takes an MP4's
    // encoder delay off (edit list or iTunSMPB) but decodes the padding at the end.
    int64_t paddingFromPts_ = INT64_MIN;

    std::vector<float> pending_; // converted frames not yet handed out
    size_t pendingAt_ = 0;       // in frames
    int64_t nextFrame_ = 0;      // output frame index of pending_[pendingAt_]
    int64_t skipTo_ = -1;        // after a seek: drop frames before this one
    bool needTimestamp_ = false; // after a seek: take nextFrame_ from the next decoded frame
    bool inputEnded_ = false;
    bool flushed_ = false;
};
