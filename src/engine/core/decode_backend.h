/* The table between the core module and its decoding back-end (FFmpeg and the HTTP reader), which
 * the core maps at the first open. Both are built together; the header (the engine's ABI version and
 * the size) guards against a stray file of the same name. Only C types cross. */
#ifndef VORNEL_ENGINE_DECODE_BACKEND_H
#define VORNEL_ENGINE_DECODE_BACKEND_H

#include "engine/engine_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VornelDecodeApi {
    uint16_t abi_major;
    uint16_t abi_minor;
    uint32_t table_size; /* sizeof(VornelDecodeApi) of the back-end */

    /* A local file (is_url 0) or an http/https address. NULL when it does not open. *info_flags
     * gets VORNEL_INFO_MOD for a tracker module, and VORNEL_DECODE_PROBED. */
    void* (*open)(const char* path_or_url, int is_url, VornelAbortCheck abort, void* abort_user,
                  uint32_t* info_flags);
    /* read, seek, length_frames, info, file_bytes, tag and close of every source open makes. */
    const VornelSourceOps* ops;
    /* Audio bytes received so far (a stream), the file's size otherwise. */
    int64_t (*downloaded_bytes)(void* source);
    /* Ends a blocking read from another thread. */
    void (*abort)(void* source);
} VornelDecodeApi;

/* Set in *info_flags by open when FFmpeg's format probe ran, which sweeps over much of the library;
 * the core takes it off. */
#define VORNEL_DECODE_PROBED 0x80000000u

typedef const VornelDecodeApi* (*VornelDecodeEntryFn)(void);

#define VORNEL_DECODE_BACKEND_FILE "VornelDecode.so"
#define VORNEL_DECODE_ENTRY "VornelDecodeEntry"

#ifdef __cplusplus
}
#endif

#endif
