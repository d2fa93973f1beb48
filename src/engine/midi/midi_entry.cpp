// MIDI add-on: Standard MIDI files (also RIFF "RMID" and karaoke files). FluidSynth lives in a
// back-end module mapped at the first file that really is MIDI, so an idle player does not carry it.
#include "engine/addon_entry.h"
#include "engine/backend/backend_module.h"
#include "engine/engine_abi.h"
#include "engine/table_check.h"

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
        if (!CheckAddonTable(table).Usable() || !SourceOpsComplete(table->source_ops()))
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

// Asked only for a source that opened, so the back-end is mapped: its sources run its own table.
const VornelSourceOps* SynthOps() {
    const VornelEngineAddonApi* synth = Synth();
    return synth ? synth->source_ops() : nullptr;
}

constexpr char kName[] = "midi";

} // namespace

extern "C" __attribute__((visibility("default"))) const VornelEngineAddonApi* VornelEngineAddonEntry(void) {
    return &AddonApi<kName, &SourceOpen, &SynthOps>::kApi;
}
