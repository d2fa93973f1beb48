#include "lorvane/file/file_format.h"

#include <array>
#include <vector>

#include "lorvane/naming/track_name.h"
#include "lorvane/toolkit/byte_view.h"

namespace lorvane {
namespace {

constexpr std::size_t kHeadBytes = 16;

// The first bytes after an ID3v2 tag (ID3v2.4 section 3.1: a 10-byte header whose synchsafe size
// excludes the header and an optional 10-byte footer), which FLAC, Monkey's Audio and MPEG files
// may start with.
std::vector<std::uint8_t> HeadAfterId3v2(const ByteSource& source) {
    std::vector<std::uint8_t> head;
    if (!source.readAt(0, 10, head))
        return {};
    ByteView h(head);
    std::uint64_t start = 0;
    if (h.startsWith("ID3") && head.size() == 10) {
        std::uint32_t size = 0;
        for (std::size_t i = 6; i < 10; ++i)
            size = (size << 7) | (h.at(i) & 0x7F);
        start = 10 + std::uint64_t(size) + ((h.at(5) & 0x10) ? 10 : 0);
    }
    if (!source.readAt(start, kHeadBytes, head))
        return {};
    return head;
}

bool IsMpegFrameHeader(ByteView b) {
    const std::uint8_t b1 = b.at(1), b2 = b.at(2);
    return b.has(0, 4) && b.at(0) == 0xFF && (b1 & 0xE0) == 0xE0 && ((b1 >> 3) & 3) != 1 &&
           ((b1 >> 1) & 3) != 0 && (b2 >> 4) != 15 && ((b2 >> 2) & 3) != 3;
}

// ASF header object GUID 75B22630-668E-11CF-A6D9-00AA0062CE6C in its on-disk byte order.
bool IsAsfHeader(ByteView b) {
    static constexpr std::uint8_t kGuid[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    for (std::size_t i = 0; i < sizeof kGuid; ++i)
        if (!b.has(i, 1) || b.at(i) != kGuid[i])
            return false;
    return true;
}

// Each format once: its extensions and how its content starts.
struct FormatRow {
    FileFormat format;
    std::array<const char*, 3> extensions; // unused places stay null
    bool (*matches)(ByteView head);
};

// In probe order: strong magics first; an MPEG frame header is only two bits short of random.
constexpr FormatRow kFormats[] = {
    {FileFormat::Flac, {".flac"}, [](ByteView h) { return h.startsWith("fLaC"); }},
    {FileFormat::Ape, {".ape"}, [](ByteView h) { return h.startsWith("MAC "); }},
    {FileFormat::Ogg, {".ogg"}, [](ByteView h) { return h.startsWith("OggS"); }},
    {FileFormat::Wma, {".wma"}, IsAsfHeader},
    {FileFormat::Wav, {".wav"}, [](ByteView h) { return h.startsWith("RIFF") && h.startsWith("WAVE", 8); }},
    {FileFormat::Cda, {".cda"}, [](ByteView h) { return h.startsWith("RIFF") && h.startsWith("CDDA", 8); }},
    {FileFormat::Mpeg, {".mp3", ".mp2", ".mp1"}, IsMpegFrameHeader},
};

bool Matches(FileFormat format, ByteView head) {
    for (const FormatRow& row : kFormats)
        if (row.format == format)
            return row.matches(head);
    return false;
}

} // namespace

std::optional<FileFormat> FormatOfExtension(const std::string& e) {
    for (const FormatRow& row : kFormats)
        for (const char* extension : row.extensions)
            if (extension && e == extension)
                return row.format;
    return std::nullopt;
}

bool ProbeFormat(FileFormat format, const ByteSource& source) {
    const std::vector<std::uint8_t> head = HeadAfterId3v2(source);
    return Matches(format, ByteView(head));
}

std::optional<FileFormat> DetectFileFormat(const std::string& path) {
    const std::string extension = ExtractLowerExtension(path);
    const std::optional<FileFormat> named = FormatOfExtension(extension);
    if (!named && !extension.empty())
        return std::nullopt;
    const auto source = FileSource::open(path);
    if (!source)
        return named;
    const std::vector<std::uint8_t> bytes = HeadAfterId3v2(*source);
    const ByteView head(bytes);
    if (named && Matches(*named, head))
        return named;
    for (const FormatRow& row : kFormats)
        if (row.matches(head))
            return row.format;
    // Nothing recognised (junk before the first MPEG frame, a damaged header): the extension's
    // reader copes with what it can.
    return named;
}

} // namespace lorvane
