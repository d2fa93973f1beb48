/*
 * Switches the running player to a chosen skin. When it fails, the code falls back to the default
 * skin file in the skins folder. It also keeps a window inside the work area after a skin change.
 */
#include "skin/skin_switch.h"

bool SwitchSkin(const QString& path, TSkin& skin, const QString& skinsFolder, const TSkinSwitchSteps& steps) {
    if (LoadSkin(path, skin, skinsFolder, steps.apply))
        return true;
    if (steps.fallingBack)
        steps.fallingBack();
    LoadSkin(skinsFolder + QLatin1String(DefaultSkinFileName), skin, skinsFolder, steps.apply);
    return false;
}

QPoint KeepInsideWorkArea(const QRect& place, const QRect& area) {
    QRect moved = place;
    if (moved.right() > area.right())
        moved.moveRight(area.right());
    if (moved.bottom() > area.bottom())
        moved.moveBottom(area.bottom());
    return moved.topLeft();
}
