/* The audio engine's module tables. Only C types cross this boundary.
 *
 * The core module exports VornelEngineCoreEntry(), each add-on VornelEngineAddonEntry(). Both return
 * a static table that starts with the ABI version and the table size. Members are only ever appended:
 * a host refuses another major version, a newer minor version, or a table smaller than its own.
 *
 * Sample format everywhere: 44100 Hz, two interleaved float channels, so one frame is 8 bytes and
 * every byte count below counts output bytes at that format. */
#ifndef VORNEL_ENGINE_ABI_H
#define VORNEL_ENGINE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VORNEL_ENGINE_ABI_MAJOR 1
#define VORNEL_ENGINE_ABI_MINOR 2

#define VORNEL_ENGINE_RATE 44100
#define VORNEL_ENGINE_CHANNELS 2
#define VORNEL_ENGINE_FRAME_BYTES 8

/* Channel creation flags. */
#define VORNEL_CHANNEL_DECODE 0x200000u /* decode-only: never played, read with channel_read */

/* channel_file_position selectors. */
#define VORNEL_FILEPOS_DOWNLOAD 1 /* bytes of the source received so far */
#define VORNEL_FILEPOS_END 2      /* total bytes of the source (0 when unknown) */

/* VornelChannelInfo.flags */
#define VORNEL_INFO_MOD 1u /* made by the tracker-module decoder */
#define VORNEL_INFO_URL 2u /* made from an internet address */

typedef struct VornelEngine VornelEngine;   /* one output device and its mixer */
typedef struct VornelChannel VornelChannel; /* one decoded source, played or decode-only */

typedef struct VornelChannelInfo {
    uint32_t freq;     /* sample rate of the source in Hz */
    uint32_t channels; /* channel count of the source */
    uint32_t flags;    /* VORNEL_INFO_* */
} VornelChannelInfo;

/* A peaking filter of the parametric equalizer. */
typedef struct VornelPeqParams {
    float center;    /* Hz; clamped below the output's Nyquist frequency */
    float bandwidth; /* semitones, > 0 */
    float gain;      /* dB, -15..+15 */
} VornelPeqParams;

/* Asked now and then by calls that may block on a file or the network; non-zero ends the call with a
 * failure. May be NULL. */
typedef int (*VornelAbortCheck)(void* user);

/* A decoder made by an add-on; the core turns it into a channel. Every call comes from one thread at
 * a time (the core serialises them), never from the audio callback. */
typedef struct VornelSourceOps {
    /* Writes up to frames frames of 44100 Hz stereo float. Returns the frames written, 0 at the end,
     * -1 on a read error (treated as the end). */
    int64_t (*read)(void* source, float* out, int64_t frames);
    /* Moves to frame (at 44100 Hz). Returns 0 on success, -1 when it cannot. */
    int (*seek)(void* source, int64_t frame);
    /* Length in frames at 44100 Hz, -1 when unknown. */
    int64_t (*length_frames)(void* source);
    /* Sample rate and channel count of the source as it is stored. */
    void (*info)(void* source, uint32_t* freq, uint32_t* channels);
    /* Total bytes of the source file, 0 when unknown. */
    int64_t (*file_bytes)(void* source);
    /* Copies the tag of key ("ARTI", "TITL", "ALBM", "GNRE", "YEAR", "CMNT") as UTF-8 into buf
     * (always NUL-terminated when size > 0). Returns the text length, 0 when the tag is missing. */
    size_t (*tag)(void* source, const char* key, char* buf, size_t size);
    /* Releases the source. */
    void (*close)(void* source);
} VornelSourceOps;

