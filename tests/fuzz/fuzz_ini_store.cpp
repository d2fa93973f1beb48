/*
 * Writes each input as vornel.ini in one temporary folder kept for the whole run, reads a few keys
 * through IniStore, then saves through BeginSave and checks that the written values read back and
 * that an untouched key keeps its value. A failed check aborts through Fail, so the fuzzer records
 * the input; a file that cannot be written or a save that does not commit just ends that input.
 */
#include "core/ini_store.h"
#include "fuzz_entry.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kSection = QStringLiteral("Options");
const QString kWritten = QStringLiteral("FuzzKey");
// Cyrillic text, spaces, '=', ';' and brackets, so a value holding ini syntax must come back
// unchanged.
const QString kValue = QStringLiteral("Значение = 42; [x]");

// Prints the broken expectation and aborts, which libFuzzer reports as a crash on this input.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "ini store: %s\n", what);
    std::abort();
}

} // namespace

// vornel.ini as the player reads it, then one save through it: the key written reads back and a
// key the save did not touch keeps its value.
VORNEL_FUZZ_ENTRY({
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vornel.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }
    IniStore store(path);
    const QString volume = store.ReadString(kSection, QStringLiteral("Volume"), QStringLiteral("absent"));
    (void)store.ReadInteger(kSection, QStringLiteral("Volume"), 7);
    (void)store.ReadBool(QStringLiteral("Main"), QStringLiteral("Top"), false);
    (void)store.HasKey(QStringLiteral("VK"), QStringLiteral("Login"));

    IniSave save = store.BeginSave();
    if (!save.WriteString(kSection, kWritten, kValue))
        Fail("a plain key could not be written");
    save.WriteInteger(QStringLiteral("Main"), QStringLiteral("Left"), -5);
    if (!save.Commit())
        return 0;
    if (store.ReadString(kSection, kWritten, QString()) != kValue)
        Fail("the written value does not read back");
    if (store.ReadInteger(QStringLiteral("Main"), QStringLiteral("Left"), 0) != -5)
        Fail("the written number does not read back");
    if (store.ReadString(kSection, QStringLiteral("Volume"), QStringLiteral("absent")) != volume)
        Fail("a key the save did not touch changed");
})
