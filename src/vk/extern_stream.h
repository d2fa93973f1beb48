#pragma once

#include "netvora/netvora_api.h"

#include <QIODevice>

// A read-only QIODevice over the answer stream of Netvora's CallMethod. Owns the stream and
// releases it when destroyed. A read whose status is not success counts as zero bytes.
class TExternStream : public QIODevice {
public:
    // Opens itself for reading; a null stream reads as empty.
    explicit TExternStream(NetvoraStream* stream);
    ~TExternStream() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    NetvoraStream* FStream;
};
