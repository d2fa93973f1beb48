#pragma once

#include <QString>

// The program's name as users see it: window and box titles, the tray hint, the desktop's entries.
// A macro so that it joins other literals at compile time ("Vornel beta List", the questions that
// name the program).
#define VORNEL_PRODUCT_NAME "Vornel beta"

inline QString ProductName() {
    return QStringLiteral(VORNEL_PRODUCT_NAME);
}
