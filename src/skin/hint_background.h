#pragma once

#include <QImage>

// The tooltip background stretched to width: the left slice (half the width − 4) and the right half
// stay as drawn, the 4-pixel column between them is stretched over the middle.
QImage ComposeHintBackground(const QImage& background, int width);
