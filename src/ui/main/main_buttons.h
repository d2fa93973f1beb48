#pragma once

// Button numbers as the skin's control places name them.
enum class TMainButton : int {
    kPlay = 1,
    kPlaylist = 2,
    kNext = 3,
    kPrevious = 4,
    kRepeatOne = 5,
    kClose = 6,
    kStayOnTop = 7,
    kEqualizer = 8,
    kPin = 9,
    kStop = 10
};
