#pragma once

// Small byte builders for tag fixtures: every test file is made here or by ffmpeg at test time.
#include <cstdint>
#include <string>
#include <vector>

namespace lvtest {

using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& text);
Bytes Cat(std::initializer_list<Bytes> parts);
void PutLe32(Bytes& out, std::uint32_t v);
void PutLe16(Bytes& out, std::uint32_t v);
void PutBe32(Bytes& out, std::uint32_t v);

// Files in a fresh temporary folder per test, removed with it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string write(const std::string& name, const Bytes& bytes) const;

private:
    std::string dir_;
};

Bytes ReadAll(const std::string& path);
bool Exists(const std::string& path);
// Runs a shell command; returns its exit status and fills out with its standard output.
int RunCommand(const std::string& command, std::string* out = nullptr);
std::string Quote(const std::string& text);

// --- ID3 ---
struct Frame {
    std::string id;
    Bytes body;
    std::uint8_t flags0 = 0, flags1 = 0;
};
Frame TextFrame(const std::string& id, std::uint8_t encoding, const Bytes& text);
Frame Latin1Frame(const std::string& id, const std::string& text);
// A tag of version 2, 3 or 4; sizes plain for 3, synchsafe for 4 unless plainV4Sizes.
Bytes Id3v2(std::uint8_t version, const std::vector<Frame>& frames, std::size_t padding = 0,
            bool plainV4Sizes = false, std::uint8_t headerFlags = 0);
Bytes Id3v1(const std::string& title, const std::string& artist, const std::string& album = "",
            const std::string& year = "", const std::string& comment = "", int track = 0, int genre = 255);
Bytes Apic(std::uint8_t encoding, const std::string& mime, std::uint8_t type, const Bytes& desc,
           const Bytes& data);

// --- MPEG ---
// n frames of MPEG 1 layer III, 128 kbit/s, 44100 Hz, stereo (417 bytes each).
Bytes MpegFrames(std::size_t n, std::uint8_t fill = 0x55);
// A first frame carrying a Xing header with the given frame count, then n plain frames.
Bytes MpegXing(std::uint32_t frames, std::size_t n);

// --- APE ---
struct ApeItem {
    std::string key;
    Bytes value;
    std::uint32_t flags = 0;
};
Bytes ApeTag(std::uint32_t version, const std::vector<ApeItem>& items, bool header);

// --- Ogg / FLAC ---
Bytes VorbisCommentBlock(const std::string& vendor, const std::vector<std::string>& fields);
Bytes FlacFile(const std::vector<std::string>& fields, std::size_t padding, const Bytes& audio);
// One Ogg page (RFC 3533) holding whole packets, its checksum computed here.
Bytes OggPageBytes(std::uint32_t serial, std::uint32_t sequence, std::uint64_t granule,
                   std::uint8_t headerType, const std::vector<Bytes>& packets);
// An Ogg Opus stream (RFC 7845): OpusHead with the output gain (Q7.8 dB), OpusTags with the fields
// and then audioPages pages of one made-up audio packet each.
Bytes OggOpusFile(std::int16_t outputGainQ8, const std::vector<std::string>& fields,
                  std::size_t audioPages = 2);

// --- RIFF / ASF / CDA ---
Bytes Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
          std::size_t dataBytes, std::uint32_t fmtSize = 16, std::uint32_t factSamples = 0);
struct AsfDescriptor {
    std::string name;
    std::uint16_t type;
    Bytes value;
};
Bytes Utf16(const std::string& ascii, bool terminate = true);
Bytes Asf(std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate, std::uint32_t maxBitRate,
          const std::string& title, const std::string& author, const std::vector<AsfDescriptor>& extended);
Bytes Cda(std::uint16_t track, std::uint32_t serial, std::uint32_t start, std::uint32_t length);

} // namespace lvtest
