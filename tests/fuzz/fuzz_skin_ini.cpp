#include "fuzz_entry.h"
#include "skin/skin_font.h"
#include "skin/skin_ini.h"

// A skin's ini and font parts: the text decode, the lookups the loader makes and the font read.
VORNEL_FUZZ_ENTRY({
    QString text;
    if (!DecodeFontText(bytes, text))
        text = QString::fromLatin1(bytes);
    (void)SkinIniValue(text, QStringLiteral("main"), QStringLiteral("RsFontN"));
    (void)SkinIniValue(text, QStringLiteral("Skin"), QStringLiteral("Name"));
    const TSkinFont spec = ReadSkinFont(text, QStringLiteral("main"), QStringLiteral("Rs"));
    (void)SkinFontStyleText(spec);
    (void)SkinFontColor(spec);
    (void)ReadSkinFont(text, QStringLiteral("PlayList"), QStringLiteral("Pl"));
})
