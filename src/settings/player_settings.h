#pragma once

#include "settings/settings_keys.h"

#include <QString>

#include <array>

class IniStore;

// The values of vornel.ini as plain records, and the load and save steps that read or write them.
// Each step opens the file on its own, as start-up runs them at different moments.

using EqPositions = std::array<int, SettingsKeys::kEqBands>; // slider positions 0..30, 15 = 0 dB

struct MainSettings {
    QString Skin;
    int pos_x = 0;
    int pos_y = 0;
    int volume = 50;
    bool repeatOne = false;
    bool OpenPl = false;
    bool OpenEQ = false;
    bool StayOnTop = false;
    bool CountDown = false;
    bool setplay = true;
    int playpos = 0;
    bool Pause = false;
};

struct PlayListSettings {
    int Width = 0;
    int Height = 0;
    int pos_x = 0;
    int pos_y = 0;
    int Playind = 0;
    bool repeatAll = false;
    bool random = false;
};

struct EQSettings {
    int pos_x = 0;
    int pos_y = 0;
    bool EqStart = false;
};

// Window places, toggles and sliders: what the window load reads and the exit save writes.
struct WindowSettings {
    MainSettings Main;
    PlayListSettings PlayList;
    EQSettings EQ;
    EqPositions EqPos{};
};

// What the main window's close button does (Options key CloseMode, kept as its number).
enum class TCloseMode { cmStopAndHide = 0, cmHide = 1, cmExit = 2 };
// An unknown stored number hides the windows, as mode 1 does.
inline TCloseMode CloseModeOf(int stored) {
    return stored == 0 ? TCloseMode::cmStopAndHide : stored == 2 ? TCloseMode::cmExit : TCloseMode::cmHide;
}

struct PlayerOptions {
    bool AutoMin = true;
    int RunstrSpeed1 = 28;
    int RunstrSpeed2 = 24;
    bool UseTranspMain1 = true;
    int TranspValMain1 = 75;
    bool UseTranspMain2 = true;
    int TranspValMain2 = 65;
    bool NoLeaveDeskEQ = true;
    bool UseTranspEQ = true;
    int TranspvalEQ = 84;
    bool NoLeaveDeskPl = true;
    bool UseTranspPl = true;
    int TranspvalPl = 92;
    bool UseTranspHint = true;
    int TranspvalHint = 60;
    bool UseSkinHint = true;
    int DevUse = 0;
    int BufferSize = 2000;
    int MinimizeTime = 1500;
    bool Autorun = false;
    bool CangeSysVol = false;
    int CloseMode = 0;
    bool top2down = true;
    int FileAddMode = 1;
    int PlayListAddMode = 1;
    bool AddNum = true;
    bool RunPlay = true;
    bool ShowItemHint = true;
    bool RandIncBest = true;
    bool VKLogin = true;
    bool TranslateName = false;
    bool OutText = false;
    bool DefVkLoad = false;
    bool ReadFromTeg = true;
    bool CueReadFromTeg = false;
    bool VKReadFromTeg = false;
    bool OpenFromParams = true;
    bool CheckExt = true;
    QString DlPath; // the download folder with its trailing "/"
    QString LegacyCodePage = QStringLiteral("windows-1251");
    QString VkUserPage = QStringLiteral("https://vk.com/id");
    QString VkGroupPage = QStringLiteral("https://vk.com/club");

    bool operator==(const PlayerOptions&) const = default;
};

// Sizes the window defaults and caps depend on: the primary screen's work area and the windows.
struct WindowMetrics {
    int workWidth = 0;
    int workHeight = 0;
    int mainWidth = 0;
    int mainHeight = 0;
    int listWidth = 0; // the skin's playlist background
    int listHeight = 0;
    int eqWidth = 0;
    int eqHeight = 0;
};

struct EarlySettings {
    QString Skin;
    bool OpenFromParams = true;
    bool CheckExt = true;
};

struct VkSettings {
    bool VKLogin = true;
    bool TranslateName = false;
    bool OutText = false;
    bool DefVkLoad = false;
};

struct ResumeSettings {
    bool setplay = true;
    int playpos = 0;
    bool Pause = false;
};

EarlySettings LoadEarlySettings(const IniStore& ini);
VkSettings LoadVkSettings(const IniStore& ini);
// The playlist size first (it bounds the playlist place), then the places and toggles; positions
// beyond the lower right default are pulled back, a too small playlist is raised to the skin's size.
WindowSettings LoadWindowSettings(const IniStore& ini, const WindowMetrics& metrics);
// The main window's part alone, which needs only the main window's figures of metrics.
MainSettings LoadMainSettings(const IniStore& ini, const WindowMetrics& metrics);
// downloadDefault: the folder used when the stored one does not exist (without trailing "/").
PlayerOptions LoadOptions(const IniStore& ini, const QString& downloadDefault);
ResumeSettings LoadResumeSettings(const IniStore& ini);
EqPositions ReadEqPositions(const IniStore& ini);

// False when the file cannot be written; the file is then left as it was.
bool SaveExitSettings(const IniStore& ini, const WindowSettings& windows);
bool SaveOptions(const IniStore& ini, const PlayerOptions& options);
bool SaveEqPositions(const IniStore& ini, const EqPositions& positions);

// Opacity 0..255 for a transparency percentage of the options (1 gives 61, 100 gives 253).
int OpacityFromPercent(int percent);
