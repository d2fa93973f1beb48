#include "fuzz_entry.h"
#include "skin/skin_loader.h"

// The whole decode the player runs on a skin package: its table, every BMP and both font texts.
VORNEL_FUZZ_ENTRY({
    TSkin skin;
    QString error;
    (void)DecodeSkin(bytes, skin, &error);
})
