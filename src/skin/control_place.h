#pragma once

#include "skin/frm_mode.h"
#include "skin/skin_package.h"

#include <QRect>

#include <optional>

class QWidget;

// One control in a form: shown or not, and where. A control the mini form hides keeps the bounds it
// had (no bounds here), so that its look stays cut from the same place.
struct TFormPlace {
    bool visible = false;
    std::optional<QRect> bounds;
};

// Normal form: visibility and all four bounds. Mini form: the visibility, and when visible the normal
// bounds with each mini bound that is not negative, so -1 keeps what the normal form gave. Every bound
// is multiplied by zoom (2 in the double size).
TFormPlace FormPlace(const TControlPlace& place, TFrmMode frmMode, int zoom = 1);

// Shows or hides the control and, when the place has bounds, moves it there.
void ApplyFormPlace(QWidget* control, const TFormPlace& where);

// Sets the control to FormPlace's answer.
void ApplyControlPlace(QWidget* control, const TControlPlace& place, TFrmMode frmMode, int zoom = 1);
