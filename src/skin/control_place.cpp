#include "skin/control_place.h"

#include <QWidget>

void ApplyControlPlace(QWidget* control, const TControlPlace& place, TFrmMode frmMode, int zoom) {
    if (!control)
        return;
    const int z = qMax(1, zoom);
    if (frmMode != TFrmMode::fmMini) {
        control->setGeometry(place.NormLeft * z, place.NormTop * z, place.NormWidth * z,
                             place.NormHeight * z);
        control->setVisible(place.NormVisible);
        return;
    }
    control->setVisible(place.MiniVisible);
    if (!place.MiniVisible)
        return;
    QRect r = control->geometry();
    if (place.MiniLeft >= 0)
        r.moveLeft(place.MiniLeft * z);
    if (place.MiniTop >= 0)
        r.moveTop(place.MiniTop * z);
    if (place.MiniWidth >= 0)
        r.setWidth(place.MiniWidth * z);
    if (place.MiniHeight >= 0)
        r.setHeight(place.MiniHeight * z);
    control->setGeometry(r);
}
