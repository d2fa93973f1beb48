// What every engine add-on module shares: reading its options text, the answer of a source that has
// no tags, and the versioned table its entry function returns.
#ifndef VORNEL_ENGINE_ADDON_ENTRY_H
#define VORNEL_ENGINE_ADDON_ENTRY_H

#include "base/ini_text.h"
#include "core/module_boundary.h"
#include "engine/engine_abi.h"

#include <string>
#include <string_view>

namespace vornel::engine {

// The value of key in options' "key=value" lines (see VornelEngineAddonApi.source_open), read as the
// player's settings are; empty when options is NULL or has no such line.
inline std::string AddonOption(const char* options, std::string_view key) {
    return options ? vornel::base::KeyValue(options, key).value_or(std::string()) : std::string();
}

// VornelSourceOps.tag for sources that carry no tags the player reads.
inline size_t NoSourceTags(void*, const char*, char* buf, size_t size) {
    if (buf && size)
        buf[0] = '\0';
    return 0;
}

// VornelSourceOps.close for a source made with new.
template <typename Source> void DeleteSource(void* source) {
    delete static_cast<Source*>(source);
}

// The module table of the add-on called Name whose sources Open makes and whose operations SourceOps
// gives (asked only for a source that opened). Every entry answers its failure value instead of
// letting an exception reach the core.
template <const char* Name, void* (*Open)(const char*, const char*), const VornelSourceOps* (*SourceOps)()>
struct AddonApi {
    static const char* AddonName() { return Name; }

    static constexpr VornelEngineAddonApi kApi = {
        .abi_major = VORNEL_ENGINE_ABI_MAJOR,
        .abi_minor = VORNEL_ENGINE_ABI_MINOR,
        .table_size = sizeof(VornelEngineAddonApi),
        .name = &AddonName,
        .source_open = Guarded<Open, nullptr>,
        .source_ops = Guarded<SourceOps, nullptr>,
    };
};

// The operations of Ops, each behind the catch-all with the failure value its contract names.
template <const VornelSourceOps* Ops> struct GuardedSourceOps {
    static int64_t Read(void* source, float* out, int64_t frames) noexcept {
        return GuardedCall<int64_t>(-1, [&] { return Ops->read(source, out, frames); });
    }
    static int Seek(void* source, int64_t frame) noexcept {
        return GuardedCall(-1, [&] { return Ops->seek(source, frame); });
    }
    static int64_t LengthFrames(void* source) noexcept {
        return GuardedCall<int64_t>(-1, [&] { return Ops->length_frames(source); });
    }
    static void Info(void* source, uint32_t* freq, uint32_t* channels) noexcept {
        GuardedCall([&] { Ops->info(source, freq, channels); });
    }
    static int64_t FileBytes(void* source) noexcept {
        return GuardedCall<int64_t>(0, [&] { return Ops->file_bytes(source); });
    }
    static size_t Tag(void* source, const char* key, char* buf, size_t size) noexcept {
        return GuardedCall<size_t>(0, [&] { return Ops->tag(source, key, buf, size); });
    }
    static void Close(void* source) noexcept {
        GuardedCall([&] { Ops->close(source); });
    }

    static constexpr VornelSourceOps kOps = {
        .read = &Read,
        .seek = &Seek,
        .length_frames = &LengthFrames,
        .info = &Info,
        .file_bytes = &FileBytes,
        .tag = &Tag,
        .close = &Close,
    };
};

// The same for an add-on whose sources all run one fixed table, Ops.
template <const char* Name, void* (*Open)(const char*, const char*), const VornelSourceOps* Ops>
struct AddonTable {
    static const VornelSourceOps* SourceOps() { return &GuardedSourceOps<Ops>::kOps; }
    static constexpr const VornelEngineAddonApi& kApi = AddonApi<Name, Open, &SourceOps>::kApi;
};

} // namespace vornel::engine

#endif
