#pragma once

#include "settings/player_settings.h"

#include <QLatin1String>

#include <span>
#include <variant>

// The keys of the window load and the exit save ([Main], [PlayList], [EQ], [Eq_Pos]), one row each,
// in the exit save's writing order. Their defaults and caps depend on the screen and the skin, so the
// window load (player_settings.cpp) works them out; the save and the list of every key come from here.
struct WindowKeyRow {
    using Field =
        std::variant<int& (*)(WindowSettings&), bool& (*)(WindowSettings&), QString& (*)(WindowSettings&)>;
    QLatin1String section;
    QLatin1String key;
    Field field;
    const char* meaning = "";
};

std::span<const WindowKeyRow> WindowKeyRows();
