// MIDI add-on: Standard MIDI files (also RIFF "RMID" and karaoke files). FluidSynth lives in a
// back-end module mapped at the first file that really is MIDI, so an idle player does not carry it.
#include "engine/addon_entry.h"
#include "engine/backend/backend_module.h"
#include "engine/engine_abi.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace vornel::engine;

constexpr char kSynthFile[] = "VornelMidiSynth.so";
constexpr char kSynthEntry[] = "VornelMidiSynthEntry";

// The back-end's own add-on table; nullptr when it is missing or broken.
const VornelEngineAddonApi* Synth() {
    static BackendModule module(kSynthFile, kSynthEntry);
    static const VornelEngineAddonApi* const api = []() -> const VornelEngineAddonApi* {
        auto entry = reinterpret_cast<VornelEngineAddonEntryFn>(module.Entry());
        const VornelEngineAddonApi* table = entry ? entry() : nullptr;
        if (!table || table->abi_major != VORNEL_ENGINE_ABI_MAJOR ||
            table->table_size < sizeof(VornelEngineAddonApi) || !table->source_open || !table->source_ops ||
            !table->source_ops())
            return nullptr;
        return table;
    }();
    return api;
}

// The player offers every file no other decoder took to each add-on: only a MIDI header is worth
// mapping the synthesiser for.
bool HasMidiHeader(const char* path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    unsigned char head[12];
    if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return false;
    return std::memcmp(head, "MThd", 4) == 0 ||
           (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "RMID", 4) == 0);
}

void* SourceOpen(const char* path, const char* options) {
    if (!path || !HasMidiHeader(path))
        return nullptr;
    const VornelEngineAddonApi* synth = Synth();
    return synth ? synth->source_open(path, options) : nullptr;
}

// Sources exist only once the back-end is mapped, so these always find it.
const VornelSourceOps& SynthOps() {
    return *Synth()->source_ops();
}

int64_t Read(void* source, float* out, int64_t frames) {
    return SynthOps().read(source, out, frames);
}
int Seek(void* source, int64_t frame) {
    return SynthOps().seek(source, frame);
}
int64_t LengthFrames(void* source) {
    return SynthOps().length_frames(source);
}
void Info(void* source, uint32_t* freq, uint32_t* channels) {
    SynthOps().info(source, freq, channels);
}
int64_t FileBytes(void* source) {
    return SynthOps().file_bytes(source);
}
size_t Tag(void* source, const char* key, char* buf, size_t size) {
    return SynthOps().tag(source, key, buf, size);
}
void Close(void* source) {
    SynthOps().close(source);
}

const VornelSourceOps kOps = {
    .read = &Read,
    .seek = &Seek,
    .length_frames = &LengthFrames,
    .info = &Info,
    .file_bytes = &FileBytes,
    .tag = &Tag,
    .close = &Close,
};

constexpr char kName[] = "midi";

} // namespace

extern "C" __attribute__((visibility("default"))) const VornelEngineAddonApi* VornelEngineAddonEntry(void) {
    return &AddonTable<kName, &SourceOpen, &kOps>::kApi;
}
