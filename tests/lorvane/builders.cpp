/*
 * Builds in-memory byte images of tagged audio files, plus the file and shell helpers that tests
 * use around them. The format builders are made from a few byte primitives: B, Cat, PutLe16,
 * PutLe32 and PutBe32. They cover ID3v1 and ID3v2 with APIC bodies, MPEG frames with an optional
 * Xing frame, APE tags, Vorbis comments inside FLAC or Ogg Opus, WAV, ASF and CDA. The format
 * builders keep no state and each returns a fresh Bytes value, so their results can be joined with
 * Cat in any order. TempDir, ReadAll, Exists, RunCommand and Quote carry those bytes onto disk and
 * run shell commands against them.
 */
#include "lorvane/builders.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>

namespace lvtest {

// Copies the string's bytes unchanged, so UTF-8 text becomes its encoded bytes; no terminator is
// added.
Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Joins the parts in the order given; an empty list yields empty Bytes.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Writes the least significant byte first: 0x12345678 appends 78 56 34 12.
void PutLe32(Bytes& out, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}
// Takes a uint32 so callers can pass int arithmetic, but writes only the low 16 bits: 0x12345
// appends 45 23.
void PutLe16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Writes the most significant byte first: 0x12345678 appends 12 34 56 78.
void PutBe32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer
    // ending in exactly those six characters.
    std::string pattern = (std::filesystem::temp_directory_path() / "lorvane-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp");
    dir_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overloads keep the destructor from throwing when cleanup fails.
    std::error_code ec;
    // Gives the owner full rights on the folder before removal, so a test that took them away does
    // not block cleanup; only the folder itself is changed, not the files inside it.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
}

