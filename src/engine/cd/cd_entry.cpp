// CD audio add-on: a ".cda" track file names a track that is read from the CD device (setting
// CdDevice, else libcdio's default drive; a .cue/.bin image works too) through libcdio-paranoia.
#include "engine/addon_entry.h"
#include "engine/cd/cda_file.h"
#include "engine/engine_abi.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <strings.h>

namespace {

using namespace vornel::engine;

// A raw sector holds interleaved 16-bit stereo, four bytes per frame, so sector and frame
// positions convert through this factor.
constexpr int kFramesPerSector = CDIO_CD_FRAMESIZE_RAW / 4; // 588 stereo 16-bit frames

// Case-insensitive, so "Disc.CUE" counts as a cue sheet.
bool EndsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// One open track: the libcdio handle, for a real drive a paranoia reader over it, and one sector
// from which Read hands out frames.
struct CdSource {
    CdIo_t* cdio = nullptr;
    cdrom_drive_t* drive = nullptr;
    cdrom_paranoia_t* paranoia = nullptr;
    lsn_t first = 0;      // first sector of the track
    lsn_t sectors = 0;    // sectors in the track
    lsn_t nextSector = 0; // relative to first
    int16_t sector[CDIO_CD_FRAMESIZE_RAW / 2] = {};
    int sectorFrames = 0; // frames of sector not handed out yet
    int sectorAt = 0;
    int64_t skip = 0; // frames to drop from the next sector after a seek inside it

    // Freed in reverse order of creation; the drive is closed without freeing cdio, which is
    // destroyed last.
    ~CdSource() {
        if (paranoia)
            cdio_paranoia_free(paranoia);
        if (drive)
            cdio_cddap_close_no_free_cdio(drive);
        if (cdio)
            cdio_destroy(cdio);
    }

