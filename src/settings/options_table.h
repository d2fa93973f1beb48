#pragma once

#include <QLatin1String>
#include <QString>

#include <limits>
#include <span>
#include <variant>

// Every key of the [Options] section, one line each, in writing order. The line is the option:
// PlayerOptions gets a field of that type, name and default; the options load and save, the reset,
// the clamping of changed values and the options pages' spin-box ranges all come from here.
// The key in vornel.ini is the field's name.
//
//   X(type, field, default, minimum, maximum, meaning)
//
// minimum and maximum bound an int that the user changes (a value read from the file is taken as
// it stands); they mean nothing for the other types.
#define VORNEL_OPTIONS(X)                                                                                    \
    X(bool, AutoMin, true, 0, 0, "\"Автоматически сворачивать\": the main window hides after MinimizeTime")  \
    X(int, RunstrSpeed1, 28, 6, 50, "\"Скорость  строки\": running-string step interval, normal form")       \
    X(int, RunstrSpeed2, 24, 8, 42, "\"Скорость мини строки\": the same for the mini form")                  \
    X(bool, UseTranspMain1, true, 0, 0, "main window \"Прозрачность\" in the normal form")                   \
    X(int, TranspValMain1, 75, 1, 100, "its percentage")                                                     \
    X(bool, UseTranspMain2, true, 0, 0, "\"Прозрачность мини\": the same for the mini form")                 \
    X(int, TranspValMain2, 65, 1, 100, "its percentage")                                                     \
    X(bool, NoLeaveDeskEQ, true, 0, 0, "equalizer \"Не выходить за границы\" while it is dragged")           \
    X(bool, UseTranspEQ, true, 0, 0, "equalizer \"Прозрачность\"")                                           \
    X(int, TranspvalEQ, 84, 1, 100, "its percentage")                                                        \
    X(bool, NoLeaveDeskPl, true, 0, 0, "playlist \"Не выходить за границы\" while it is dragged")            \
    X(bool, UseTranspPl, true, 0, 0, "playlist \"Прозрачность\"")                                            \
    X(int, TranspvalPl, 92, 1, 100, "its percentage")                                                        \
    X(bool, UseTranspHint, true, 0, 0, "hint \"Прозрачность\" (applied through UseSkinHint)")                \
    X(int, TranspvalHint, 60, 1, 100, "its percentage")                                                      \
    X(bool, UseSkinHint, true, 0, 0, "\"Использовать из скина\": skin-drawn hint windows")                   \
    X(bool, DoubleSize, false, 0, 0, "\"Двойной размер\": skinned windows at twice the size, from 2x art")   \
    X(int, DevUse, 0, 0, kNoLimit, "output device combo index (0 = the system's default output)")            \
    X(int, BufferSize, 2000, 1, 5000, "\"Размер буфера\", milliseconds")                                     \
    X(int, MinimizeTime, 1500, 0, kNoLimit, "\"Сворачивать через (МС.)\", milliseconds")                     \
    X(bool, Autorun, false, 0, 0, "\"Добавить в автозагрузку \": ~/.config/autostart/vornel.desktop")        \
    X(bool, CangeSysVol, false, 0, 0, "\"Изменять громкость в  системне\": the volume bar sets the output")  \
    X(int, CloseMode, 0, 0, 2, "close button: 0 hide and stop, 1 hide, 2 quit (TCloseMode)")                 \
    X(bool, top2down, true, 0, 0, "\"Сверху вниз\" (true) or \"Снизу вверх\": next and previous buttons")    \
    X(int, FileAddMode, 1, 0, 2, "added files go 0 first, 1 last, 2 at the current position")                \
    X(int, PlayListAddMode, 1, 0, 2, "an opened list is 0 added, 1 put in place, 2 opened as a new one")     \
    X(bool, AddNum, true, 0, 0, "\"Автоматическая нумирация\" of the playlist rows")                         \
    X(bool, RunPlay, true, 0, 0, "\"Возобновлять воспр.\": the track playing at exit plays again at start")  \
    X(bool, ShowItemHint, true, 0, 0, "playlist \"показывать подсказку \" over its rows")                    \
    X(bool, RandIncBest, true, 0, 0, "\"Учитывать избранные\": random play favours favourites")              \
    X(bool, VKLogin, true, 0, 0, "\"Взаимодействовать с VK\"")                                               \
    X(bool, TranslateName, false, 0, 0, "\"Транслировать название песни в статус \"")                        \
    X(bool, OutText, false, 0, 0, "\"Выводить текст песен в бегущей строке\"")                               \
    X(bool, DefVkLoad, false, 0, 0, "\"Загружать при запуске Мои аудиозаписи \"")                            \
    X(bool, ReadFromTeg, true, 0, 0, "\"Читать название из тегов\" for local files")                         \
    X(bool, CueReadFromTeg, false, 0, 0, "\"Читать теги для CUE\"")                                          \
    X(bool, VKReadFromTeg, false, 0, 0, "\"Читать теги для VK \"")                                           \
    X(bool, OpenFromParams, true, 0, 0, "\"Начинать воспр.\": files given at start play")                    \
    X(bool, CheckExt, true, 0, 0, "\"Проверять ассоциации\" at start")                                       \
    X(QString, DlPath, {}, 0, 0, "\"Сохранять файлы в:\": held with a trailing \"/\", stored without it")    \
    X(QString, LegacyCodePage, QStringLiteral("windows-1251"), 0, 0,                                         \
      "code page of old 8-bit lists and tags")                                                               \
    X(int, RGMode, 3, 0, 3,                                                                                  \
      "ReplayGain: 0 off, 1 track, 2 album, 3 album in order and track in random order")                     \
    X(int, RGPreamp, 0, -15, 15, "ReplayGain pre-amplification of tagged files, dB")                         \
    X(int, RGPreampUntagged, 0, -15, 15, "pre-amplification of files without ReplayGain values, dB")

// Options only ever set by hand in vornel.ini: read with the others, never written.
#define VORNEL_HAND_SET_OPTIONS(X)                                                                           \
    X(QString, VkUserPage, QStringLiteral("https://vk.com/id"), 0, 0, "VK user profile address base")        \
    X(QString, VkGroupPage, QStringLiteral("https://vk.com/club"), 0, 0, "VK group profile address base")

namespace SettingsKeys {
inline constexpr int kNoLimit = std::numeric_limits<int>::max();
}

struct PlayerOptions {
#define VORNEL_OPTION_FIELD(type, field, fallback, minimum, maximum, meaning) type field = fallback;
    VORNEL_OPTIONS(VORNEL_OPTION_FIELD)
    VORNEL_HAND_SET_OPTIONS(VORNEL_OPTION_FIELD)
#undef VORNEL_OPTION_FIELD

    bool operator==(const PlayerOptions&) const = default;
};

// One option as data, for the code that walks them all.
struct OptionRow {
    using Member = std::variant<bool PlayerOptions::*, int PlayerOptions::*, QString PlayerOptions::*>;
    QLatin1String key;
    Member member;
    int minimum = 0;
    int maximum = 0;
    bool stored = true; // written by the options save
    const char* meaning = "";
};

// Every option, the stored ones first, in writing order.
std::span<const OptionRow> OptionRows();
// The row of an int, bool or text field; it always exists, as every field has its line.
const OptionRow& OptionRowOf(int PlayerOptions::*member);
const OptionRow& OptionRowOf(bool PlayerOptions::*member);
const OptionRow& OptionRowOf(QString PlayerOptions::*member);
