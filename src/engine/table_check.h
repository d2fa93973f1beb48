// The one check every engine table passes before its first call, on the host side and between the
// engine's own modules: the version, the size the module reports, and every entry present. A table
// that fails it is not used at all.
#ifndef VORNEL_ENGINE_TABLE_CHECK_H
#define VORNEL_ENGINE_TABLE_CHECK_H

#include "engine/engine_abi.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace vornel::engine {

enum class TableFault { None, NoTable, OtherMajor, NewerMinor, TooSmall, EmptyEntry };

struct TableVerdict {
    TableFault fault = TableFault::None;
    size_t emptyEntry = 0; // with EmptyEntry: the index of the first empty pointer after the header
    bool Usable() const { return fault == TableFault::None; }
};

// True when every pointer-sized member of table from byte firstPointer to the end of Table is set.
// The members there must all be pointers (functions or tables of functions).
template <typename Table> bool EveryPointerSet(const Table* table, size_t firstPointer, size_t* firstEmpty) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(table);
    for (size_t at = firstPointer; at + sizeof(void*) <= sizeof(Table); at += sizeof(void*)) {
        const void* pointer = nullptr;
        std::memcpy(&pointer, bytes + at, sizeof pointer);
        if (!pointer) {
            if (firstEmpty)
                *firstEmpty = (at - firstPointer) / sizeof(void*);
            return false;
        }
    }
    return true;
}

// Table starts with abi_major, abi_minor and table_size; every member from firstPointer on is a
// pointer. Another major version, a newer minor one or a smaller table than this host's is refused.
template <typename Table> TableVerdict CheckTable(const Table* table, size_t firstPointer) {
    TableVerdict verdict;
    if (!table)
        verdict.fault = TableFault::NoTable;
    else if (table->abi_major != VORNEL_ENGINE_ABI_MAJOR)
        verdict.fault = TableFault::OtherMajor;
    else if (table->abi_minor > VORNEL_ENGINE_ABI_MINOR)
        verdict.fault = TableFault::NewerMinor;
    else if (table->table_size < sizeof(Table))
        verdict.fault = TableFault::TooSmall;
    else if (!EveryPointerSet(table, firstPointer, &verdict.emptyEntry))
        verdict.fault = TableFault::EmptyEntry;
    return verdict;
}

// Why table was refused, for the host's start-up error; empty for a usable table.
template <typename Table> std::string TableFaultText(const Table* table, const TableVerdict& verdict) {
    switch (verdict.fault) {
    case TableFault::None:
        return {};
    case TableFault::NoTable:
        return "the entry function returned no table";
    case TableFault::OtherMajor:
        return "ABI " + std::to_string(table->abi_major) + " where " +
               std::to_string(VORNEL_ENGINE_ABI_MAJOR) + " is needed";
    case TableFault::NewerMinor:
        return "ABI minor " + std::to_string(table->abi_minor) + " is newer than " +
               std::to_string(VORNEL_ENGINE_ABI_MINOR);
    case TableFault::TooSmall:
        return "table of " + std::to_string(table->table_size) + " bytes, " + std::to_string(sizeof(Table)) +
               " needed";
    case TableFault::EmptyEntry:
        return "table entry " + std::to_string(verdict.emptyEntry) + " is empty";
    }
    return {};
}

// The core's and the add-ons' tables hold nothing but pointers after their header.
static_assert(sizeof(VornelEngineCoreApi) - offsetof(VornelEngineCoreApi, engine_create) ==
                  34 * sizeof(void*),
              "the core table holds only function pointers after its header");
static_assert(sizeof(VornelEngineAddonApi) - offsetof(VornelEngineAddonApi, name) == 3 * sizeof(void*),
              "the add-on table holds only function pointers after its header");

inline TableVerdict CheckCoreTable(const VornelEngineCoreApi* table) {
    return CheckTable(table, offsetof(VornelEngineCoreApi, engine_create));
}

// Checks the table only: asking for source_ops here would map a back-end that an add-on keeps
// unmapped until its first file.
inline TableVerdict CheckAddonTable(const VornelEngineAddonApi* table) {
    return CheckTable(table, offsetof(VornelEngineAddonApi, name));
}

// A source table has no header; every operation must be there.
inline bool SourceOpsComplete(const VornelSourceOps* ops) {
    return ops && EveryPointerSet(ops, 0, nullptr);
}

} // namespace vornel::engine

#endif
