// The checks every engine table passes before use, and the catch-all behind every module entry.
#include "core/module_boundary.h"
#include "engine/addon_entry.h"
#include "engine/core/decode_backend.h"
#include "engine/table_check.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

using namespace vornel::engine;

namespace {

// These stubs only fill the table so that none of its entries is null.
void* OpenNothing(const char*, const char*) {
    return nullptr;
}
const VornelSourceOps* NoOps() {
    return nullptr;
}
const char* Name() {
    return "test";
}

// A table that passes every check: current major and minor, its own size, and every entry set.
// Each case spoils one field of a fresh copy.
VornelEngineAddonApi GoodAddon() {
    return {.abi_major = VORNEL_ENGINE_ABI_MAJOR,
            .abi_minor = VORNEL_ENGINE_ABI_MINOR,
            .table_size = sizeof(VornelEngineAddonApi),
            .name = &Name,
            .source_open = &OpenNothing,
            .source_ops = &NoOps};
}

// Counted by the throwing read and close, not by seek, so the guard test can show the real
// operations ran before their exceptions were caught.
int thrownCalls = 0;

int64_t ThrowingRead(void*, float*, int64_t) {
    ++thrownCalls;
    throw std::runtime_error("decoder fault");
}
// Throws an int to show that the guard catches more than std::exception.
int ThrowingSeek(void*, int64_t) {
    throw 42; // not even a std::exception
}
void ThrowingClose(void*) {
    ++thrownCalls;
    throw std::bad_alloc();
}
VornelChannel* ThrowingCreate(VornelEngine*, const char*, uint32_t, VornelAbortCheck, void*) {
    throw std::bad_alloc();
}
double Half(VornelChannel*, int64_t bytes) {
    return static_cast<double>(bytes) / 2;
}

// length_frames, info and file_bytes are left null, so SourceOpsComplete refuses these ops as they
// are but accepts their guarded wrapper.
const VornelSourceOps kThrowingOps = {.read = &ThrowingRead,
                                      .seek = &ThrowingSeek,
                                      .length_frames = nullptr,
                                      .info = nullptr,
                                      .file_bytes = nullptr,
                                      .tag = &NoSourceTags,
                                      .close = &ThrowingClose};

} // namespace

TEST(EngineTableCheck, RefusesEveryTableItCannotTrust) {
    struct Case {
        const char* what;
        void (*spoil)(VornelEngineAddonApi&);
        TableFault fault;
    };
    // An older minor and a larger table are accepted. A newer minor, another major, a short table
    // and a null first or last entry are refused.
    const Case cases[] = {
        {"good", [](VornelEngineAddonApi&) {}, TableFault::None},
        {"older minor", [](VornelEngineAddonApi& t) { t.abi_minor = 0; }, TableFault::None},
        {"larger table", [](VornelEngineAddonApi& t) { t.table_size += 8; }, TableFault::None},
        {"other major", [](VornelEngineAddonApi& t) { t.abi_major += 1; }, TableFault::OtherMajor},
        // The MIDI front once took a synthesiser table of a newer minor version.
        {"newer minor", [](VornelEngineAddonApi& t) { t.abi_minor += 1; }, TableFault::NewerMinor},
        {"short table", [](VornelEngineAddonApi& t) { t.table_size -= 8; }, TableFault::TooSmall},
        {"first entry empty", [](VornelEngineAddonApi& t) { t.name = nullptr; }, TableFault::EmptyEntry},
        {"last entry empty", [](VornelEngineAddonApi& t) { t.source_ops = nullptr; }, TableFault::EmptyEntry},
    };
    for (const Case& c : cases) {
        VornelEngineAddonApi table = GoodAddon();
        c.spoil(table);
        const TableVerdict verdict = CheckAddonTable(&table);
        EXPECT_EQ(verdict.fault, c.fault) << c.what;
        // For every case the fault text is empty exactly when the verdict is usable.
        EXPECT_EQ(TableFaultText(&table, verdict).empty(), verdict.Usable()) << c.what;
    }
    VornelEngineAddonApi noSourceOps = GoodAddon();
    noSourceOps.source_ops = nullptr;
    // Entries are counted from name as 0, so source_ops, the third, is entry 2.
    EXPECT_EQ(TableFaultText(&noSourceOps, CheckAddonTable(&noSourceOps)), "table entry 2 is empty");
    EXPECT_EQ(CheckAddonTable(nullptr).fault, TableFault::NoTable);
    EXPECT_EQ(CheckCoreTable(nullptr).fault, TableFault::NoTable);
}

TEST(EngineTableCheck, DecodeTableAndSourceOperationsAreCheckedTheSameWay) {
    VornelDecodeApi decode = {
        .abi_major = VORNEL_ENGINE_ABI_MAJOR,
        .abi_minor = VORNEL_ENGINE_ABI_MINOR,
        .table_size = sizeof(VornelDecodeApi),
        .open = [](const char*, int, VornelAbortCheck, void*, uint32_t*) -> void* { return nullptr; },
        .ops = &kThrowingOps,
        .downloaded_bytes = [](void*) -> int64_t { return 0; },
        .abort = [](void*) {}};
    // CheckTable takes the offset of the first entry, so the same check covers any table whose
    // header fields come before its entries.
    EXPECT_TRUE(CheckTable(&decode, offsetof(VornelDecodeApi, open)).Usable());
    decode.ops = nullptr;
    EXPECT_EQ(CheckTable(&decode, offsetof(VornelDecodeApi, open)).fault, TableFault::EmptyEntry);
    decode.ops = &kThrowingOps;
    decode.abi_major = VORNEL_ENGINE_ABI_MAJOR + 1;
    EXPECT_FALSE(CheckTable(&decode, offsetof(VornelDecodeApi, open)).Usable());

    EXPECT_FALSE(SourceOpsComplete(&kThrowingOps)); // length_frames, info and file_bytes missing
    EXPECT_FALSE(SourceOpsComplete(nullptr));
    EXPECT_TRUE(SourceOpsComplete(&GuardedSourceOps<&kThrowingOps>::kOps));
}

TEST(ModuleBoundary, EntriesAnswerTheirFailureValueInsteadOfThrowing) {
    thrownCalls = 0;
    // Wraps kThrowingOps so that each entry catches whatever the real one throws; read and seek
    // answer -1.
    const VornelSourceOps& guarded = GuardedSourceOps<&kThrowingOps>::kOps;
    float out[4];
    EXPECT_EQ(guarded.read(nullptr, out, 2), -1);
    EXPECT_EQ(guarded.seek(nullptr, 5), -1);
    guarded.close(nullptr);
    EXPECT_EQ(thrownCalls, 2); // the real operations ran

    // Guarded takes the function and its failure value as template arguments; the extra
    // parentheses keep the template's comma out of the macro's arguments.
    EXPECT_EQ((vornel::Guarded<&ThrowingCreate, nullptr>(nullptr, "x", 0, nullptr, nullptr)), nullptr);
    EXPECT_EQ((vornel::Guarded<&ThrowingRead, -1>(nullptr, out, 1)), -1);
    // Without a fault the answer and the arguments pass through unchanged.
    EXPECT_DOUBLE_EQ((vornel::Guarded<&Half>(nullptr, 9)), 4.5);
    // GuardedCall takes the fallback first and answers it only when the callable throws.
    EXPECT_EQ(vornel::GuardedCall(7, [] { return 3; }), 3);
    EXPECT_EQ(vornel::GuardedCall(7, []() -> int { throw std::logic_error("x"); }), 7);
}