    // False at the track's end or on a read error. Paranoia reads from the position its own seeks
    // set, so nextSector only counts there; an image is read by absolute sector. The 3 caps
    // paranoia's retries.
    bool ReadSector() {
        if (nextSector >= sectors)
            return false;
        if (paranoia) {
            const int16_t* data = cdio_paranoia_read_limited(paranoia, nullptr, 3);
            if (!data)
                return false;
            std::memcpy(sector, data, sizeof sector);
        } else if (cdio_read_audio_sectors(cdio, sector, first + nextSector, 1) != DRIVER_OP_SUCCESS) {
            return false;
        }
        ++nextSector;
        sectorFrames = kFramesPerSector;
        sectorAt = 0;
        return true;
    }
};

// An empty setting takes libcdio's default drive; .cue and .bin open as images, anything else lets
// libcdio choose the driver.
CdIo_t* OpenDevice(const std::string& device) {
    if (device.empty()) {
        char* fallback = cdio_get_default_device(nullptr);
        if (!fallback)
            return nullptr;
        CdIo_t* cdio = cdio_open(fallback, DRIVER_DEVICE);
        cdio_free(fallback);
        return cdio;
    }
    if (EndsWith(device, ".cue"))
        return cdio_open_cue(device.c_str());
    if (EndsWith(device, ".bin"))
        return cdio_open_bincue(device.c_str());
    return cdio_open(device.c_str(), DRIVER_UNKNOWN);
}

// Every failure deletes what was built and returns nullptr; a track that is missing or not audio
// is refused before any reading starts.
void* SourceOpen(const char* path, const char* options) {
    if (!path)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(44);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), 44))
        return nullptr;
    CdaTrackFile file;
    if (!ParseCdaFile(bytes, &file))
        return nullptr;
    auto* source = new (std::nothrow) CdSource();
    if (!source)
        return nullptr;
    source->cdio = OpenDevice(AddonOption(options, "CdDevice"));
    if (!source->cdio) {
        delete source;
        return nullptr;
    }
    const track_t track = static_cast<track_t>(file.track);
    const track_t firstTrack = cdio_get_first_track_num(source->cdio);
    const track_t tracks = cdio_get_num_tracks(source->cdio);
    // With first track 1 and 12 tracks, 1 to 12 pass and 13 fails.
    if (firstTrack == CDIO_INVALID_TRACK || track < firstTrack || track >= firstTrack + tracks ||
        cdio_get_track_format(source->cdio, track) != TRACK_FORMAT_AUDIO) {
        delete source;
        return nullptr;
    }
    source->first = cdio_get_track_lsn(source->cdio, track);
    const lsn_t last = cdio_get_track_last_lsn(source->cdio, track);
    if (source->first == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < source->first) {
        delete source;
        return nullptr;
    }
    // Both ends inclusive: 0 to 149 gives 150 sectors, or 88200 frames.
    source->sectors = last - source->first + 1;
    // A real drive is read through paranoia's verified reads; an image has nothing to verify.
    if (cdio_get_driver_id(source->cdio) != DRIVER_BINCUE) {
        source->drive = cdio_cddap_identify_cdio(source->cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        if (source->drive && cdio_cddap_open(source->drive) == 0) {
            source->paranoia = cdio_paranoia_init(source->drive);
            if (source->paranoia) {
                // Full checking without never-skip, so paranoia may give up on a bad spot rather
                // than retry endlessly.
                paranoia_modeset(source->paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
                cdio_paranoia_seek(source->paranoia, source->first, SEEK_SET);
            }
        }
    }
    return source;
}

// Returns fewer frames than asked only when the track ends or a read fails; samples divide by
// 32768 into -1..1.
int64_t Read(void* handle, float* out, int64_t frames) {
    auto* source = static_cast<CdSource*>(handle);
    int64_t done = 0;
    while (done < frames) {
        if (source->sectorFrames == 0) {
            if (!source->ReadSector())
                break;
            // A seek to frame 1000 leaves skip 412, so 412 of this sector's 588 frames are passed
            // over and 176 remain.
            const int drop = static_cast<int>(std::min<int64_t>(source->skip, source->sectorFrames));
            source->sectorAt += drop;
            source->sectorFrames -= drop;
            source->skip -= drop;
            continue;
        }
        const int n = static_cast<int>(std::min<int64_t>(frames - done, source->sectorFrames));
        for (int i = 0; i < n * 2; ++i)
            out[done * 2 + i] = static_cast<float>(source->sector[source->sectorAt * 2 + i]) / 32768.f;
        source->sectorAt += n;
        source->sectorFrames -= n;
        done += n;
    }
    return done;
}

// A seek past the end is clamped, so nextSector equals sectors and the next Read gives 0; clearing
// sectorFrames forces a fresh fetch.
int Seek(void* handle, int64_t frame) {
    auto* source = static_cast<CdSource*>(handle);
    if (frame < 0)
        return -1;
    const int64_t total = static_cast<int64_t>(source->sectors) * kFramesPerSector;
    frame = std::min(frame, total);
    source->nextSector = static_cast<lsn_t>(frame / kFramesPerSector);
    source->skip = frame % kFramesPerSector;
    source->sectorFrames = 0;
    if (source->paranoia)
        cdio_paranoia_seek(source->paranoia, source->first + source->nextSector, SEEK_SET);
    return 0;
}

int64_t LengthFrames(void* handle) {
    return static_cast<int64_t>(static_cast<CdSource*>(handle)->sectors) * kFramesPerSector;
}

// CD audio is 44.1 kHz stereo whatever the handle.
void Info(void*, uint32_t* freq, uint32_t* channels) {
    if (freq)
        *freq = 44100;
    if (channels)
        *channels = 2;
}

// Raw audio bytes of the whole track.
int64_t FileBytes(void* handle) {
    return static_cast<int64_t>(static_cast<CdSource*>(handle)->sectors) * CDIO_CD_FRAMESIZE_RAW;
}

const VornelSourceOps kOps = {
    .read = &Read,
    .seek = &Seek,
    .length_frames = &LengthFrames,
    .info = &Info,
    .file_bytes = &FileBytes,
    .tag = &NoSourceTags, // track names come from the tag library's CD player database
    .close = &DeleteSource<CdSource>,
};

constexpr char kName[] = "cd";

} // namespace

extern "C" __attribute__((visibility("default"))) const VornelEngineAddonApi* VornelEngineAddonEntry(void) {
    return &AddonTable<kName, &SourceOpen, &kOps>::kApi;
}
