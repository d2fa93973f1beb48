// The decoding back-end's table: FFmpeg sources (local files, and http/https through HttpReader)
// behind C calls. Nothing thrown here may reach the core.
#include "engine/core/decode_backend.h"
#include "engine/core/ffmpeg_source.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <new>

namespace {

FfmpegSource* AsSource(void* source) {
    return static_cast<FfmpegSource*>(source);
}

void* Open(const char* pathOrUrl, int isUrl, VornelAbortCheck abort, void* abortUser, uint32_t* infoFlags) {
    if (!pathOrUrl)
        return nullptr;
    try {
        std::unique_ptr<FfmpegSource> source = FfmpegSource::Open(pathOrUrl, isUrl != 0, abort, abortUser);
        if (!source)
            return nullptr;
        if (infoFlags)
            *infoFlags = source->IsModule() ? VORNEL_INFO_MOD : 0u;
        return source.release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

int64_t Read(void* source, float* out, int64_t frames) {
    try {
        return AsSource(source)->Read(out, frames);
    } catch (const std::exception&) {
        return -1;
    }
}

int Seek(void* source, int64_t frame) {
    try {
        return AsSource(source)->Seek(frame) ? 0 : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

int64_t LengthFrames(void* source) {
    return AsSource(source)->LengthFrames();
}

void Info(void* source, uint32_t* freq, uint32_t* channels) {
    if (freq)
        *freq = AsSource(source)->SourceRate();
    if (channels)
        *channels = AsSource(source)->SourceChannels();
}

int64_t FileBytes(void* source) {
    return AsSource(source)->FileBytes();
}

size_t Tag(void* source, const char* key, char* buf, size_t size) {
    if (buf && size)
        buf[0] = '\0';
    if (!key)
        return 0;
    try {
        const std::string text = AsSource(source)->Tag(key);
        if (text.empty() || !buf || size == 0)
            return text.size();
        const size_t n = std::min(text.size(), size - 1);
        std::memcpy(buf, text.data(), n);
        buf[n] = '\0';
        return n;
    } catch (const std::exception&) {
        return 0;
    }
}

void Close(void* source) {
    delete AsSource(source);
}

int64_t DownloadedBytes(void* source) {
    return AsSource(source)->DownloadedBytes();
}

void Abort(void* source) {
    AsSource(source)->Abort();
}

const VornelSourceOps kOps = {
    .read = &Read,
    .seek = &Seek,
    .length_frames = &LengthFrames,
    .info = &Info,
    .file_bytes = &FileBytes,
    .tag = &Tag,
    .close = &Close,
};

const VornelDecodeApi kApi = {
    .table_size = sizeof(VornelDecodeApi),
    .open = &Open,
    .ops = &kOps,
    .downloaded_bytes = &DownloadedBytes,
    .abort = &Abort,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const VornelDecodeApi* VornelDecodeEntry(void) {
    // The player has no log: FFmpeg's warnings about damaged input would only clutter a terminal.
    av_log_set_level(AV_LOG_ERROR);
    return &kApi;
}
