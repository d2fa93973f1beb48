// The decoding back-end's table: FFmpeg sources (local files, and http/https through HttpReader)
// behind C calls.
#include "core/module_boundary.h"
#include "engine/core/decode_backend.h"
#include "engine/core/ffmpeg_source.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using vornel::Guarded;

// Every void* the ops receive was released by Open from an FfmpegSource, so the cast restores that
// same type.
FfmpegSource* AsSource(void* source) {
    return static_cast<FfmpegSource*>(source);
}

// Ownership passes to the caller through release, and Close must free the source. infoFlags may be
// null; a probed tracker module gives VORNEL_INFO_MOD | VORNEL_DECODE_PROBED.
void* Open(const char* pathOrUrl, int isUrl, VornelAbortCheck abort, void* abortUser, uint32_t* infoFlags) {
    if (!pathOrUrl)
        return nullptr;
    std::unique_ptr<FfmpegSource> source = FfmpegSource::Open(pathOrUrl, isUrl != 0, abort, abortUser);
    if (!source)
        return nullptr;
    if (infoFlags)
        *infoFlags =
            (source->IsModule() ? VORNEL_INFO_MOD : 0u) | (source->Probed() ? VORNEL_DECODE_PROBED : 0u);
    return source.release();
}

int64_t Read(void* source, float* out, int64_t frames) {
    return AsSource(source)->Read(out, frames);
}

int Seek(void* source, int64_t frame) {
    // The bool result becomes the C convention of 0 or -1, and Guarded also answers -1 when an
    // exception is thrown.
    return AsSource(source)->Seek(frame) ? 0 : -1;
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

// With a null buf or a zero size the full tag length comes back, which DecodedSource::Tag uses to
// size its buffer. Otherwise at most size - 1 bytes are copied and the count copied is returned.
size_t Tag(void* source, const char* key, char* buf, size_t size) {
    if (buf && size)
        buf[0] = '\0';
    if (!key)
        return 0;
    const std::string text = AsSource(source)->Tag(key);
    if (text.empty() || !buf || size == 0)
        return text.size();
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return n;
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

// Every entry answers its failure value instead of letting an exception reach the core.
const VornelSourceOps kOps = {
    .read = Guarded<&Read, -1>,
    .seek = Guarded<&Seek, -1>,
    .length_frames = Guarded<&LengthFrames, -1>,
    .info = Guarded<&Info>,
    .file_bytes = Guarded<&FileBytes>,
    .tag = Guarded<&Tag>,
    .close = Guarded<&Close>,
};

const VornelDecodeApi kApi = {
    .abi_major = VORNEL_ENGINE_ABI_MAJOR,
    .abi_minor = VORNEL_ENGINE_ABI_MINOR,
    .table_size = sizeof(VornelDecodeApi),
    .open = Guarded<&Open, nullptr>,
    .ops = &kOps,
    .downloaded_bytes = Guarded<&DownloadedBytes>,
    .abort = Guarded<&Abort>,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const VornelDecodeApi* VornelDecodeEntry(void) {
    // The player has no log: FFmpeg's warnings about damaged input would only clutter a terminal.
    av_log_set_level(AV_LOG_ERROR);
    return &kApi;
}
