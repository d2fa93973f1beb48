#pragma once

#include "skin/skin_package.h"

class QWidget;

// The main window's two forms.
enum TFrmMode { fmNormal = 1, fmMini = 2 };

// Normal form: visibility and all four bounds. Mini form: the visibility, and when visible each
// bound that is not negative, so -1 keeps what the normal form gave.
void ApplyControlPlace(QWidget* control, const TControlPlace& place, int frmMode);
