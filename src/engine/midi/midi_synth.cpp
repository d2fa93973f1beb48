// The MIDI add-on's synthesiser back-end: Standard MIDI files (also RIFF "RMID" and karaoke files)
// rendered by FluidSynth with a General MIDI sound font. The add-on maps it at its first MIDI open.
#include "engine/addon_entry.h"
#include "engine/engine_abi.h"
#include "engine/midi/smf_timing.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

using namespace vornel::engine;

// Larger files are refused before any byte is read; 16 << 20 is 16,777,216 bytes.
constexpr int64_t kMaxMidiBytes = 16 << 20;
// Tried in this order when the options name no sound font that exists; the first existing path is
// used, and if none exists the open fails.
const char* const kDefaultFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                     "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                     "/usr/share/sounds/sf2/FluidR3_GM.sf2"};

// One open file: the FluidSynth settings, synth and player it owns, the parsed tempo map that
// turns frames into ticks, the frame the next Read renders, the length in frames, and the file's
// size on disk.
struct MidiSource {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    SmfTiming timing;
    int64_t frame = 0;
    int64_t lengthFrames = 0;
    int64_t fileBytes = 0;

    // The player plays on the synth and the synth was built from the settings, so they are freed
    // in that order; any of them may still be null when an open stopped partway.
    ~MidiSource() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
    // The player needs a fresh start to go backwards reliably.
    bool Restart(int64_t tick) {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        // Resetting the synth drops the sound state the old player left behind, so a seek starts
        // the new position from silence.
        fluid_synth_system_reset(synth);
        player = new_fluid_player(synth);
        if (!player)
            return false;
        const auto& smf = timing.SmfBytes();
        if (fluid_player_add_mem(player, smf.data(), smf.size()) != FLUID_OK)
            return false;
        if (fluid_player_play(player) != FLUID_OK)
            return false;
        // The player's seek takes an int tick, hence the clamp; tick 0 needs no seek since a fresh
        // player starts there.
        if (tick > 0)
            fluid_player_seek(player, static_cast<int>(std::min<int64_t>(tick, INT32_MAX)));
        return true;
    }
};

void* OpenUnguarded(const char* path, const char* options) {
    if (!path)
        return nullptr;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // 14 bytes is the least a full MThd header needs: four tag bytes, a four-byte length and six
    // bytes of header data.
    if (error || size < 14 || size > static_cast<uintmax_t>(kMaxMidiBytes))
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return nullptr;
    auto* source = new (std::nothrow) MidiSource();
    if (!source)
        return nullptr;
    source->fileBytes = static_cast<int64_t>(size);
    if (!source->timing.Parse(bytes)) {
        delete source;
        return nullptr;
    }
    std::string font = AddonOption(options, "SoundFont");
    if (font.empty() || !std::filesystem::exists(font, error)) {
        font.clear();
        for (const char* candidate : kDefaultFonts)
            if (std::filesystem::exists(candidate, error)) {
                font = candidate;
                break;
            }
    }
    source->settings = new_fluid_settings();
    if (font.empty() || !source->settings) {
        delete source;
        return nullptr;
    }
    fluid_settings_setnum(source->settings, "synth.sample-rate", VORNEL_ENGINE_RATE);
    // The player's clock follows the samples rendered, so decoding may run faster than real time.
    fluid_settings_setstr(source->settings, "player.timing-source", "sample");
    fluid_settings_setint(source->settings, "synth.lock-memory", 0);
    source->synth = new_fluid_synth(source->settings);
    if (!source->synth || fluid_synth_sfload(source->synth, font.c_str(), 1) == FLUID_FAILED ||
        !source->Restart(0)) {
        delete source;
        return nullptr;
    }
    // The length comes from the tempo map, not from the player, rounded to the nearest frame; Read
    // returns 0 once this many frames have been rendered.
    source->lengthFrames = static_cast<int64_t>(source->timing.LengthSeconds() * VORNEL_ENGINE_RATE + 0.5);
    return source;
}

// Nothing thrown here may reach the add-on that calls in.
void* SourceOpen(const char* path, const char* options) {
    // Any std::exception from OpenUnguarded becomes a null handle, the same answer as any other
    // failed open.
    try {
        return OpenUnguarded(path, options);
    } catch (const std::exception&) {
        return nullptr;
    }
}

int64_t Read(void* handle, float* out, int64_t frames) {
    auto* source = static_cast<MidiSource*>(handle);
    const int64_t n = std::min(frames, source->lengthFrames - source->frame);
    if (n <= 0)
        return 0;
    int64_t done = 0;
    while (done < n) {
        // At most 4096 frames go to each FluidSynth call; out is interleaved stereo, so frame f
        // starts at out[2f], with left samples at even offsets and right samples at odd ones.
        const int step = static_cast<int>(std::min<int64_t>(n - done, 4096));
        float* at = out + done * 2;
        // On failure the frames already written are returned, or -1 if none were.
        if (fluid_synth_write_float(source->synth, step, at, 0, 2, at, 1, 2) != FLUID_OK)
            return done > 0 ? done : -1;
        done += step;
    }
    source->frame += n;
    return n;
}

int Seek(void* handle, int64_t frame) {
    auto* source = static_cast<MidiSource*>(handle);
    if (frame < 0)
        return -1;
    // A target past the end is clamped to lengthFrames, turned into seconds and then into a tick
    // through the tempo map, and the player is rebuilt and sought there; e.g. with division 96 and
    // the default tempo, a frame half a second in maps to tick 96.
    frame = std::min(frame, source->lengthFrames);
    const int64_t tick = source->timing.SecondsToTick(static_cast<double>(frame) / VORNEL_ENGINE_RATE);
    if (!source->Restart(tick))
        return -1;
    source->frame = frame;
    return 0;
}

int64_t LengthFrames(void* handle) {
    return static_cast<MidiSource*>(handle)->lengthFrames;
}

void Info(void*, uint32_t* freq, uint32_t* channels) {
    if (freq)
        *freq = VORNEL_ENGINE_RATE;
    if (channels)
        *channels = 2;
}

int64_t FileBytes(void* handle) {
    return static_cast<MidiSource*>(handle)->fileBytes;
}

const VornelSourceOps kOps = {
    .read = &Read,
    .seek = &Seek,
    .length_frames = &LengthFrames,
    .info = &Info,
    .file_bytes = &FileBytes,
    .tag = &NoSourceTags, // MIDI files carry no tags the player reads
    .close = &DeleteSource<MidiSource>,
};

constexpr char kName[] = "midi-synth";

} // namespace

// Exported under the name the MIDI add-on looks up; the add-on uses this table only after
// CheckAddonTable and SourceOpsComplete accept it.
extern "C" __attribute__((visibility("default"))) const VornelEngineAddonApi* VornelMidiSynthEntry(void) {
    return &AddonTable<kName, &SourceOpen, &kOps>::kApi;
}
