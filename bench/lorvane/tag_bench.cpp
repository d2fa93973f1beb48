// Files per second naming MP3 files with ID3v2 tags: Lorvane's Get_Tag2List (through the module,
// as the player calls it) beside TagLib reading artist and title of the same files, same run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kFiles = 2000;
constexpr int kRounds = 5;

// Writes v as four bytes of 7 bits each, highest first, so 1500 becomes 0, 0, 11, 92 (11 * 128 +
// 92). Bits above the 28th are dropped.
void PutSynchsafe(Bytes& out, std::uint32_t v) {
    for (int s = 21; s >= 0; s -= 7)
        out.push_back(static_cast<std::uint8_t>((v >> s) & 0x7F));
}

// Writes the frame id, a four-byte big-endian size that is not synchsafe, two zero flag bytes,
// then the encoding byte and the text. The size is the text length plus one, to include that
// encoding byte.
void PutFrame(Bytes& out, const char* id, const std::string& text) {
    out.insert(out.end(), id, id + 4);
    std::uint32_t size = static_cast<std::uint32_t>(text.size() + 1);
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(size >> s));
    out.push_back(0);
    out.push_back(0);
    out.push_back(0); // encoding: 8-bit
    out.insert(out.end(), text.begin(), text.end());
}

Bytes Tag(int i) {
    Bytes frames;
    PutFrame(frames, "TIT2", "Title number " + std::to_string(i));
    PutFrame(frames, "TPE1", "Artist " + std::to_string(i % 97));
    PutFrame(frames, "TALB", "Album " + std::to_string(i % 13));
    PutFrame(frames, "TRCK", std::to_string(i % 20 + 1) + "/20");
    PutFrame(frames, "TCON", "Rock");
    if (i % 4 == 0) { // every fourth file carries a 30 kB cover, as ripped collections do
        std::string picture = std::string("\0image/jpeg\0\3\0", 14) + std::string(30000, '\x77');
        frames.insert(frames.end(), {'A', 'P', 'I', 'C'});
        // The size covers the whole payload, 14 leading bytes plus 30000 filler bytes, 30014 in
        // all. With i % 4 == 0 this applies to 500 of the 2000 files.
        std::uint32_t size = static_cast<std::uint32_t>(picture.size());
        for (int s = 24; s >= 0; s -= 8)
            frames.push_back(static_cast<std::uint8_t>(size >> s));
        frames.push_back(0);
        frames.push_back(0);
        frames.insert(frames.end(), picture.begin(), picture.end());
    }
    // 1024 zero bytes of padding, counted in the tag size written below.
    frames.resize(frames.size() + 1024, 0);
    // The size field written next counts everything after the ten header bytes, frames and padding
    // alike.
    Bytes out = {'I', 'D', '3', 3, 0, 0};
    PutSynchsafe(out, static_cast<std::uint32_t>(frames.size()));
    out.insert(out.end(), frames.begin(), frames.end());
    return out;
}

// This audio follows every tag: a 5 s sine MP3 made by ffmpeg with no ID3v2 tag and no Xing header
// of its own, so the prepended tag is the only one.
Bytes Audio(const fs::path& dir) {
    fs::path mp3 = dir / "base.mp3";
    std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=5 -ac 2 -c:a libmp3lame "
                      "-b:a 128k -id3v2_version 0 -write_xing 0 '" +
                      mp3.string() + "'";
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(mp3, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Bytes frames; // no ffmpeg: plain MPEG 1 layer III frames
    // 190 frames of 417 bytes each, 79,230 bytes in all.
    for (int f = 0; f < 190; ++f) {
        Bytes frame(417, 0x55);
        frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x00;
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    return frames;
}

template <class F>
double FilesPerSecond(const std::vector<std::string>& files, F&& read, std::size_t& named) {
    auto start = std::chrono::steady_clock::now();
    named = 0;
    for (const std::string& f : files)
        named += read(f);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return files.size() / seconds;
}

} // namespace

int main() {
    // The process id in the name keeps runs side by side from sharing files.
    fs::path dir = fs::temp_directory_path() / ("lorvane-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Bytes audio = Audio(dir);
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        fs::path p = dir / ("Band - Track " + std::to_string(i) + ".mp3");
        Bytes tag = Tag(i);
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(tag.data()), static_cast<std::streamsize>(tag.size()));
        out.write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size()));
        files.push_back(p.string());
    }

    // RTLD_NOW resolves every symbol of the module while loading, so an unresolved one fails here
    // rather than during the rounds.
    void* module = dlopen(LORVANE_MODULE, RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "cannot load %s: %s\n", LORVANE_MODULE, dlerror());
        return 1;
    }
    auto getTag2List = reinterpret_cast<void (*)(const char*, char**)>(dlsym(module, "Get_Tag2List"));
    // A file counts as named when Get_Tag2List leaves a non-null, non-empty string.
    auto lorvane = [&](const std::string& f) {
        char* name = nullptr;
        getTag2List(f.c_str(), &name);
        return name != nullptr && name[0] != 0;
    };
    auto taglib = [](const std::string& f) {
        // The second argument false tells TagLib not to read audio properties, so only the tag is
        // parsed.
        TagLib::FileRef ref(f.c_str(), false);
        if (ref.isNull() || !ref.tag())
            return false;
        std::string name = ref.tag()->artist().to8Bit(true) + "- " + ref.tag()->title().to8Bit(true);
        return !name.empty();
    };

    // Alternating rounds, best of each, so both read from the same warm page cache.
    double best = 0, bestTaglib = 0;
    std::size_t named = 0, namedTaglib = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Higher is better, so std::max keeps each reader's best round; named and namedTaglib hold
        // the last round's counts.
        best = std::max(best, FilesPerSecond(files, lorvane, named));
        bestTaglib = std::max(bestTaglib, FilesPerSecond(files, taglib, namedTaglib));
    }
    std::printf("Get_Tag2List: %.0f files/s (%zu of %d named)\n", best, named, kFiles);
    std::printf("TagLib artist+title (baseline): %.0f files/s (%zu of %d read)\n", bestTaglib, namedTaglib,
                kFiles);
    std::printf("ratio Lorvane/TagLib: %.2f (goal: at least 1.00)\n", best / bestTaglib);
    dlclose(module);
    fs::remove_all(dir);
    // Exit status 0 only when Get_Tag2List named every file in the last round; the ratio against
    // TagLib does not affect it.
    return named == static_cast<std::size_t>(kFiles) ? 0 : 1;
}
