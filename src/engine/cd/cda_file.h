#pragma once

#include <cstdint>
#include <vector>

// The 44-byte ".cda" file that names one audio CD track (little-endian): "RIFF" (0), size (4),
// "CDDA" (8), "fmt " (12), chunk size (16), version (20, 16-bit), track number (22, 16-bit), disc
// serial (24), start sector (28), length in sectors (32), start and length as minute/second/frame.
struct CdaTrackFile {
    uint16_t track = 0;
    uint32_t serial = 0;
    uint32_t startSector = 0;
    uint32_t lengthSectors = 0;
};

// False when the bytes are not a CD track file or name track 0.
bool ParseCdaFile(const std::vector<uint8_t>& bytes, CdaTrackFile* out);
