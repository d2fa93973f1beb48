/*
 * Serves a finished answer body through the C NetvoraStream table. NewMemoryStream moves the bytes
 * into a MemoryStream and fills the Read, Seek and Release slots, whose functions cast the table
 * pointer back to MemoryStream. Read and Seek share only the position, which may lie past the end.
 */
#include "netvora/memory_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace netvora {
namespace {

struct MemoryStream : NetvoraStream {
    std::string bytes;
    uint64_t position = 0;
};

MemoryStream* Self(NetvoraStream* stream) {
    return static_cast<MemoryStream*>(stream);
}

int32_t ReadBytes(NetvoraStream* stream, void* buffer, uint32_t count, uint32_t* bytesRead) {
    MemoryStream* self = Self(stream);
    // A position past the end, left there by Seek, gives zero available. Example: with 10 bytes,
    // position 8 and count 5, the read copies 2 and returns S_OK; the next read returns S_FALSE
    // with 0.
    uint64_t available = self->position < self->bytes.size() ? self->bytes.size() - self->position : 0;
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(available, count));
    if (n > 0 && buffer)
        std::memcpy(buffer, self->bytes.data() + self->position, n);
    else
        n = 0;
    self->position += n;
    if (bytesRead)
        *bytesRead = n;
    return n > 0 || count == 0 ? NETVORA_S_OK : NETVORA_S_FALSE;
}

int32_t SeekTo(NetvoraStream* stream, int64_t offset, int32_t origin, uint64_t* newPosition) {
    MemoryStream* self = Self(stream);
    int64_t base = 0;
    if (origin == NETVORA_SEEK_CUR)
        base = static_cast<int64_t>(self->position);
    else if (origin == NETVORA_SEEK_END)
        base = static_cast<int64_t>(self->bytes.size());
    else if (origin != NETVORA_SEEK_SET)
        return NETVORA_E_INVALIDARG;
    // Positions are far below the int64 range (answers are capped), so only the sign needs a check.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base))
        return NETVORA_E_INVALIDARG;
    // Example: with 100 bytes, SEEK_END with -30 lands at 70; SEEK_SET with -1 is refused and the
    // position kept.
    self->position = static_cast<uint64_t>(base + offset);
    if (newPosition)
        *newPosition = self->position;
    return NETVORA_S_OK;
}

void ReleaseStream(NetvoraStream* stream) {
    delete Self(stream);
}

} // namespace

NetvoraStream* NewMemoryStream(std::string bytes) {
    // With nothrow, an allocation failure gives null, which the exports' CallMethod reports as
    // NETVORA_CALL_ACCESS_ERROR.
    auto* stream = new (std::nothrow) MemoryStream;
    if (!stream)
        return nullptr;
    stream->Read = ReadBytes;
    stream->Seek = SeekTo;
    stream->Release = ReleaseStream;
    stream->bytes = std::move(bytes);
    return stream;
}

} // namespace netvora
