#pragma once

#include <cstdint>
#include <string>

#include "lorvane/toolkit/byte_source.h"
#include "lorvane/toolkit/tag_fields.h"

namespace lorvane {

// A ".cda" CD track file and the track's names from the CD player database "cdplayer.ini".
class TCDAtrack {
public:
    void Reset();
    bool ReadFromFile(const std::string& path);
    // Reads the 44 bytes and looks the names up in the database file at databasePath.
    bool Read(const ByteSource& source, const std::string& databasePath);

    bool Valid() const { return valid_; }
    // Title, artist, album and track; a CD track has no other field.
    const TagFields& Fields() const { return fields_; }
    double Duration() const { return duration_; }
    double Position() const { return position_; }
    std::uint32_t DiscSerial() const { return serial_; }

    // Where the database lives: the player's own folder (vornel::base::SettingsFolder) +
    // "cdplayer.ini".
    static std::string DatabasePath();

private:
    bool valid_ = false;
    TagFields fields_;
    double duration_ = 0;
    double position_ = 0;
    std::uint32_t serial_ = 0;
};

} // namespace lorvane
