#pragma once

#include "skin/skin_package.h"

#include <QByteArray>

class QIODevice;

// A package read piece by piece from a seekable device (its file, or its bytes in a buffer): the 1x
// skin in one read, each 2x part only when a window needs it. The 2x set is most of a package, and
// a screen of ratio 1 never needs any of it.

// The header and the 1x parts, as ParseSkinPackage takes them, without the 2x set. A header whose
// sizes do not fit the package is returned alone, for the parser to refuse.
QByteArray ReadSkinBase(QIODevice& package);

// The index of the package's 2x set; false, with an empty index, when it has none or a damaged one.
bool ReadHiResIndex(QIODevice& package, TSkinHiResIndex& index);

// One part's 2x bytes by the index; empty when the part has none or the package is shorter now.
QByteArray ReadHiResPart(QIODevice& package, const TSkinHiResIndex& index, int part);
