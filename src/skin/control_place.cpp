/*
 * Works out a control's visibility and bounds for the normal or mini form and applies them to a
 * widget.
 */
#include "skin/control_place.h"

#include <QWidget>

TFormPlace FormPlace(const TControlPlace& place, TFrmMode frmMode, int zoom) {
    // A zoom below 1 counts as 1.
    const int z = qMax(1, zoom);
    const QRect normal(place.NormLeft * z, place.NormTop * z, place.NormWidth * z, place.NormHeight * z);
    if (frmMode != TFrmMode::fmMini)
        return {place.NormVisible, normal};
    if (!place.MiniVisible)
        return {false, std::nullopt};
    // Example with zoom 2: normal left 10, MiniLeft -1 and MiniTop 0 give left 20 and top 0;
    // moving keeps the size.
    QRect mini = normal;
    if (place.MiniLeft >= 0)
        mini.moveLeft(place.MiniLeft * z);
    if (place.MiniTop >= 0)
        mini.moveTop(place.MiniTop * z);
    if (place.MiniWidth >= 0)
        mini.setWidth(place.MiniWidth * z);
    if (place.MiniHeight >= 0)
        mini.setHeight(place.MiniHeight * z);
    return {true, mini};
}

void ApplyFormPlace(QWidget* control, const TFormPlace& where) {
    if (!control)
        return;
    // Without bounds, the widget keeps its geometry.
    if (where.bounds)
        control->setGeometry(*where.bounds);
    control->setVisible(where.visible);
}

void ApplyControlPlace(QWidget* control, const TControlPlace& place, TFrmMode frmMode, int zoom) {
    ApplyFormPlace(control, FormPlace(place, frmMode, zoom));
}
