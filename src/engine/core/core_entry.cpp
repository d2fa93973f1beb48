// The core module's table: thin C wrappers over the engine context and its channels. Decoding lives
// in a back-end module that the first open maps (see DecodedSource).
#include "core/module_boundary.h"
#include "engine/core/channel.h"
#include "engine/core/decoded_source.h"
#include "engine/core/engine_context.h"
#include "engine/engine_abi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <strings.h>

namespace {

using vornel::Guarded;

// With no buffer or a zero size nothing is written and the full text length comes back, so a
// caller can measure first; otherwise at most size - 1 bytes are copied and a terminator always
// follows them. For example, "abcdef" into size 4 gives "abc" and returns 3.
size_t CopyText(const std::string& text, char* buf, size_t size) {
    if (!buf || size == 0)
        return text.size();
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return n;
}

// With std::nothrow a failed allocation answers nullptr instead of throwing; an exception from the
// constructor is turned into nullptr by the Guarded wrapper in the table.
VornelEngine* EngineCreate() {
    return new (std::nothrow) VornelEngine();
}

// The engine's destructor closes the output, joins the keeper thread and deletes any channels
// still attached.
void EngineDestroy(VornelEngine* engine) {
    delete engine;
}

// The device count comes back whatever the index, so a caller can ask for index 0 and loop over
// the count. An index out of range leaves buf untouched, a negative count from SDL counts as 0,
// and 0 also means SDL's audio could not start.
int DeviceName(VornelEngine* engine, int index, char* buf, size_t size) {
    if (!engine || !engine->EnsureSdl())
        return 0;
    const int count = std::max(SDL_GetNumAudioDevices(0), 0);
    if (index >= 0 && index < count) {
        const char* name = SDL_GetAudioDeviceName(index, 0);
        CopyText(name ? name : "", buf, size);
    }
    return count;
}

int Init(VornelEngine* engine, int device, uint32_t rate) {
    // Only the engine's fixed rate is accepted; any other rate fails before any device is touched.
    if (!engine || rate != VORNEL_ENGINE_RATE)
        return 0;
    return engine->Init(device) ? 1 : 0;
}

void FreeOutput(VornelEngine* engine) {
    if (engine)
        engine->FreeOutput();
}

// Fails until Init has succeeded and no FreeOutput has followed it, since the engine only starts
// with an open output.
int Start(VornelEngine* engine) {
    return engine && engine->Start() ? 1 : 0;
}

void SetBuffer(VornelEngine* engine, uint32_t ms) {
    // Clamped to 1..5000 ms, so 0 becomes 1 and 10000 becomes 5000. Only channels made afterwards
    // see it, because MakeChannel reads bufferMs when it builds the channel.
    if (engine)
        engine->bufferMs = std::clamp<uint32_t>(ms, 1, 5000);
}

void SetOutputVolume(VornelEngine* engine, float volume) {
    // A NaN or infinite volume is ignored and the previous value stays; the audio callback ramps
    // toward the stored target in steps of 1/1024 per frame.
    if (engine && std::isfinite(volume))
        engine->masterVolume = std::clamp(volume, 0.f, 1.f);
}

// engine must be non-null here, because its bufferMs is read; every caller checks this first.
VornelChannel* MakeChannel(VornelEngine* engine, std::unique_ptr<Source> source, uint32_t flags,
                           uint32_t infoFlags) {
    return new (std::nothrow) VornelChannel(engine, std::move(source), (flags & VORNEL_CHANNEL_DECODE) != 0,
                                            infoFlags, engine->bufferMs);
}

VornelChannel* CreateFile(VornelEngine* engine, const char* path, uint32_t flags, VornelAbortCheck abort,
                          void* abortUser) {
    if (!engine || !path || !*path)
        return nullptr;
    uint32_t info = 0;
    // Open clears the back-end's probe flag before info is filled, so only VORNEL_INFO_MOD can
    // reach the channel from it.
    auto source = DecodedSource::Open(path, false, abort, abortUser, &info);
    if (!source)
        return nullptr;
    return MakeChannel(engine, std::move(source), flags, info);
}

VornelChannel* CreateUrl(VornelEngine* engine, const char* url, uint32_t flags, VornelAbortCheck abort,
                         void* abortUser) {
    if (!engine || !url || (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0))
        return nullptr;
    auto source = DecodedSource::Open(url, true, abort, abortUser, nullptr);
    if (!source)
        return nullptr;
    return MakeChannel(engine, std::move(source), flags, VORNEL_INFO_URL);
}

VornelChannel* CreateFromSource(VornelEngine* engine, const VornelSourceOps* ops, void* source,
                                uint32_t flags, uint32_t infoFlags) {
    // When ops or source is null nothing is closed. Past this check a failure closes the source:
    // directly when the wrapper cannot be allocated (if close is given), and through the wrapper's
    // destruction after that.
    if (!ops || !source)
        return nullptr;
    std::unique_ptr<AddonSource> wrapped(new (std::nothrow) AddonSource(ops, source));
    if (!wrapped) {
        if (ops->close)
            ops->close(source);
        return nullptr;
    }
    // From here the wrapper closes the source on every path.
    if (!engine || !ops->read || !ops->seek || !ops->length_frames || !ops->info || !ops->file_bytes ||
        !ops->tag)
        return nullptr;
    return MakeChannel(engine, std::move(wrapped), flags, infoFlags);
}

// Deleting a channel detaches it from its engine, which also stops other channels from handing
// over to it.
void ChannelFree(VornelChannel* channel) {
    delete channel;
}

int ChannelPlay(VornelChannel* channel) {
    return channel && channel->Play() ? 1 : 0;
}
int ChannelPause(VornelChannel* channel) {
    return channel && channel->Pause() ? 1 : 0;
}
int ChannelStop(VornelChannel* channel) {
    return channel && channel->Stop() ? 1 : 0;
}
int ChannelIsPlaying(VornelChannel* channel) {
    return channel && channel->IsPlaying() ? 1 : 0;
}

// info is zeroed first, so a null channel yields all-zero fields. freq and channels describe the
// source's own format, not the engine's output.
void ChannelInfo(VornelChannel* channel, VornelChannelInfo* info) {
    if (!info)
        return;
    *info = VornelChannelInfo{};
    if (!channel)
        return;
    info->freq = channel->source->SourceRate();
    info->channels = channel->source->SourceChannels();
    info->flags = channel->infoFlags;
}

int64_t ChannelLength(VornelChannel* channel) {
    if (!channel)
        return -1;
    const int64_t frames = channel->LengthFrames();
    // Positions and lengths in bytes are engine frames times VORNEL_ENGINE_FRAME_BYTES; any
    // negative frame count is reported as -1.
    return frames < 0 ? -1 : frames * VORNEL_ENGINE_FRAME_BYTES;
}

int64_t ChannelPosition(VornelChannel* channel) {
    return channel ? channel->PositionFrames() * VORNEL_ENGINE_FRAME_BYTES : 0;
}

int ChannelSetPosition(VornelChannel* channel, int64_t bytes) {
    // Integer division truncates, so a byte offset inside a frame seeks to the start of that
    // frame.
    return channel && channel->SetPositionFrames(bytes / VORNEL_ENGINE_FRAME_BYTES) ? 1 : 0;
}

// The channel is ignored: every position is counted in engine frames at VORNEL_ENGINE_RATE,
// whatever the source's rate. A byte count of twice rate times frame bytes gives 2.0.
double BytesToSeconds(VornelChannel*, int64_t bytes) {
    return static_cast<double>(bytes) / (VORNEL_ENGINE_RATE * VORNEL_ENGINE_FRAME_BYTES);
}

int64_t SecondsToBytes(VornelChannel*, double seconds) {
    // NaN, infinity, zero and negative times all give 0. The time is rounded to the nearest whole
    // frame before scaling, so the result is always a multiple of the frame size.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return static_cast<int64_t>(std::llround(seconds * VORNEL_ENGINE_RATE)) * VORNEL_ENGINE_FRAME_BYTES;
}

int64_t ChannelFilePosition(VornelChannel* channel, int which) {
    if (!channel)
        return -1;
    // Only the end and download selectors are answered; any other value gives -1.
    if (which == VORNEL_FILEPOS_END)
        return channel->source->FileBytes();
    if (which == VORNEL_FILEPOS_DOWNLOAD)
        return channel->source->DownloadedBytes();
    return -1;
}

void ChannelSetVolume(VornelChannel* channel, float volume) {
    if (channel && std::isfinite(volume))
        channel->SetVolume(volume);
}

int64_t ChannelRead(VornelChannel* channel, float* out, int64_t frames) {
    // A null channel or buffer gives 0 frames; frames is passed to ReadDecoded as given.
    return channel && out ? channel->ReadDecoded(out, frames) : 0;
}

uint32_t FxAddPeq(VornelChannel* channel) {
    if (!channel)
        return 0;
    // Every equalizer call holds dspMutex, because the equalizer is applied to pulled frames while
    // the audio callback mixes.
    std::lock_guard lock(channel->dspMutex);
    return channel->eq.Add();
}

int FxSetPeq(VornelChannel* channel, uint32_t fx, const VornelPeqParams* params) {
    if (!channel || !params)
        return 0;
    std::lock_guard lock(channel->dspMutex);
    return channel->eq.Set(fx, *params) ? 1 : 0;
}

int FxGetPeq(VornelChannel* channel, uint32_t fx, VornelPeqParams* params) {
    if (!channel || !params)
        return 0;
    std::lock_guard lock(channel->dspMutex);
    return channel->eq.Get(fx, params) ? 1 : 0;
}

int FxRemove(VornelChannel* channel, uint32_t fx) {
    if (!channel)
        return 0;
    std::lock_guard lock(channel->dspMutex);
    return channel->eq.Remove(fx) ? 1 : 0;
}

size_t TagRead(VornelChannel* channel, const char* key, char* buf, size_t size) {
    // buf is cleared before any check, so a caller sees an empty string on every failure path. An
    // empty tag answers 0 even with a null buf, while a non-empty tag with a null buf answers its
    // full length through CopyText.
    if (buf && size)
        buf[0] = '\0';
    if (!channel || !key)
        return 0;
    const std::string text = channel->source->Tag(key);
    return text.empty() ? 0 : CopyText(text, buf, size);
}

void ChannelSetEndNotice(VornelChannel* channel, void (*notice)(void*), void* user) {
    // Decode-only channels ignore the notice: the audio callback skips them, so they never play
    // out.
    if (channel && !channel->decodeOnly)
        channel->SetEndNotice(notice, user);
}

int64_t ChannelUnderruns(VornelChannel* channel) {
    return channel ? channel->Underruns() : 0;
}

int ChannelSetNext(VornelChannel* channel, VornelChannel* next) {
    // A null channel fails; a null next is passed on to SetNext as it is.
    return channel && channel->SetNext(next) ? 1 : 0;
}

void ChannelSetGain(VornelChannel* channel, float gain, int limit) {
    // A non-finite gain is ignored; any non-zero limit turns the limiter on.
    if (channel && std::isfinite(gain))
        channel->SetGain(gain, limit != 0);
}

// Every entry answers its failure value instead of letting an exception reach the player.
const VornelEngineCoreApi kCoreApi = {
    .abi_major = VORNEL_ENGINE_ABI_MAJOR,
    .abi_minor = VORNEL_ENGINE_ABI_MINOR,
    .table_size = sizeof(VornelEngineCoreApi),
    .engine_create = Guarded<&EngineCreate, nullptr>,
    .engine_destroy = Guarded<&EngineDestroy>,
    .device_name = Guarded<&DeviceName>,
    .init = Guarded<&Init>,
    .free_output = Guarded<&FreeOutput>,
    .start = Guarded<&Start>,
    .set_buffer = Guarded<&SetBuffer>,
    .set_output_volume = Guarded<&SetOutputVolume>,
    .stream_create_file = Guarded<&CreateFile, nullptr>,
    .stream_create_url = Guarded<&CreateUrl, nullptr>,
    .stream_create_source = Guarded<&CreateFromSource, nullptr>,
    .channel_free = Guarded<&ChannelFree>,
    .channel_play = Guarded<&ChannelPlay>,
    .channel_pause = Guarded<&ChannelPause>,
    .channel_stop = Guarded<&ChannelStop>,
    .channel_is_playing = Guarded<&ChannelIsPlaying>,
    .channel_info = Guarded<&ChannelInfo>,
    .channel_length = Guarded<&ChannelLength, -1>,
    .channel_position = Guarded<&ChannelPosition>,
    .channel_set_position = Guarded<&ChannelSetPosition>,
    .bytes_to_seconds = Guarded<&BytesToSeconds>,
    .seconds_to_bytes = Guarded<&SecondsToBytes>,
    .channel_file_position = Guarded<&ChannelFilePosition, -1>,
    .channel_set_volume = Guarded<&ChannelSetVolume>,
    .channel_read = Guarded<&ChannelRead>,
    .fx_add_peq = Guarded<&FxAddPeq>,
    .fx_set_peq = Guarded<&FxSetPeq>,
    .fx_get_peq = Guarded<&FxGetPeq>,
    .fx_remove = Guarded<&FxRemove>,
    .tag_read = Guarded<&TagRead>,
    .channel_set_end_notice = Guarded<&ChannelSetEndNotice>,
    .channel_underruns = Guarded<&ChannelUnderruns>,
    .channel_set_next = Guarded<&ChannelSetNext>,
    .channel_set_gain = Guarded<&ChannelSetGain>,
};

} // namespace

// The table is a static constant, so the pointer stays valid while the module is mapped. Callers
// can compare abi_major, abi_minor and table_size before using any entry.
extern "C" __attribute__((visibility("default"))) const VornelEngineCoreApi* VornelEngineCoreEntry(void) {
    return &kCoreApi;
}
