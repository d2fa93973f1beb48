/*
 * Names of every section and key the settings code reads and writes in vornel.ini, as compile-time
 * Latin-1 constants shared by the loaders, the exit save and the window key table. A key name is
 * looked up within its section, so one name can serve several sections. Changing a string here
 * changes the name written to the file and looked for in it, so values already stored under the
 * old name are no longer matched.
 */
#pragma once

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
// pos_x and pos_y are also used in the PlayList and EQ sections; the section tells them apart.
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

// Options, in writing order.
inline constexpr QLatin1String kAutoMin{"AutoMin"};
inline constexpr QLatin1String kRunstrSpeed1{"RunstrSpeed1"};
inline constexpr QLatin1String kRunstrSpeed2{"RunstrSpeed2"};
inline constexpr QLatin1String kUseTranspMain1{"UseTranspMain1"};
inline constexpr QLatin1String kTranspValMain1{"TranspValMain1"};
inline constexpr QLatin1String kUseTranspMain2{"UseTranspMain2"};
inline constexpr QLatin1String kTranspValMain2{"TranspValMain2"};
inline constexpr QLatin1String kNoLeaveDeskEQ{"NoLeaveDeskEQ"};
inline constexpr QLatin1String kUseTranspEQ{"UseTranspEQ"};
inline constexpr QLatin1String kTranspvalEQ{"TranspvalEQ"};
inline constexpr QLatin1String kNoLeaveDeskPl{"NoLeaveDeskPl"};
inline constexpr QLatin1String kUseTranspPl{"UseTranspPl"};
inline constexpr QLatin1String kTranspvalPl{"TranspvalPl"};
inline constexpr QLatin1String kUseTranspHint{"UseTranspHint"};
inline constexpr QLatin1String kTranspvalHint{"TranspvalHint"};
inline constexpr QLatin1String kUseSkinHint{"UseSkinHint"};
inline constexpr QLatin1String kDevUse{"DevUse"};
inline constexpr QLatin1String kBufferSize{"BufferSize"};
inline constexpr QLatin1String kMinimizeTime{"MinimizeTime"};
inline constexpr QLatin1String kAutorun{"Autorun"};
inline constexpr QLatin1String kCangeSysVol{"CangeSysVol"};
// CloseMode is stored as its number; CloseModeOf maps 0 and 2 to their modes and any other number
// to hiding.
inline constexpr QLatin1String kCloseMode{"CloseMode"};
inline constexpr QLatin1String kTop2Down{"top2down"};
inline constexpr QLatin1String kFileAddMode{"FileAddMode"};
inline constexpr QLatin1String kPlayListAddMode{"PlayListAddMode"};
inline constexpr QLatin1String kAddNum{"AddNum"};
inline constexpr QLatin1String kRunPlay{"RunPlay"};
inline constexpr QLatin1String kShowItemHint{"ShowItemHint"};
inline constexpr QLatin1String kRandIncBest{"RandIncBest"};
inline constexpr QLatin1String kVKLogin{"VKLogin"};
inline constexpr QLatin1String kTranslateName{"TranslateName"};
inline constexpr QLatin1String kOutText{"OutText"};
inline constexpr QLatin1String kDefVkLoad{"DefVkLoad"};
inline constexpr QLatin1String kReadFromTeg{"ReadFromTeg"};
inline constexpr QLatin1String kCueReadFromTeg{"CueReadFromTeg"};
inline constexpr QLatin1String kVKReadFromTeg{"VKReadFromTeg"};
inline constexpr QLatin1String kOpenFromParams{"OpenFromParams"};
inline constexpr QLatin1String kCheckExt{"CheckExt"};
inline constexpr QLatin1String kDlPath{"DlPath"};
inline constexpr QLatin1String kLegacyCodePage{"LegacyCodePage"};
// The VK profile page addresses; read only, there is no control for them.
inline constexpr QLatin1String kVkUserPage{"VkUserPage"};
inline constexpr QLatin1String kVkGroupPage{"VkGroupPage"};

// Number of equalizer bands: it sizes EqPositions and matches the ten Eq_Pos rows written out by
// hand in the window key table, so changing it needs those rows changed too.
inline constexpr int kEqBands = 10;
// The slider position for a flat band: 15, the middle of the 0..30 slider range.
inline constexpr int kEqFlat = 15;

} // namespace SettingsKeys
