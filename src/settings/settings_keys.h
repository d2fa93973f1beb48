#pragma once

#include "settings/options_table.h"

#include <QLatin1String>

// Every section and key of vornel.ini, in one place.
namespace SettingsKeys {

inline constexpr QLatin1String kMain{"Main"};
inline constexpr QLatin1String kPlayList{"PlayList"};
inline constexpr QLatin1String kEQ{"EQ"};
inline constexpr QLatin1String kEqPos{"Eq_Pos"};
inline constexpr QLatin1String kOptions{"Options"};

// Main
inline constexpr QLatin1String kSkin{"Skin"};
inline constexpr QLatin1String kPosX{"pos_x"};
inline constexpr QLatin1String kPosY{"pos_y"};
inline constexpr QLatin1String kVolume{"volume"};
inline constexpr QLatin1String kRepeatOne{"repeatOne"};
inline constexpr QLatin1String kOpenPl{"OpenPl"};
inline constexpr QLatin1String kOpenEQ{"OpenEQ"};
inline constexpr QLatin1String kStayOnTop{"StayOnTop"};
inline constexpr QLatin1String kCountDown{"CountDown"};
inline constexpr QLatin1String kSetPlay{"setplay"};
inline constexpr QLatin1String kPlayPos{"playpos"};
inline constexpr QLatin1String kPause{"Pause"};

// PlayList
inline constexpr QLatin1String kWidth{"Width"};
inline constexpr QLatin1String kHeight{"Height"};
inline constexpr QLatin1String kPlayind{"Playind"};
inline constexpr QLatin1String kRepeatAll{"repeatAll"};
inline constexpr QLatin1String kRandom{"random"};

// EQ
inline constexpr QLatin1String kEqStart{"EqStart"};

// Options: each key is its field's name (options_table.h).
#define VORNEL_OPTION_KEY(type, field, fallback, minimum, maximum, meaning)                                  \
    inline constexpr QLatin1String k##field{#field};
VORNEL_OPTIONS(VORNEL_OPTION_KEY)
VORNEL_HAND_SET_OPTIONS(VORNEL_OPTION_KEY)
#undef VORNEL_OPTION_KEY

inline constexpr int kEqBands = 10;
inline constexpr int kEqFlat = 15;

} // namespace SettingsKeys
