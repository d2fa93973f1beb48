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
constexpr char kAsfHeader[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";

bool Matches(FileFormat format, ByteView head) {
    switch (format) {
    case FileFormat::Flac:
        return head.startsWith("fLaC");
    case FileFormat::Ape:
        return head.startsWith("MAC ");
    case FileFormat::Ogg:
        return head.startsWith("OggS");
    case FileFormat::Wma:
        for (std::size_t i = 0; i < 16; ++i)
            if (!head.has(i, 1) || head.at(i) != static_cast<std::uint8_t>(kAsfHeader[i]))
                return false;
        return true;
    case FileFormat::Wav:
        return head.startsWith("RIFF") && head.startsWith("WAVE", 8);
    case FileFormat::Cda:
        return head.startsWith("RIFF") && head.startsWith("CDDA", 8);
    case FileFormat::Mpeg:
        return IsMpegFrameHeader(head);
    }
    return false;
}

// Strong magics first; an MPEG frame header is only two bits short of random.
constexpr std::array<FileFormat, 7> kProbeOrder = {FileFormat::Flac, FileFormat::Ape, FileFormat::Ogg,
                                                   FileFormat::Wma,  FileFormat::Wav, FileFormat::Cda,
                                                   FileFormat::Mpeg};

} // namespace

std::optional<FileFormat> FormatOfExtension(const std::string& e) {
    if (e == ".mp3" || e == ".mp2" || e == ".mp1")
        return FileFormat::Mpeg;
    if (e == ".ape")
        return FileFormat::Ape;
    if (e == ".flac")
        return FileFormat::Flac;
    if (e == ".ogg")
        return FileFormat::Ogg;
    if (e == ".wma")
        return FileFormat::Wma;
    if (e == ".cda")
        return FileFormat::Cda;
    if (e == ".wav")
        return FileFormat::Wav;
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
    for (FileFormat format : kProbeOrder)
        if (Matches(format, head))
            return format;
    // Nothing recognised (junk before the first MPEG frame, a damaged header): the extension's
    // reader copes with what it can.
    return named;
}

} // namespace lorvane
