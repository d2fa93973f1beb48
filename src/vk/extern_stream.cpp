/*
 * Adapts a NetvoraStream function table to a read-only QIODevice. seek moves the stream and
 * QIODevice's own position together, and each read is capped at 1 MiB.
 */
#include "vk/extern_stream.h"

#include <algorithm>
#include <limits>

TExternStream::TExternStream(NetvoraStream* stream) : FStream(stream) {
    open(QIODevice::ReadOnly);
}

TExternStream::~TExternStream() {
    close();
    if (FStream)
        FStream->Release(FStream);
}

qint64 TExternStream::size() const {
    if (!FStream)
        return 0;
    uint64_t here = 0;
    uint64_t end = 0;
    // The size is found by seeking to the end and then back to the saved position. A failed seek
    // reports size 0.
    if (FStream->Seek(FStream, 0, NETVORA_SEEK_CUR, &here) != NETVORA_S_OK ||
        FStream->Seek(FStream, 0, NETVORA_SEEK_END, &end) != NETVORA_S_OK)
        return 0;
    FStream->Seek(FStream, static_cast<int64_t>(here), NETVORA_SEEK_SET, nullptr);
    return static_cast<qint64>(std::min<uint64_t>(end, std::numeric_limits<qint64>::max()));
}

bool TExternStream::seek(qint64 pos) {
    if (!FStream || pos < 0 || FStream->Seek(FStream, pos, NETVORA_SEEK_SET, nullptr) != NETVORA_S_OK)
        return false;
    return QIODevice::seek(pos);
}

qint64 TExternStream::readData(char* data, qint64 maxSize) {
    if (!FStream || maxSize <= 0)
        return 0;
    // The cap of 1 << 20, which is 1,048,576 bytes, keeps the request within uint32_t. QIODevice
    // calls readData again for the rest.
    const uint32_t want = static_cast<uint32_t>(std::min<qint64>(maxSize, 1 << 20));
    uint32_t got = 0;
    if (FStream->Read(FStream, data, want, &got) != NETVORA_S_OK)
        return 0;
    // A count reported above the request is cut to what was asked.
    return std::min(got, want);
}
