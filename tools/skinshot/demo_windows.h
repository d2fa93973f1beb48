#pragma once

#include "skin/skin.h"
#include "skin/skin_scale.h"

#include <QImage>

// The three skinned windows laid out with the skin controls and sample contents, grabbed as images
// of the screen's pixels at scale (the process's screen ratio, and the double size's zoom).
QImage GrabMainWindow(const TSkin& skin, bool mini, const TSkinScale& scale);
// size: the playlist's size in the skin's design pixels.
QImage GrabPlaylist(const TSkin& skin, QSize size, const TSkinScale& scale);
QImage GrabEqualizer(const TSkin& skin, const TSkinScale& scale);
QImage GrabHint(const TSkin& skin, const QString& text, const TSkinScale& scale);
