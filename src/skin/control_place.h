#pragma once

#include "skin/frm_mode.h"
#include "skin/skin_package.h"

class QWidget;

// Normal form: visibility and all four bounds. Mini form: the visibility, and when visible each
// bound that is not negative, so -1 keeps what the normal form gave. Every bound is multiplied by
// zoom (2 in the double size).
void ApplyControlPlace(QWidget* control, const TControlPlace& place, TFrmMode frmMode, int zoom = 1);
