#include "lorvane/cda/cda_track.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "lorvane/toolkit/byte_view.h"
#include "lorvane/toolkit/player_settings.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

constexpr std::size_t kMaxIniBytes = 4u << 20;

// The keys of one section of an INI file (names compared without regard to case).
std::map<std::string, std::string> ReadSection(const std::string& path, const std::string& section) {
    std::map<std::string, std::string> keys;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return keys;
    std::string line;
    std::size_t total = 0;
    bool inside = false;
    const std::string wanted = ToUpperAscii(section);
    while (std::getline(in, line) && total < kMaxIniBytes) {
        total += line.size() + 1;
        line = Trim(line);
        if (!line.empty() && line.front() == '[') {
            std::size_t close = line.find(']');
            inside = close != std::string::npos && ToUpperAscii(Trim(line.substr(1, close - 1))) == wanted;
            continue;
        }
        std::size_t eq = line.find('=');
        if (inside && eq != std::string::npos) {
            std::string key = ToUpperAscii(Trim(line.substr(0, eq)));
            if (!keys.count(key))
                keys[key] = Decode8Bit(Trim(line.substr(eq + 1)));
        }
    }
    return keys;
}

} // namespace

void TCDAtrack::Reset() {
    *this = TCDAtrack();
}

std::string TCDAtrack::DatabasePath() {
    return PlayerFolderFile("cdplayer.ini");
}

bool TCDAtrack::ReadFromFile(const std::string& path) {
    Reset();
    auto source = FileSource::open(path);
    return source && Read(*source, DatabasePath());
}

bool TCDAtrack::Read(const ByteSource& source, const std::string& databasePath) {
    Reset();
    std::vector<std::uint8_t> bytes;
    if (!source.readAt(0, 44, bytes))
        return false;
    ByteView b(bytes);
    if (!b.startsWith("RIFF") || !b.startsWith("CDDAfmt ", 8))
        return true;
    track_ = b.u16le(22);
    serial_ = b.u32le(24);
    char section[16];
    std::snprintf(section, sizeof section, "%02X", static_cast<unsigned>(serial_));
    auto keys = ReadSection(databasePath, section);
    valid_ = true;
    title_ = keys[std::to_string(track_)];
    artist_ = keys["ARTIST"];
    album_ = keys["TITLE"];
    duration_ = b.u32le(32) / 75.0;
    position_ = b.u32le(28) / 75.0;
    return true;
}

} // namespace lorvane
