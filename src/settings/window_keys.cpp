/*
 * Builds the table of window keys behind WindowKeyRows. Each row pairs a section and key with a
 * function that returns a reference to the matching WindowSettings field, so a caller can read or
 * write that field through the row. The row order is the exit save's writing order.
 */
#include "settings/window_keys.h"

#include <array>

namespace {

using namespace SettingsKeys;

// The field of WindowSettings a row reads and writes.
#define VORNEL_WINDOW_FIELD(path)                                                                            \
    +[](WindowSettings & w) -> auto& {                                                                       \
        return w.path;                                                                                       \
    }

// The unary + turns each captureless lambda into a plain function pointer, and auto& makes its
// return type the field's own reference type (int&, bool& or QString&), which picks the matching
// alternative of WindowKeyRow::Field; a field of any other type would not compile. Deduction gives
// std::array<WindowKeyRow, 32>: 11 Main rows, 7 PlayList, 3 EQ, Skin, then 10 Eq_Pos. Each Eq_Pos
// key is the band number, one above its EqPos index. Only the first band row gives a meaning; the
// rest keep the empty default.
const std::array kWindowKeyRows{
    WindowKeyRow{kMain, kPosX, VORNEL_WINDOW_FIELD(Main.pos_x),
                 "main window left, pulled back inside the work area"},
    WindowKeyRow{kMain, kPosY, VORNEL_WINDOW_FIELD(Main.pos_y), "main window top, the same"},
    WindowKeyRow{kMain, kVolume, VORNEL_WINDOW_FIELD(Main.volume), "volume bar position"},
    WindowKeyRow{kMain, kSetPlay, VORNEL_WINDOW_FIELD(Main.setplay), "a track was playing at exit"},
    WindowKeyRow{kMain, kPlayPos, VORNEL_WINDOW_FIELD(Main.playpos), "where in it, percent"},
    WindowKeyRow{kMain, kRepeatOne, VORNEL_WINDOW_FIELD(Main.repeatOne), "repeat-one toggle"},
    WindowKeyRow{kMain, kOpenPl, VORNEL_WINDOW_FIELD(Main.OpenPl), "playlist window shown"},
    WindowKeyRow{kMain, kOpenEQ, VORNEL_WINDOW_FIELD(Main.OpenEQ), "equalizer window shown"},
    WindowKeyRow{kMain, kStayOnTop, VORNEL_WINDOW_FIELD(Main.StayOnTop), "stay-on-top toggle"},
    WindowKeyRow{kMain, kCountDown, VORNEL_WINDOW_FIELD(Main.CountDown), "time shown counting down"},
    WindowKeyRow{kMain, kPause, VORNEL_WINDOW_FIELD(Main.Pause), "the track was paused at exit"},
    WindowKeyRow{kPlayList, kWidth, VORNEL_WINDOW_FIELD(PlayList.Width),
                 "playlist width, at least the skin's"},
    WindowKeyRow{kPlayList, kHeight, VORNEL_WINDOW_FIELD(PlayList.Height), "playlist height, the same"},
    WindowKeyRow{kPlayList, kPosX, VORNEL_WINDOW_FIELD(PlayList.pos_x), "playlist left"},
    WindowKeyRow{kPlayList, kPosY, VORNEL_WINDOW_FIELD(PlayList.pos_y), "playlist top"},
    WindowKeyRow{kPlayList, kPlayind, VORNEL_WINDOW_FIELD(PlayList.Playind), "played entry"},
    WindowKeyRow{kPlayList, kRepeatAll, VORNEL_WINDOW_FIELD(PlayList.repeatAll), "repeat-all toggle"},
    WindowKeyRow{kPlayList, kRandom, VORNEL_WINDOW_FIELD(PlayList.random), "random toggle"},
    WindowKeyRow{kEQ, kPosX, VORNEL_WINDOW_FIELD(EQ.pos_x), "equalizer left"},
    WindowKeyRow{kEQ, kPosY, VORNEL_WINDOW_FIELD(EQ.pos_y), "equalizer top"},
    WindowKeyRow{kEQ, kEqStart, VORNEL_WINDOW_FIELD(EQ.EqStart), "equalizer switched on"},
    WindowKeyRow{kMain, kSkin, VORNEL_WINDOW_FIELD(Main.Skin), "path of the skin package"},
    WindowKeyRow{kEqPos, QLatin1String("1"), VORNEL_WINDOW_FIELD(EqPos[0]), "band sliders 0..30, 15 = 0 dB"},
    WindowKeyRow{kEqPos, QLatin1String("2"), VORNEL_WINDOW_FIELD(EqPos[1])},
    WindowKeyRow{kEqPos, QLatin1String("3"), VORNEL_WINDOW_FIELD(EqPos[2])},
    WindowKeyRow{kEqPos, QLatin1String("4"), VORNEL_WINDOW_FIELD(EqPos[3])},
    WindowKeyRow{kEqPos, QLatin1String("5"), VORNEL_WINDOW_FIELD(EqPos[4])},
    WindowKeyRow{kEqPos, QLatin1String("6"), VORNEL_WINDOW_FIELD(EqPos[5])},
    WindowKeyRow{kEqPos, QLatin1String("7"), VORNEL_WINDOW_FIELD(EqPos[6])},
    WindowKeyRow{kEqPos, QLatin1String("8"), VORNEL_WINDOW_FIELD(EqPos[7])},
    WindowKeyRow{kEqPos, QLatin1String("9"), VORNEL_WINDOW_FIELD(EqPos[8])},
    WindowKeyRow{kEqPos, QLatin1String("10"), VORNEL_WINDOW_FIELD(EqPos[9])},
};

#undef VORNEL_WINDOW_FIELD

} // namespace

// The span views the namespace-scope array, which lives for the whole run, so callers may keep it.
std::span<const WindowKeyRow> WindowKeyRows() {
    return kWindowKeyRows;
}
