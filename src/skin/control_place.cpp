#include "skin/control_place.h"

#include <QWidget>

void ApplyControlPlace(QWidget* control, const TControlPlace& place, TFrmMode frmMode) {
    if (!control)
        return;
    if (frmMode != TFrmMode::fmMini) {
        control->setGeometry(place.NormLeft, place.NormTop, place.NormWidth, place.NormHeight);
        control->setVisible(place.NormVisible);
        return;
    }
    control->setVisible(place.MiniVisible);
    if (!place.MiniVisible)
        return;
    QRect r = control->geometry();
    if (place.MiniLeft >= 0)
        r.moveLeft(place.MiniLeft);
    if (place.MiniTop >= 0)
        r.moveTop(place.MiniTop);
    if (place.MiniWidth >= 0)
        r.setWidth(place.MiniWidth);
    if (place.MiniHeight >= 0)
        r.setHeight(place.MiniHeight);
    control->setGeometry(r);
}
