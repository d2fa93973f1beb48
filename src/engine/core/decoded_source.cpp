/*
 * Maps the decoding back-end at the first open and wraps each of its sources as a Source whose
 * every call goes through the back-end's C ops table. DecodeBackend resolves the entry point once
 * and checks the table's header and ops; a missing or unusable table is remembered as null, so
 * every later open fails as an undecodable file would. Open tells the module when FFmpeg's format
 * probe may have run and strips the internal probe flag before callers see the info flags.
 */
#include "engine/core/decoded_source.h"

#include "engine/backend/backend_module.h"
#include "engine/table_check.h"

#include <cstddef>

namespace {

vornel::engine::BackendModule& DecodeModule() {
    static vornel::engine::BackendModule module(VORNEL_DECODE_BACKEND_FILE, VORNEL_DECODE_ENTRY);
    return module;
}

const VornelDecodeApi* DecodeBackend() {
    // A function-local static is initialised once even with concurrent first calls, so the result,
    // a failure included, holds for the life of the process.
    static const VornelDecodeApi* const api = []() -> const VornelDecodeApi* {
        auto entry = reinterpret_cast<VornelDecodeEntryFn>(DecodeModule().Entry());
        const VornelDecodeApi* table = entry ? entry() : nullptr;
        using namespace vornel::engine;
        if (!CheckTable(table, offsetof(VornelDecodeApi, open)).Usable() || !SourceOpsComplete(table->ops))
            return nullptr;
        return table;
    }();
    return api;
}

} // namespace

std::unique_ptr<Source> DecodedSource::Open(const char* pathOrUrl, bool isUrl, VornelAbortCheck abort,
                                            void* abortUser, uint32_t* infoFlags) {
    const VornelDecodeApi* api = DecodeBackend();
    if (!api)
        return nullptr;
    uint32_t flags = 0;
    void* source = api->open(pathOrUrl, isUrl ? 1 : 0, abort, abortUser, &flags);
    // The format probes ran over most of FFmpeg; a failed open may have run them too.
    if (!source || (flags & VORNEL_DECODE_PROBED))
        DecodeModule().NoteUse();
    // Cleared here so VORNEL_DECODE_PROBED never reaches the info flags a caller receives.
    flags &= ~VORNEL_DECODE_PROBED;
    if (!source)
        return nullptr;
    std::unique_ptr<Source> wrapped(new (std::nothrow) DecodedSource(api, source));
    // No wrapper owns the raw source when allocation fails, so it is closed directly.
    if (!wrapped) {
        api->ops->close(source);
        return nullptr;
    }
    if (infoFlags)
        *infoFlags = flags;
    return wrapped;
}

int64_t DecodedSource::Read(float* out, int64_t frames) {
    const int64_t n = api_->ops->read(source_, out, frames);
    // A negative count, whether a back-end error or Guarded's -1 after an exception, is reported
    // as 0 frames read.
    return n < 0 ? 0 : n;
}

uint32_t DecodedSource::SourceRate() const {
    uint32_t freq = 0, channels = 0;
    api_->ops->info(source_, &freq, &channels);
    return freq;
}

uint32_t DecodedSource::SourceChannels() const {
    uint32_t freq = 0, channels = 0;
    api_->ops->info(source_, &freq, &channels);
    return channels;
}

std::string DecodedSource::Tag(const std::string& key) const {
    // The first call only measures, so that a long stream title is not cut.
    const size_t length = api_->ops->tag(source_, key.c_str(), nullptr, 0);
    if (length == 0)
        return {};
    std::string text(length + 1, '\0');
    // For a 40-byte title the first call answers 40, the buffer gets 41 bytes, and the second call
    // copies 40. The resize then drops the terminator and keeps only what was actually copied, so
    // a tag that shrank between the calls is not padded.
    text.resize(api_->ops->tag(source_, key.c_str(), text.data(), text.size()));
    return text;
}
