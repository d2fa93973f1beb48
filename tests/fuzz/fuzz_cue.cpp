/*
 * Runs each input through the CUE readers: whole-sheet decode, header from decoded lines, and
 * every line as a time.
 */
#include "fuzz_entry.h"
#include "playlist/cue_sheet.h"
#include "playlist/list_text.h"

VORNEL_FUZZ_ENTRY({
    (void)CueDecode(bytes, QStringLiteral("/lists/"));
    const QStringList lines = DecodeListLines(bytes);
    (void)CueHeaderFromLines(lines);
    for (const QString& line : lines)
        (void)CueTimeToMs(line);
})