typedef struct VornelEngineCoreApi {
    uint16_t abi_major;
    uint16_t abi_minor;
    uint32_t table_size; /* sizeof(VornelEngineCoreApi) of the module */

    /* Makes an engine context with no output open. Any thread. NULL when out of memory. */
    VornelEngine* (*engine_create)(void);
    /* Frees the context, its output and every channel still alive. Nothing may use it afterwards. */
    void (*engine_destroy)(VornelEngine* engine);

    /* Output device names, engine order from 0. Returns the count; copies name index into buf
     * (NUL-terminated, UTF-8) when index < count. */
    int (*device_name)(VornelEngine* engine, int index, char* buf, size_t size);
    /* Opens the output: device -1 = the system default, else an index of device_name. rate must be
     * 44100. Closes an output open before. Returns 1 on success, 0 on failure (no output then). */
    int (*init)(VornelEngine* engine, int device, uint32_t rate);
    /* Closes the output; harmless when none is open. Channels stay alive but go silent. */
    void (*free_output)(VornelEngine* engine);
    /* Lets the output run (it starts paused). Returns 1 when an output is open. */
    int (*start)(VornelEngine* engine);
    /* Buffer length in milliseconds (clamped 1..5000) for channels created afterwards. */
    void (*set_buffer)(VornelEngine* engine, uint32_t ms);
    /* Master gain of the output, 0..1. */
    void (*set_output_volume)(VornelEngine* engine, float volume);

    /* A channel from a local file (FFmpeg). flags: 0 or VORNEL_CHANNEL_DECODE. NULL when no decoder
     * knows the file. May block on a slow disk; abort may end it early. */
    VornelChannel* (*stream_create_file)(VornelEngine* engine, const char* path, uint32_t flags,
                                         VornelAbortCheck abort, void* abort_user);
    /* A channel from an http:// or https:// address, read through the engine's own downloader.
     * Blocks until the header is decoded, the server fails, or abort answers non-zero. */
    VornelChannel* (*stream_create_url)(VornelEngine* engine, const char* url, uint32_t flags,
                                        VornelAbortCheck abort, void* abort_user);
    /* A channel over an add-on's source; takes ownership of source (closed on failure too). */
    VornelChannel* (*stream_create_source)(VornelEngine* engine, const VornelSourceOps* ops, void* source,
                                           uint32_t flags, uint32_t info_flags);
    /* Stops and releases the channel. The pointer is invalid afterwards. */
    void (*channel_free)(VornelChannel* channel);

    /* Playing channels only: play from the current position / pause / stop (keeps the position).
     * Return 1 on success, 0 for a decode-only channel. */
    int (*channel_play)(VornelChannel* channel);
    int (*channel_pause)(VornelChannel* channel);
    int (*channel_stop)(VornelChannel* channel);
    /* 1 while playing, 0 otherwise. */
    int (*channel_is_playing)(VornelChannel* channel);

    void (*channel_info)(VornelChannel* channel, VornelChannelInfo* info);
    /* Length in output bytes; -1 when unknown (a live stream). */
    int64_t (*channel_length)(VornelChannel* channel);
    /* The position the listener hears (output latency taken off), in output bytes. */
    int64_t (*channel_position)(VornelChannel* channel);
    /* Seeks to bytes (rounded down to a frame). For a stream, waits until that point has been
     * downloaded. Returns 1 on success, 0 when the source cannot seek there. */
    int (*channel_set_position)(VornelChannel* channel, int64_t bytes);
    double (*bytes_to_seconds)(VornelChannel* channel, int64_t bytes);
    int64_t (*seconds_to_bytes)(VornelChannel* channel, double seconds);
    /* VORNEL_FILEPOS_END or VORNEL_FILEPOS_DOWNLOAD; -1 for another selector. */
    int64_t (*channel_file_position)(VornelChannel* channel, int which);
    /* Channel gain 0..1, ramped so that a change does not click. */
    void (*channel_set_volume)(VornelChannel* channel, float volume);

    /* Decode-only channels: the next frames after the channel's equalizer and volume. Returns the
     * frames written, 0 at the end. Any thread, one at a time per channel. */
    int64_t (*channel_read)(VornelChannel* channel, float* out, int64_t frames);

    /* Adds a peaking filter (0 dB until set) and returns its handle (> 0), 0 when all 16 slots are
     * taken. Parameter changes while playing are smoothed. */
    uint32_t (*fx_add_peq)(VornelChannel* channel);
    /* Return 1 on success, 0 for an unknown handle. */
    int (*fx_set_peq)(VornelChannel* channel, uint32_t fx, const VornelPeqParams* params);
    int (*fx_get_peq)(VornelChannel* channel, uint32_t fx, VornelPeqParams* params);
    int (*fx_remove)(VornelChannel* channel, uint32_t fx);

    /* Tag by key as VornelSourceOps.tag; streams answer from their ICY data. */
    size_t (*tag_read)(VornelChannel* channel, const char* key, char* buf, size_t size);

    /* ABI 1.1 and later. */

    /* Playing channels only: notice(user) is called once, on an engine thread, when the channel has
     * been played out to its end (the heard position reached the length, or a read error ended it).
     * Never for a channel stopped, paused, freed or moved away from the end before that; seeking and
     * playing to the end again calls it again. NULL notice removes it. When channel_free returns, no
     * call is running or will come. The notice must not free the channel; it may call the other
     * channel functions. */
    void (*channel_set_end_notice)(VornelChannel* channel, void (*notice)(void* user), void* user);
    /* How many times the output found the channel's buffer empty while its source had more to
     * give: each one a gap the listener hears. 0 for a decode-only channel. */
    int64_t (*channel_underruns)(VornelChannel* channel);

    /* ABI 1.2 and later. */

    /* Queues next to follow channel without a gap: in the device callback that plays channel's last
     * frame, next's first frame follows it, and next plays from then on as after channel_play. next
     * must be a playing channel of the same engine, not playing yet (a channel decodes its first
     * frames as it is made, so it is ready at once). NULL unqueues. Returns 1 when queued (or
     * unqueued), 0 when refused, also once channel has handed over. Freeing next unqueues it. Once
     * handed over, channel stays at its end: plays and seeks are refused. Its end notice comes when
     * its last frame is heard, which is when next starts being heard. */
    int (*channel_set_next)(VornelChannel* channel, VornelChannel* next);
    /* A gain (linear, 0..16, 1 = none) applied before the equalizer, glided so that a change does not
     * click; a channel not heard yet takes it at once. limit non-zero adds a peak limiter after it that
     * keeps every sample below full scale by turning the level down smoothly (never clipping). */
    void (*channel_set_gain)(VornelChannel* channel, float gain, int limit);
} VornelEngineCoreApi;

typedef struct VornelEngineAddonApi {
    uint16_t abi_major;
    uint16_t abi_minor;
    uint32_t table_size; /* sizeof(VornelEngineAddonApi) of the module */

    /* Short name ("midi", "cd"), static text. */
    const char* (*name)(void);
    /* Opens path as a source of this add-on. options holds "key=value" lines (SoundFont=...,
     * CdDevice=...), may be NULL. NULL when the file is not of this add-on's kind or fails. Any
     * thread. */
    void* (*source_open)(const char* path, const char* options);
    /* The operations of every source this add-on makes. */
    const VornelSourceOps* (*source_ops)(void);
} VornelEngineAddonApi;

typedef const VornelEngineCoreApi* (*VornelEngineCoreEntryFn)(void);
typedef const VornelEngineAddonApi* (*VornelEngineAddonEntryFn)(void);

#define VORNEL_ENGINE_CORE_ENTRY "VornelEngineCoreEntry"
#define VORNEL_ENGINE_ADDON_ENTRY "VornelEngineAddonEntry"

#ifdef __cplusplus
}
#endif

#endif
