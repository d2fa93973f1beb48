/*
 * Checks the RIFF and CDDA signature of a .cda track file and copies its little-endian track,
 * serial and sector fields into a CdaTrackFile.
 */
#include "engine/cd/cda_file.h"

#include <cstring>

namespace {
// Builds the value from the last byte down; bytes past the end read as zero.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | (at + static_cast<size_t>(i) < b.size() ? b[at + static_cast<size_t>(i)] : 0);
    return v;
}
} // namespace

bool ParseCdaFile(const std::vector<uint8_t>& bytes, CdaTrackFile* out) {
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "CDDAfmt ", 8) != 0)
        return false;
    CdaTrackFile file;
    file.track = static_cast<uint16_t>(Le(bytes, 22, 2));
    file.serial = Le(bytes, 24, 4);
    file.startSector = Le(bytes, 28, 4);
    file.lengthSectors = Le(bytes, 32, 4);
    if (file.track == 0 || file.track > 99)
        return false;
    if (out)
        *out = file;
    return true;
}
