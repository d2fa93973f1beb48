#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lorvane {

// A read-only window on bytes that never reads past its end: a read outside gives zero or an empty
// slice, so a parser can trust no length from a file without checking it against remaining().
class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
    explicit ByteView(const std::vector<std::uint8_t>& bytes) : ByteView(bytes.data(), bytes.size()) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* data() const { return data_; }

    std::uint8_t at(std::size_t i) const { return i < size_ ? data_[i] : 0; }
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    ByteView sub(std::size_t offset, std::size_t count = SIZE_MAX) const {
        if (offset >= size_)
            return {};
        std::size_t left = size_ - offset;
        return {data_ + offset, count < left ? count : left};
    }
    bool startsWith(const char* magic, std::size_t offset = 0) const {
        for (std::size_t i = 0; magic[i]; ++i)
            if (!has(offset + i, 1) || data_[offset + i] != static_cast<std::uint8_t>(magic[i]))
                return false;
        return true;
    }
    std::uint32_t u16le(std::size_t o) const { return at(o) | (at(o + 1) << 8); }
    std::uint32_t u16be(std::size_t o) const { return (at(o) << 8) | at(o + 1); }
    std::uint32_t u24be(std::size_t o) const { return (at(o) << 16) | (at(o + 1) << 8) | at(o + 2); }
    std::uint32_t u32le(std::size_t o) const {
        return std::uint32_t(at(o)) | (std::uint32_t(at(o + 1)) << 8) | (std::uint32_t(at(o + 2)) << 16) |
               (std::uint32_t(at(o + 3)) << 24);
    }
    std::uint32_t u32be(std::size_t o) const {
        return (std::uint32_t(at(o)) << 24) | (std::uint32_t(at(o + 1)) << 16) |
               (std::uint32_t(at(o + 2)) << 8) | std::uint32_t(at(o + 3));
    }
    std::uint64_t u64le(std::size_t o) const {
        return std::uint64_t(u32le(o)) | (std::uint64_t(u32le(o + 4)) << 32);
    }
    // The 28-bit "synchsafe" integer of ID3v2: four bytes of seven bits each.
    std::uint32_t synchsafe32(std::size_t o) const {
        return ((at(o) & 0x7Fu) << 21) | ((at(o + 1) & 0x7Fu) << 14) | ((at(o + 2) & 0x7Fu) << 7) |
               (at(o + 3) & 0x7Fu);
    }
    std::string str(std::size_t offset, std::size_t count) const {
        ByteView s = sub(offset, count);
        return std::string(reinterpret_cast<const char*>(s.data_), s.size_);
    }
    std::vector<std::uint8_t> bytes() const { return std::vector<std::uint8_t>(data_, data_ + size_); }
    // Index of the first byte equal to value at or after from, or size() when there is none.
    std::size_t find(std::uint8_t value, std::size_t from = 0) const {
        for (std::size_t i = from; i < size_; ++i)
            if (data_[i] == value)
                return i;
        return size_;
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Little helpers for building byte blocks when writing.
void PutU32be(std::vector<std::uint8_t>& out, std::uint32_t v);
void PutU32le(std::vector<std::uint8_t>& out, std::uint32_t v);
void PutU24be(std::vector<std::uint8_t>& out, std::uint32_t v);
void PutSynchsafe32(std::vector<std::uint8_t>& out, std::uint32_t v);
void PutText(std::vector<std::uint8_t>& out, const std::string& text);

} // namespace lorvane
