#pragma once

#include "skin/list_background.h"
#include "skin/skin_font.h"
#include "skin/skin_hires.h"
#include "skin/skin_package.h"

#include <QImage>
#include <array>
#include <memory>

// The fonts a skin names, by the prefixes its font texts use.
struct TSkinFonts {
    // section "main"
    TSkinFont Tm;  // short time label
    TSkinFont Bt;  // bit-rate label
    TSkinFont Mtm; // long time label
    TSkinFont Rs;  // running text
    TSkinFont Hnt; // tooltips
    // section "list"
    TSkinFont TNR, TSL, TPL; // top line: normal, selected, playing
    TSkinFont DNR, DSL, DPL; // second line: normal, selected, playing
};

// One loaded skin: the images and fonts every skinned window takes its look from.
struct TSkin {
    QString Path;
    TSkinHeader Header;
    std::array<QImage, SkinPartCount> Images; // null for the two font parts
    QString MainFontsText;
    QString ListFontsText;
    TSkinFonts Fonts;
    QImage HintBack;
    // The package's 2x art, null when it has none (SkinPicture chooses between the two).
    std::shared_ptr<TSkinHiResArt> HiRes;

    const QImage& Image(TSkinPart part) const { return Images[part]; }
    bool IsLoaded() const { return !Images[spMainBack].isNull(); }
};
