/*
 * Reads a CD audio track file: a 44-byte RIFF block with a "CDDAfmt " chunk that gives the track
 * number, disc serial, position and length. Names come from the CD player's ini database. The
 * section is the serial in upper-case hex. The track's title is keyed by its decimal track number,
 * and the artist and album are under "artist" and "title". A missing database gives empty names,
 * while the file still counts as valid.
 */
#include "lorvane/cda/cda_track.h"

#include <cstdio>
#include <vector>

#include "base/ini_file.h"
#include "lorvane/toolkit/byte_view.h"
#include "lorvane/toolkit/player_settings.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

// A name of the CD player database; empty when it is not there.
std::string DatabaseName(const vornel::base::IniText& database, const std::string& section,
                         const std::string& key) {
    // Values are decoded as 8-bit text. A missing section or key gives an empty string.
    return Decode8Bit(database.Value(section, key).value_or(std::string()));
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
    // The track number is at offset 22 and the serial at 24.
    fields_.track = b.u16le(22);
    serial_ = b.u32le(24);
    char section[16];
    // Example: serial 0x1A2B3C4D gives the section "1A2B3C4D".
    std::snprintf(section, sizeof section, "%02X", static_cast<unsigned>(serial_));
    // An unreadable database becomes empty text, so every lookup comes back empty.
    const vornel::base::IniText database(vornel::base::ReadIniFile(databasePath).value_or(std::string()));
    valid_ = true;
    fields_.title = DatabaseName(database, section, std::to_string(fields_.track));
    fields_.artist = DatabaseName(database, section, "artist");
    fields_.album = DatabaseName(database, section, "title");
    // Both values are divided by 75. Example: a raw length of 22500 gives 300.
    duration_ = b.u32le(32) / 75.0;
    position_ = b.u32le(28) / 75.0;
    return true;
}

} // namespace lorvane
