#pragma once

#include <QByteArray>

#include <cstddef>

// What the transfer reads from a response's head: its status and Content-Range.
struct ResponseHead {
    long status = 0;
    QByteArray contentRange;
};

// curl's header callback: target is a ResponseHead. Every response of a redirect chain starts with
// its status line; only the last one's headers count.
size_t CollectHeader(char* data, size_t size, size_t count, void* target);

// "bytes A-B/T" -> A (or -1); "bytes */T" -> complete length T in total.
qint64 RangeStart(const QByteArray& contentRange, qint64* total = nullptr);
