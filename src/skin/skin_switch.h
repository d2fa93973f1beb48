#pragma once

#include "skin/skin_loader.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

// A skin chosen while the player runs (the tray's "Скины", the skin chooser).
struct TSkinSwitchSteps {
    // Dresses every window; false when one of them refuses the skin.
    TApplySkin apply;
    // The chosen skin could not be read or applied: the user is told, and the main window goes back
    // to its normal form before the default skin is loaded.
    std::function<void()> fallingBack;
};

// Loads path into skin through steps.apply; when that fails, runs steps.fallingBack and loads
// "Default.vnsk" of skinsFolder. True when path is the skin now.
bool SwitchSkin(const QString& path, TSkin& skin, const QString& skinsFolder, const TSkinSwitchSteps& steps);

// The place a window at place moves to so that it does not reach past the work area's right or
// bottom edge, as a larger skin may make it; a window that fits stays where it is.
QPoint KeepInsideWorkArea(const QRect& place, const QRect& area);
