#pragma once

#include "skin/skin.h"

#include <QImage>

// The three skinned windows laid out with the skin controls and sample contents, grabbed as images.
QImage GrabMainWindow(const TSkin& skin, bool mini);
QImage GrabPlaylist(const TSkin& skin, QSize size);
QImage GrabEqualizer(const TSkin& skin);
QImage GrabHint(const TSkin& skin, const QString& text);
