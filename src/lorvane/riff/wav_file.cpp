#include "lorvane/riff/wav_file.h"

#include <vector>

#include "lorvane/toolkit/byte_view.h"

namespace lorvane {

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
    if (!source.readAt(0, 40, bytes))
        return false;
    ByteView h(bytes);
    std::uint16_t channels = static_cast<std::uint16_t>(h.u16le(22));
    if (!h.startsWith("RIFF") || !h.startsWith("WAVE", 8) || !h.startsWith("fmt ", 12) ||
        (channels != 1 && channels != 2))
        return true;
    valid_ = true;
    std::uint32_t fmtSize = h.u32le(16);
    formatId_ = static_cast<std::uint16_t>(h.u16le(20));
    channels_ = static_cast<std::uint8_t>(channels);
    sampleRate_ = h.u32le(24);
    bytesPerSecond_ = h.u32le(28);
    blockAlign_ = static_cast<std::uint16_t>(h.u16le(32));
    bitsPerSample_ = static_cast<std::uint16_t>(h.u16le(34));
    bool dataFollows = h.startsWith("data", 36);
    if (!dataFollows) {
        // A fact chunk right after the format chunk holds the sample count.
        std::vector<std::uint8_t> fact;
        if (source.readExact(std::uint64_t(fmtSize) + 28, 4, fact))
            sampleCount_ = ByteView(fact).u32le(0);
    }
    headerSize_ = dataFollows ? 44 : std::uint64_t(fmtSize) + 40;
    fileSize_ = std::uint64_t(h.u32le(4)) + 8;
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
    if (fileSize_ > headerSize_ && bytesPerSecond_ > 0)
        return double(fileSize_ - headerSize_) / bytesPerSecond_;
    return 0;
}

} // namespace lorvane