std::string TempDir::write(const std::string& name, const Bytes& bytes) const {
    std::string p = path(name);
    // Truncate mode replaces an existing file. Write errors are not checked, and the path is
    // returned so it can go straight into a command.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened reads as empty Bytes, because the stream iterator starts at its
    // end.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

int RunCommand(const std::string& command, std::string* out) {
    // The command runs through the shell, so arguments must be passed through Quote. Only standard
    // output is captured; stderr is seen only if the command redirects it.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buf;
    std::string text;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        text.append(buf.data(), n);
    // pclose waits for the child and returns its wait status.
    int status = pclose(pipe);
    if (out)
        *out = text;
    // Also -1 when the child was ended by a signal, so that case cannot be confused with an exit
    // code from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wraps the text in single quotes for the POSIX shell. An embedded quote closes the quoting, is
// escaped and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Frame TextFrame(const std::string& id, std::uint8_t encoding, const Bytes& text) {
    // The body is the encoding byte followed by the text as given; no terminator is added, so
    // callers include one if the frame needs it.
    Frame f{id, {encoding}};
    f.body.insert(f.body.end(), text.begin(), text.end());
    return f;
}

Frame Latin1Frame(const std::string& id, const std::string& text) {
    // Encoding 0 is ID3's ISO-8859-1, but the bytes are copied unconverted, so UTF-8 input stays
    // UTF-8.
    return TextFrame(id, 0, B(text));
}

Bytes Id3v2(std::uint8_t version, const std::vector<Frame>& frames, std::size_t padding, bool plainV4Sizes,
            std::uint8_t headerFlags) {
    Bytes body;
    for (const Frame& f : frames) {
        // The id is written as given. Version 2 frames get a three-byte size and no flag bytes, so
        // their ids should be three characters.
        body.insert(body.end(), f.id.begin(), f.id.end());
        auto size = static_cast<std::uint32_t>(f.body.size());
        if (version == 2) {
            body.push_back(static_cast<std::uint8_t>(size >> 16));
            body.push_back(static_cast<std::uint8_t>(size >> 8));
            body.push_back(static_cast<std::uint8_t>(size));
        } else {
            // Version 4 sizes are synchsafe by default: 7 bits per byte with the high bit clear,
            // so 300 becomes 00 00 02 2C. plainV4Sizes writes a plain big-endian size instead.
            if (version == 4 && !plainV4Sizes)
                for (int s = 21; s >= 0; s -= 7)
                    body.push_back(static_cast<std::uint8_t>((size >> s) & 0x7F));
            else
                PutBe32(body, size);
            // Versions 3 and 4 carry two flag bytes after the size.
            body.push_back(f.flags0);
            body.push_back(f.flags1);
        }
        body.insert(body.end(), f.body.begin(), f.body.end());
    }
    // Padding is zero bytes after the last frame and counts in the tag size.
    body.resize(body.size() + padding, 0);
    // The header is the magic, the major version, revision 0 and the flags. It is followed by the
    // size of everything after the 10-byte header, which is synchsafe whatever the version.
    Bytes out = {'I', 'D', '3', version, 0, headerFlags};
    auto size = static_cast<std::uint32_t>(body.size());
    for (int s = 21; s >= 0; s -= 7)
        out.push_back(static_cast<std::uint8_t>((size >> s) & 0x7F));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Id3v1(const std::string& title, const std::string& artist, const std::string& album,
            const std::string& year, const std::string& comment, int track, int genre) {
    // A fixed 128-byte block; unused bytes stay zero, which also ends every shorter text field.
    Bytes out(128, 0);
    // Copies at most max bytes, so longer strings are cut without any error.
    auto put = [&out](std::size_t at, std::size_t max, const std::string& s) {
        for (std::size_t i = 0; i < s.size() && i < max; ++i)
            out[at + i] = static_cast<std::uint8_t>(s[i]);
    };
    put(0, 3, "TAG");
    put(3, 30, title);
    put(33, 30, artist);
    put(63, 30, album);
    put(93, 4, year);
    put(97, 30, comment);
    // Runs after the comment is written, so a nonzero track overwrites the comment's last two
    // bytes. Byte 125 becomes 0 and byte 126 holds the track, cut to 8 bits (300 becomes 44).
    // Track 0 keeps the full 30-byte comment.
    if (track) {
        out[125] = 0;
        out[126] = static_cast<std::uint8_t>(track);
    }
    out[127] = static_cast<std::uint8_t>(genre);
    return out;
}

Bytes Apic(std::uint8_t encoding, const std::string& mime, std::uint8_t type, const Bytes& desc,
           const Bytes& data) {
    // Body order: encoding byte, NUL-terminated MIME type, picture type, description with its
    // terminator, then the picture data.
    Bytes out{encoding};
    out.insert(out.end(), mime.begin(), mime.end());
    out.push_back(0);
    out.push_back(type);
    out.insert(out.end(), desc.begin(), desc.end());
    out.push_back(0);
    // Encodings 1 and 2 are UTF-16, whose terminator is two zero bytes; the first zero was pushed
    // just above.
    if (encoding == 1 || encoding == 2)
        out.push_back(0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes MpegFrames(std::size_t n, std::uint8_t fill) {
    Bytes out;
    for (std::size_t i = 0; i < n; ++i) {
        // A four-byte header followed by 413 fill bytes. 417 is floor(144 × 128000 / 44100) with
        // the padding bit clear, so the frames follow one another with no gap.
        Bytes frame(417, fill);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0x00;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

Bytes MpegXing(std::uint32_t frames, std::size_t n) {
    Bytes first(417, 0);
    first[0] = 0xFF;
    first[1] = 0xFB;
    first[2] = 0x90;
    first[3] = 0x00;
    // The Xing tag starts after the 4-byte header and the 32 bytes of side information in a stereo
    // MPEG 1 frame.
    std::size_t at = 36;
    first[at] = 'X';
    first[at + 1] = 'i';
    first[at + 2] = 'n';
    first[at + 3] = 'g';
    first[at + 7] = 0x0F; // frames, bytes, table of contents and quality present
    Bytes num;
    PutBe32(num, frames);
    std::copy(num.begin(), num.end(), first.begin() + static_cast<std::ptrdiff_t>(at + 8));
    num.clear();
    // The byte count assumes every frame is 417 bytes long.
    PutBe32(num, frames * 417);
    std::copy(num.begin(), num.end(), first.begin() + static_cast<std::ptrdiff_t>(at + 12));
    std::string vendor = "LAME3.99";
    // Offset 120 follows the tag and flags (8), frames (4), bytes (4), a 100-byte table of
    // contents and quality (4); the table and quality stay zero.
    std::copy(vendor.begin(), vendor.end(), first.begin() + static_cast<std::ptrdiff_t>(at + 120));
    // The Xing frame is itself a full frame, so the result holds n + 1 frames, while the header
    // holds the frames argument, which need not match.
    return Cat({first, MpegFrames(n)});
}

Bytes ApeTag(std::uint32_t version, const std::vector<ApeItem>& items, bool header) {
    Bytes body;
    for (const ApeItem& item : items) {
        // Each item is the value length, the flags, the key with a NUL, then the value with no
        // terminator.
        PutLe32(body, static_cast<std::uint32_t>(item.value.size()));
        PutLe32(body, item.flags);
        body.insert(body.end(), item.key.begin(), item.key.end());
        body.push_back(0);
        body.insert(body.end(), item.value.begin(), item.value.end());
    }
    auto block = [&](bool isHeader) {
        Bytes b = B("APETAGEX");
        PutLe32(b, version);
        // The tag size counts the items plus the 32-byte footer but not the header; for example,
        // 40 bytes of items give 72.
        PutLe32(b, static_cast<std::uint32_t>(body.size() + 32));
        PutLe32(b, static_cast<std::uint32_t>(items.size()));
        // Bit 31 says a header exists and goes into both blocks; bit 29 marks the block that is
        // the header.
        PutLe32(b, (header ? 0x80000000u : 0) | (isHeader ? 0x20000000u : 0));
        // Eight reserved zero bytes make each block 32 bytes.
        b.resize(b.size() + 8, 0);
        return b;
    };
    // With a header, the header comes first and the footer last; without one, the items are
    // followed by the footer alone.
    return header ? Cat({block(true), body, block(false)}) : Cat({body, block(false)});
}

Bytes VorbisCommentBlock(const std::string& vendor, const std::vector<std::string>& fields) {
    Bytes out;
    // The vendor length and string come first, then the field count, then each length-prefixed
    // field, all little-endian; no framing bit follows.
    PutLe32(out, static_cast<std::uint32_t>(vendor.size()));
    out.insert(out.end(), vendor.begin(), vendor.end());
    PutLe32(out, static_cast<std::uint32_t>(fields.size()));
    for (const std::string& f : fields) {
        PutLe32(out, static_cast<std::uint32_t>(f.size()));
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

Bytes FlacFile(const std::vector<std::string>& fields, std::size_t padding, const Bytes& audio) {
    Bytes out = B("fLaC");
    // STREAMINFO: 44100 Hz, 2 channels, 16 bits, 441000 samples.
    Bytes info(34, 0);
    // Bit packing for the comment above. Bytes 10–12 hold the 20-bit rate 0x0AC44 = 44100. In byte
    // 12 the low nibble 0010 gives channels−1 = 1 and the top bit of bits−1. Byte 13's top nibble
    // completes bits−1 = 01111 = 15, and its low nibble is the top of the 36-bit sample count.
    info[10] = 0x0A;
    info[11] = 0xC4;
    info[12] = static_cast<std::uint8_t>(0x40 | (1 << 1) | 0);
    info[13] = static_cast<std::uint8_t>((15 << 4) | 0);
    Bytes samples;
    PutBe32(samples, 441000);
    std::copy(samples.begin(), samples.end(), info.begin() + 14);
    // The STREAMINFO block header: type 0 with the last-block bit clear, then the 24-bit length
    // 34.
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
    out.push_back(34);
    out.insert(out.end(), info.begin(), info.end());
    Bytes vc = VorbisCommentBlock("builder", fields);
    // Type 4 is the Vorbis comment block; its high bit marks it as the last metadata block only
    // when no padding block follows.
    out.push_back(padding ? 4 : 0x84);
    out.push_back(static_cast<std::uint8_t>(vc.size() >> 16));
    out.push_back(static_cast<std::uint8_t>(vc.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(vc.size()));
    out.insert(out.end(), vc.begin(), vc.end());
    if (padding) {
        // A padding block of type 1 with the last-block bit set; its length field is 24 bits, so
        // padding has to stay below 2^24 bytes.
        out.push_back(0x81);
        out.push_back(static_cast<std::uint8_t>(padding >> 16));
        out.push_back(static_cast<std::uint8_t>(padding >> 8));
        out.push_back(static_cast<std::uint8_t>(padding));
        out.resize(out.size() + padding, 0);
    }
    // The audio bytes are appended raw after the metadata; no frame structure is checked.
    out.insert(out.end(), audio.begin(), audio.end());
    return out;
}

Bytes Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
          std::size_t dataBytes, std::uint32_t fmtSize, std::uint32_t factSamples) {
    Bytes fmt;
    PutLe16(fmt, format);
    PutLe16(fmt, channels);
    PutLe32(fmt, rate);
    // Byte rate and block align are derived from the arguments: 44100 Hz, 2 channels and 16 bits
    // give 176400 and 4.
    PutLe32(fmt, rate * channels * bits / 8);
    PutLe16(fmt, channels * bits / 8);
    PutLe16(fmt, bits);
    // Resizing to fmtSize pads with zeros for a longer fmt chunk or cuts the 16 standard bytes
    // when it is smaller; the chunk size field written below uses the same value.
    fmt.resize(fmtSize, 0);
    Bytes out = B("RIFF");
    Bytes rest = B("WAVEfmt ");
    PutLe32(rest, fmtSize);
    rest.insert(rest.end(), fmt.begin(), fmt.end());
    if (factSamples) {
        Bytes f = B("fact");
        PutLe32(f, 4);
        PutLe32(f, factSamples);
        rest.insert(rest.end(), f.begin(), f.end());
    }
    Bytes d = B("data");
    PutLe32(d, static_cast<std::uint32_t>(dataBytes));
    // The audio data is dataBytes zeros; no pad byte is added for odd lengths.
    d.resize(d.size() + dataBytes, 0);
    rest.insert(rest.end(), d.begin(), d.end());
    // The RIFF size covers everything after the size field, starting at WAVE.
    PutLe32(out, static_cast<std::uint32_t>(rest.size()));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

Bytes Utf16(const std::string& ascii, bool terminate) {
    Bytes out;
    // Each char becomes one UTF-16LE unit with a zero high byte, so only ASCII input comes out
    // right.
    for (char c : ascii) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    if (terminate) {
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

namespace {
Bytes Guid(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}
Bytes AsfObject(const Bytes& guid, const Bytes& data) {
    Bytes out = guid;
    // An object is a 16-byte GUID and a 64-bit little-endian size that includes the 24-byte
    // header, followed by the data.
    PutLe32(out, static_cast<std::uint32_t>(data.size() + 24));
    PutLe32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
} // namespace

Bytes Asf(std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate, std::uint32_t maxBitRate,
          const std::string& title, const std::string& author, const std::vector<AsfDescriptor>& extended) {
    // 76 zero bytes come first, so the max bit rate lands at byte 76 of this object's data.
    Bytes fileProps(76, 0);
    PutLe32(fileProps, maxBitRate);
    Bytes streamProps = Guid(
        {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});
    // The stream properties data starts with a GUID and is zero-filled to 54 bytes before the
    // audio fields.
    streamProps.resize(54, 0);
    // A 16-bit format code, channels, rate and byte rate follow, then eight more zero bytes.
    PutLe16(streamProps, 0x161);
    PutLe16(streamProps, channels);
    PutLe32(streamProps, rate);
    PutLe32(streamProps, byteRate);
    streamProps.resize(streamProps.size() + 8, 0);
    Bytes content;
    Bytes t = Utf16(title), a = Utf16(author);
    // Five 16-bit lengths of which only title and author are nonzero, followed by the two UTF-16
    // strings with their terminators.
    PutLe16(content, static_cast<std::uint32_t>(t.size()));
    PutLe16(content, static_cast<std::uint32_t>(a.size()));
    PutLe16(content, 0);
    PutLe16(content, 0);
    PutLe16(content, 0);
    content.insert(content.end(), t.begin(), t.end());
    content.insert(content.end(), a.begin(), a.end());
    Bytes ext;
    // Descriptor count, then for each descriptor: name length, name, type, value length and raw
    // value.
    PutLe16(ext, static_cast<std::uint32_t>(extended.size()));
    for (const AsfDescriptor& d : extended) {
        Bytes name = Utf16(d.name);
        PutLe16(ext, static_cast<std::uint32_t>(name.size()));
        ext.insert(ext.end(), name.begin(), name.end());
        PutLe16(ext, d.type);
        PutLe16(ext, static_cast<std::uint32_t>(d.value.size()));
        ext.insert(ext.end(), d.value.begin(), d.value.end());
    }
    Bytes objects = Cat({AsfObject(Guid({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00,
                                         0xC0, 0x0C, 0x20, 0x53, 0x65}),
                                   fileProps),
                         AsfObject(Guid({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00,
                                         0xC0, 0x0C, 0x20, 0x53, 0x65}),
                                   streamProps),
                         AsfObject(Guid({0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00,
                                         0xAA, 0x00, 0x62, 0xCE, 0x6C}),
                                   content),
                         AsfObject(Guid({0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00,
                                         0xA0, 0xC9, 0x5E, 0xA8, 0x50}),
                                   ext)});
    Bytes header = Guid(
        {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
    // The header object's size is objects + 30: 16 for the GUID, 8 for the size, 4 for the object
    // count and 2 trailing bytes.
    PutLe32(header, static_cast<std::uint32_t>(objects.size() + 30));
    PutLe32(header, 0);
    // The count 4 matches the four objects built above.
    PutLe32(header, 4);
    header.push_back(1);
    header.push_back(2);
    Bytes out = Cat({header, objects});
    out.resize(out.size() + 4000, 0); // stands in for the data object
    return out;
}

Bytes Cda(std::uint16_t track, std::uint32_t serial, std::uint32_t start, std::uint32_t length) {
    Bytes out = B("RIFF");
    // 36 = the 8 bytes of "CDDAfmt ", the 4-byte chunk size and the 24 chunk bytes written below.
    PutLe32(out, 36);
    Bytes rest = B("CDDAfmt ");
    PutLe32(rest, 24);
    // The 24 chunk bytes are a 16-bit 1, the track, serial, start, length and 8 zero bytes.
    PutLe16(rest, 1);
    PutLe16(rest, track);
    PutLe32(rest, serial);
    PutLe32(rest, start);
    PutLe32(rest, length);
    rest.resize(rest.size() + 8, 0);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

namespace {

std::uint32_t OggChecksum(const Bytes& page) {
    // CRC-32 with polynomial 0x04C11DB7, a zero start, no bit reflection and no final xor, taken
    // over the whole page.
    std::uint32_t crc = 0;
    for (std::uint8_t byte : page) {
        crc ^= std::uint32_t(byte) << 24;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : (crc << 1);
    }
    return crc;
}

} // namespace

Bytes OggPageBytes(std::uint32_t serial, std::uint32_t sequence, std::uint64_t granule,
                   std::uint8_t headerType, const std::vector<Bytes>& packets) {
    Bytes lacing, body;
    for (const Bytes& packet : packets) {
        std::size_t left = packet.size();
        // Each packet is split into 255-byte segments and ends with a value below 255. 600 bytes
        // give 255 255 90, and exactly 255 bytes give 255 0, so the packet still ends on this
        // page.
        for (; left >= 255; left -= 255)
            lacing.push_back(255);
        lacing.push_back(static_cast<std::uint8_t>(left));
        body.insert(body.end(), packet.begin(), packet.end());
    }
    Bytes page = B("OggS");
    page.push_back(0);
    page.push_back(headerType);
    // The 64-bit granule position goes low half first.
    PutLe32(page, static_cast<std::uint32_t>(granule));
    PutLe32(page, static_cast<std::uint32_t>(granule >> 32));
    PutLe32(page, serial);
    PutLe32(page, sequence);
    // The checksum field stays zero while the CRC is computed, then is filled in at offset 22 =
    // 4+1+1+8+4+4.
    PutLe32(page, 0);
    page.push_back(static_cast<std::uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), body.begin(), body.end());
    const std::uint32_t crc = OggChecksum(page);
    for (int k = 0; k < 4; ++k)
        page[22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
    return page;
}

Bytes OggOpusFile(std::int16_t outputGainQ8, const std::vector<std::string>& fields, std::size_t audioPages) {
    // Every page of the stream uses this one serial.
    constexpr std::uint32_t kSerial = 0x0B0E0F01;
    Bytes head = B("OpusHead");
    head.push_back(1);  // version
    head.push_back(2);  // channels
    PutLe16(head, 312); // pre-skip
    PutLe32(head, 44100);
    PutLe16(head, static_cast<std::uint16_t>(outputGainQ8));
    head.push_back(0); // mapping family
    // Page 0 holds only OpusHead and has the beginning-of-stream flag 0x02.
    Bytes out = OggPageBytes(kSerial, 0, 0, 0x02, {head});
    Bytes tags = Cat({B("OpusTags"), VorbisCommentBlock("builder", fields)});
    // Page 1 holds OpusTags; the audio page sequence numbers continue from 2.
    out = Cat({out, OggPageBytes(kSerial, 1, 0, 0, {tags})});
    for (std::size_t i = 0; i < audioPages; ++i) {
        // Each packet's fill byte differs per page, so the pages are not identical.
        Bytes packet(40, static_cast<std::uint8_t>(0x10 + i));
        packet[0] = 0xFC; // TOC byte: CELT, 20 ms, stereo, one frame
        // Only the last page gets the end-of-stream flag 0x04; with audioPages 0, no page gets it.
        const std::uint8_t type = i + 1 == audioPages ? 0x04 : 0;
        out = Cat(
            {out, OggPageBytes(kSerial, static_cast<std::uint32_t>(2 + i), 960 * (i + 1), type, {packet})});
    }
    return out;
}

} // namespace lvtest
