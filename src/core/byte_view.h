#pragma once

#include <QByteArray>

#include <cstdint>

// A clamping little-endian view over file bytes: a read past the end gives zero or an empty
// slice, so parsers check what they got instead of trusting offsets from the file.
class ByteView {
public:
    explicit ByteView(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype Size() const { return bytes_.size(); }
    bool Has(qsizetype offset, qsizetype length) const {
        return offset >= 0 && length >= 0 && offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    uint32_t U8(qsizetype offset) const { return Has(offset, 1) ? static_cast<uint8_t>(bytes_[offset]) : 0; }
    uint32_t U16(qsizetype offset) const { return Has(offset, 2) ? U8(offset) | U8(offset + 1) << 8 : 0; }
    uint32_t U32(qsizetype offset) const { return Has(offset, 4) ? U16(offset) | U16(offset + 2) << 16 : 0; }
    QByteArray Slice(qsizetype offset, qsizetype length) const {
        return Has(offset, length) ? bytes_.mid(offset, length) : QByteArray();
    }

private:
    const QByteArray& bytes_;
};
