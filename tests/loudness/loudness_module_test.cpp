// The scanner as the player reaches it: the module's table, called the way the player calls it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/module_loader.h"
#include "lorvane/builders.h"
#include "lorvane/file/replay_gain.h"
#include "loudness/loudness_abi.h"

using namespace lvtest;

namespace {

// Loads the scanner module from VORNEL_BIN_DIR/Modules, or from the current folder when the
// variable is unset, and returns the table its entry gives. A failed load records a non-fatal
// failure with the loader's message and returns null, which the caller's ASSERT turns into a stop.
const VornelLoudnessTable* LoadTable(LoadedModule& module) {
    const char* bin = std::getenv("VORNEL_BIN_DIR");
    std::string error;
    module = LoadModule(std::string(bin ? bin : ".") + "/Modules/VornelLoudness.so", {VORNEL_LOUDNESS_ENTRY},
                        &error);
    EXPECT_TRUE(module.IsLoaded()) << error;
    if (!module.IsLoaded())
        return nullptr;
    auto entry = reinterpret_cast<VornelLoudnessEntryFn>(module.Symbol(VORNEL_LOUDNESS_ENTRY));
    return entry();
}

// Filled by the progress callback: how many times it ran, and the done and total counts of its
// latest call.
struct Counter {
    std::size_t calls = 0, last = 0, total = 0;
};

TEST(LoudnessModule, ScansThroughItsTable) {
    LoadedModule module;
    const VornelLoudnessTable* table = LoadTable(module);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->version, VORNEL_LOUDNESS_ABI_VERSION);
    EXPECT_EQ(table->size, sizeof(VornelLoudnessTable));

    TempDir dir;
    const std::string tone = dir.path("tone.flac");
    ASSERT_EQ(
        RunCommand("ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                   "'aevalsrc=0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*1000*t):s=44100:d=3' -metadata album=Ep " +
                   Quote(tone)),
        0);
    const std::string junk = dir.write("junk.ogg", B("not audio"));
    // Zero-initialised so that every outcome, measurement and text field starts empty before Scan
    // fills it.
    VornelLoudnessFile files[2] = {};
    files[0].path = tone.c_str();
    files[1].path = junk.c_str();
    Counter counter;
    const std::int32_t cancel = 0;
    // Scans both files with the cancel flag left at zero. The result is the count of failed files,
    // here only the junk one, and progress is expected once per file, ending at done 2.
    const int failed = table->Scan(
        files, 2, 1,
        [](void* user, size_t done, size_t total) {
            auto* c = static_cast<Counter*>(user);
            ++c->calls;
            c->last = done;
            c->total = total;
        },
        &counter, &cancel);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(counter.calls, 2u);
    EXPECT_EQ(counter.last, 2u);
    EXPECT_EQ(files[0].outcome, VORNEL_LOUDNESS_WRITTEN);
    EXPECT_NEAR(files[0].integratedLufs, -20.0, 0.1);
    EXPECT_EQ(files[0].inAlbum, 1);
    EXPECT_STREQ(files[0].album, "Ep");
    EXPECT_EQ(files[1].outcome, VORNEL_LOUDNESS_MEASURE_FAILED);
    EXPECT_GT(std::strlen(files[1].error), 0u);
    // The tone's amplitude 0.1 is -20 dBFS and reads -20 LUFS, so the written track gain is -18 -
    // (-20) = 2 dB.
    EXPECT_NEAR(lorvane::ReadReplayGain(tone).trackGainDb.value_or(0), 2.0, 0.1);

    // Cancelled before it starts: nothing is measured or written.
    const std::int32_t cancelled = 1;
    VornelLoudnessFile again[1] = {};
    again[0].path = junk.c_str();
    EXPECT_EQ(table->Scan(again, 1, 1, nullptr, nullptr, &cancelled), 0);
    EXPECT_EQ(again[0].outcome, VORNEL_LOUDNESS_CANCELLED);
}

} // namespace
