/*
 * Reads the same fuzzed bytes as an ID3v2 tag, an ID3v1 tag and a picture list, then asks each
 * picture found for its extension.
 */
#include "fuzz_readers.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/pictures/apic.h"

LORVANE_FUZZ_ENTRY({
    lorvane::TID3v2 v2;
    v2.Read(source);
    lorvane::TID3v1 v1;
    v1.Read(source);
    lorvane::TAPIC pictures;
    pictures.Read(source);
    for (std::size_t i = 0; i < pictures.Pictures().Count(); ++i)
        (void)pictures.Pictures().Item(i).Extension();
})
