#include "lorvane/riff/wav_file.h"

#include <vector>

#include "lorvane/toolkit/byte_view.h"

namespace lorvane {
namespace {

// More chunks than any real file has before its audio: a file of empty chunks ends the walk.
constexpr int kMaxChunks = 4096;

} // namespace

void TWAVfile::Reset() {
    *this = TWAVfile();
}

bool TWAVfile::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source);
}

bool TWAVfile::Read(const ByteSource& source) {
    Reset();
    std::vector<std::uint8_t> bytes;
    if (!source.readAt(0, 12, bytes))
        return false;
    ByteView riff(bytes);
    if (!riff.startsWith("RIFF") || !riff.startsWith("WAVE", 8))
        return true;
    fileSize_ = std::uint64_t(riff.u32le(4)) + 8;

    // Chunks are found by their id wherever they stand (RIFF: id, 32-bit size, body padded to an
    // even length); writers put LIST, JUNK or bext chunks between "fmt " and "data".
    bool haveFormat = false;
    std::uint64_t offset = 12;
    const std::uint64_t end = source.size();
    for (int chunk = 0; chunk < kMaxChunks && offset + 8 <= end; ++chunk) {
        if (!source.readExact(offset, 8, bytes))
            return true;
        ByteView head(bytes);
        const std::string id = head.str(0, 4);
        const std::uint64_t size = head.u32le(4);
        const std::uint64_t body = offset + 8;
        if (id == "fmt " && !haveFormat) {
            std::vector<std::uint8_t> fmt;
            if (size < 16 || !source.readExact(body, 16, fmt))
                return true;
            ByteView f(fmt);
            haveFormat = true;
            formatId_ = static_cast<std::uint16_t>(f.u16le(0));
            const auto channels = static_cast<std::uint16_t>(f.u16le(2));
            channels_ = channels <= 2 ? static_cast<std::uint8_t>(channels) : 0;
            sampleRate_ = f.u32le(4);
            bytesPerSecond_ = f.u32le(8);
            blockAlign_ = static_cast<std::uint16_t>(f.u16le(12));
            bitsPerSample_ = static_cast<std::uint16_t>(f.u16le(14));
        } else if (id == "fact" && size >= 4) {
            std::vector<std::uint8_t> fact;
            if (source.readExact(body, 4, fact))
                sampleCount_ = ByteView(fact).u32le(0);
        } else if (id == "data") {
            headerSize_ = body;
            // A writer that could not seek back leaves the size at 0 or at its maximum: the
            // audio then runs to the end of the file.
            dataSize_ = size == 0 || body + size > end ? (end > body ? end - body : 0) : size;
            break;
        }
        offset = body + size + (size & 1);
    }
    if (!haveFormat || (channels_ != 1 && channels_ != 2)) {
        Reset();
        return true;
    }
    valid_ = true;
    if (headerSize_ > fileSize_)
        headerSize_ = fileSize_;
    return true;
}

std::string TWAVfile::Format() const {
    switch (formatId_) {
    case 1:
        return "Windows PCM";
    case 2:
        return "Microsoft ADPCM";
    case 6:
        return "A-LAW";
    case 7:
        return "MU-LAW";
    case 17:
        return "DVI/IMA ADPCM";
    case 85:
        return "MPEG Layer III";
    default:
        return {};
    }
}

std::string TWAVfile::ChannelText() const {
    return channels_ == 1 ? "Mono" : channels_ == 2 ? "Stereo" : "Unknown";
}

double TWAVfile::Duration() const {
    if (!valid_)
        return 0;
    if (sampleCount_ > 0 && sampleRate_ != 0)
        return double(sampleCount_) / sampleRate_;
    if (dataSize_ > 0 && bytesPerSecond_ > 0)
        return double(dataSize_) / bytesPerSecond_;
    return 0;
}

} // namespace lorvane
