// Writes the seed corpus of every fuzz target from the test builders: corpus/<target>/<name>.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "lorvane/builders.h"

using namespace lvtest;

namespace {
// Writes b as the file root/target/name, creating the target's directory first; an existing file
// of that name is truncated and overwritten.
void Seed(const std::filesystem::path& root, const std::string& target, const std::string& name,
          const Bytes& b) {
    std::filesystem::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
} // namespace

// Takes the corpus root as its only argument. Each target name matches the suffix of a
// fuzz_<target>.cpp entry, and each seed is built with the same builders the unit tests use.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_corpus DIR\n";
        return 1;
    }
    std::filesystem::path root = argv[1];
    // A few bytes used as the picture data of the APIC and PIC frames below.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    // ID3v2.3 with a title, an APIC and a COMM frame and 16 bytes of padding, followed by MPEG
    // frames and an ID3v1 tag, so one seed reaches all three readers in fuzz_id3v2.
    Seed(root, "id3v2", "v23",
         Cat({Id3v2(3,
                    {Latin1Frame("TIT2", "t"),
                     {"APIC", Apic(0, "image/jpeg", 3, B("d"), jpeg)},
                     {"COMM", Cat({{0}, B("eng"), {0}, B("c")})}},
                    16),
              MpegFrames(2), Id3v1("a", "b", "c", "1999", "x", 3, 17)}));
    // ID3v2.4 with a UTF-8 title, a UTF-16 artist with a byte-order mark, and an APIC frame given
    // the extra Frame fields 0 and 0x03, as the v2.4 per-frame unsynchronisation case in the ID3
    // tests is.
    Seed(root, "id3v2", "v24",
         Id3v2(4, {TextFrame("TIT2", 3, B("x")),
                   TextFrame("TPE1", 1, {0xFF, 0xFE, 'a', 0}),
                   {"APIC", Apic(1, "image/png", 3, {0xFF, 0xFE, 'd', 0}, jpeg), 0, 0x03}}));
    // ID3v2.2 with three-letter frame IDs, including a PIC frame whose format field is "JPG".
    Seed(root, "id3v2", "v22",
         Id3v2(2, {Latin1Frame("TT2", "t"), {"PIC", Cat({{0}, B("JPG"), {3}, {0}, jpeg})}}));
    // Header flags 0x80 with a title byte of 0xFF send the reader through unsynchronisation.
    Seed(root, "id3v2", "unsync", Id3v2(3, {Latin1Frame("TIT2", "t\xFF")}, 4, false, 0x80));
    Seed(root, "mpeg", "cbr", Cat({Id3v2(3, {Latin1Frame("TIT2", "t")}), MpegFrames(8), Id3v1("a", "b")}));
    Seed(root, "mpeg", "xing", MpegXing(100, 6));
    Seed(root, "flac", "plain", FlacFile({"TITLE=x", "ARTIST=y"}, 16, Bytes(32, 0)));
    Seed(root, "flac", "id3",
         Cat({Id3v2(3, {Latin1Frame("TIT2", "t")}), FlacFile({"TITLE=x"}, 0, Bytes(8, 0))}));
    Seed(root, "ape", "v2",
         Cat({B("MAC "), Bytes(60, 0), ApeTag(2000, {{"Title", B("t")}, {"Track", B("1")}}, true),
              Id3v1("a", "b")}));
    Seed(root, "ape", "v1", Cat({Bytes(64, 0), ApeTag(1000, {{"Artist", B("a")}}, false)}));
    Seed(root, "wma", "asf",
         Asf(2, 44100, 16000, 128000, "t", "a",
             {{"WM/Genre", 0, Utf16("g")}, {"WM/Picture", 1, Bytes(10, 1)}}));
    Seed(root, "wav_cda", "wav", Wav(1, 2, 44100, 16, 64));
    Seed(root, "wav_cda", "fact", Wav(2, 1, 22050, 4, 64, 18, 100));
    Seed(root, "wav_cda", "cda", Cda(5, 0x0A1B2C3D, 750, 7500));
    // Used below as the RVA2 frame body next to a TXXX gain frame.
    const Bytes rva2 = Cat({B("track"), {0, 1, 0xF3, 0x00, 16, 0x40, 0x00}});
    // One file carries gain values in an ID3v2 TXXX frame, an RVA2 frame and a trailing APE tag.
    // The next two seeds carry them in FLAC comments and an Ogg Opus comment.
    Seed(
        root, "replay_gain", "id3",
        Cat({Id3v2(4, {{"TXXX", Cat({{0}, B("REPLAYGAIN_TRACK_GAIN"), {0}, B("-3.21 dB")})}, {"RVA2", rva2}}),
             MpegFrames(2), ApeTag(2000, {{"REPLAYGAIN_ALBUM_GAIN", B("-1.5 dB")}}, true)}));
    Seed(root, "replay_gain", "flac", FlacFile({"REPLAYGAIN_TRACK_PEAK=0.5"}, 0, Bytes(8, 0)));
    Seed(root, "replay_gain", "opus", OggOpusFile(256, {"R128_TRACK_GAIN=-512"}, 1));
    return 0;
}
