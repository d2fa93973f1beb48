/*
 * Reads and writes vornel.ini through IniStore. Option loads and saves walk the options table, the
 * exit and equalizer saves walk the window key table, and the window loaders work out first places
 * and caps from the screen metrics. Every read starts from a default that a missing key leaves in
 * place. Each save opens one IniSave, writes its keys and returns the result of Commit.
 */
#include "settings/player_settings.h"

#include "core/ini_store.h"
#include "settings/window_keys.h"

#include <QDir>
#include <QPoint>
#include <QSize>

#include <variant>

using namespace SettingsKeys;

namespace {

QString EqKey(int band) {
    return QString::number(band);
}

// The current value is passed as the default, so a missing key leaves the field as it was; the
// overloads by type let std::visit pick one for each row's field.
void Read(const IniStore& ini, QLatin1String section, QLatin1String key, bool& value) {
    value = ini.ReadBool(section, key, value);
}

void Read(const IniStore& ini, QLatin1String section, QLatin1String key, int& value) {
    value = ini.ReadInteger(section, key, value);
}

void Read(const IniStore& ini, QLatin1String section, QLatin1String key, QString& value) {
    value = ini.ReadString(section, key, value);
}

void Write(IniSave& save, QLatin1String section, QLatin1String key, bool value) {
    save.WriteBool(section, key, value);
}

void Write(IniSave& save, QLatin1String section, QLatin1String key, int value) {
    save.WriteInteger(section, key, value);
}

void Write(IniSave& save, QLatin1String section, QLatin1String key, const QString& value) {
    save.WriteString(section, key, value);
}

// One option alone, with its table default.
template <typename T> T ReadOption(const IniStore& ini, T PlayerOptions::*member) {
    // The default comes from a default-constructed PlayerOptions, which holds the table default
    // for that field.
    T value = PlayerOptions{}.*member;
    Read(ini, kOptions, OptionRowOf(member).key, value);
    return value;
}

} // namespace

EarlySettings LoadEarlySettings(const IniStore& ini) {
    EarlySettings s;
    s.Skin = ini.ReadString(kMain, kSkin, QString());
    s.OpenFromParams = ReadOption(ini, &PlayerOptions::OpenFromParams);
    s.CheckExt = ReadOption(ini, &PlayerOptions::CheckExt);
    return s;
}

VkSettings LoadVkSettings(const IniStore& ini) {
    VkSettings s;
    s.VKLogin = ReadOption(ini, &PlayerOptions::VKLogin);
    s.TranslateName = ReadOption(ini, &PlayerOptions::TranslateName);
    s.OutText = ReadOption(ini, &PlayerOptions::OutText);
    s.DefVkLoad = ReadOption(ini, &PlayerOptions::DefVkLoad);
    return s;
}

EqPositions ReadEqPositions(const IniStore& ini) {
    EqPositions positions{};
    // Band keys run from "1" to the band count and land at index band - 1; a missing band reads as
    // kEqFlat.
    for (int band = 1; band <= kEqBands; ++band)
        positions[band - 1] = ini.ReadInteger(kEqPos, EqKey(band), kEqFlat);
    return positions;
}

namespace {

// Where a window first shows when vornel.ini has no place for it.
struct FirstPlaces {
    QPoint list;
    QPoint equalizer;
};

// The windows stack up from the lower right corner: main window, list, equalizer. On a screen too
// low for that column (a small one at scale 2) the list stands beside the main window and the
// equalizer above it, and nothing starts above the screen.
FirstPlaces FirstPlacesOf(const WindowMetrics& m, QSize list) {
    // Example at 1920x1040 with a 275x116 main window, a 275x232 list and a 275x116 equalizer: 464
    // fits, so the list goes to (1645, 692) and the equalizer to (1645, 576). At 400 high with
    // doubled sizes (550x232, 550x464, 550x232), the column does not fit: the list goes to (820,
    // 0) and the equalizer to (1370, 0).
    const int listX = m.workWidth - list.width();
    const int eqX = m.workWidth - m.eqWidth;
    if (m.mainHeight + list.height() + m.eqHeight <= m.workHeight)
        return {{listX, m.workHeight - m.mainHeight - list.height()},
                {eqX, m.workHeight - m.mainHeight - m.eqHeight - list.height()}};
    return {{qMax(0, listX - m.mainWidth), qMax(0, m.workHeight - list.height())},
            {eqX, qMax(0, m.workHeight - m.mainHeight - m.eqHeight)}};
}

// A stored place, pulled back when right of or below cap; the first place where none is stored.
QPoint PlaceOf(const IniStore& ini, const QString& section, QPoint first, QPoint cap) {
    // Only values beyond cap are pulled in; a stored 3000 against a cap of 1645 gives 1645, while
    // a negative value stays as stored.
    const auto coordinate = [&](const QString& key, int firstValue, int capValue) {
        return ini.HasKey(section, key) ? qMin(ini.ReadInteger(section, key, firstValue), capValue)
                                        : firstValue;
    };
    return {coordinate(kPosX, first.x(), cap.x()), coordinate(kPosY, first.y(), cap.y())};
}

} // namespace

WindowSettings LoadWindowSettings(const IniStore& ini, const WindowMetrics& m) {
    WindowSettings w;
    PlayListSettings& pl = w.PlayList;
    // A stored size below the skin's minimum is raised to it, and smaller screens do not shrink
    // it.
    pl.Width = qMax(ini.ReadInteger(kPlayList, kWidth, m.listWidth), m.listWidth);
    pl.Height = qMax(ini.ReadInteger(kPlayList, kHeight, m.listHeight), m.listHeight);
    // The first places and the list cap are worked out from the final size, so a larger stored
    // list starts further up and left.
    const FirstPlaces first = FirstPlacesOf(m, QSize(pl.Width, pl.Height));
    const QPoint listPlace =
        PlaceOf(ini, kPlayList, first.list, {m.workWidth - pl.Width, m.workHeight - pl.Height});
    pl.pos_x = listPlace.x();
    pl.pos_y = listPlace.y();
    pl.Playind = ini.ReadInteger(kPlayList, kPlayind, 0);
    pl.repeatAll = ini.ReadBool(kPlayList, kRepeatAll, false);
    pl.random = ini.ReadBool(kPlayList, kRandom, false);

    EQSettings& eq = w.EQ;
    const QPoint eqPlace =
        PlaceOf(ini, kEQ, first.equalizer, {m.workWidth - m.eqWidth, m.workHeight - m.eqHeight});
    eq.pos_x = eqPlace.x();
    eq.pos_y = eqPlace.y();
    eq.EqStart = ini.ReadBool(kEQ, kEqStart, false);

    // The main window is loaded by its own function, so its places follow the same rules when it
    // is loaded alone.
    w.Main = LoadMainSettings(ini, m);
    w.EqPos = ReadEqPositions(ini);
    return w;
}

MainSettings LoadMainSettings(const IniStore& ini, const WindowMetrics& m) {
    MainSettings main;
    // The default is the lower right corner, and stored coordinates are capped at it, so the main
    // window never starts further right or lower than that.
    const int mainDefaultX = m.workWidth - m.mainWidth;
    const int mainDefaultY = qMax(0, m.workHeight - m.mainHeight);
    main.pos_x = qMin(ini.ReadInteger(kMain, kPosX, mainDefaultX), mainDefaultX);
    main.pos_y = qMin(ini.ReadInteger(kMain, kPosY, mainDefaultY), mainDefaultY);
    main.volume = ini.ReadInteger(kMain, kVolume, 50);
    main.repeatOne = ini.ReadBool(kMain, kRepeatOne, false);
    main.OpenPl = ini.ReadBool(kMain, kOpenPl, false);
    main.OpenEQ = ini.ReadBool(kMain, kOpenEQ, false);
    main.StayOnTop = ini.ReadBool(kMain, kStayOnTop, false);
    main.CountDown = ini.ReadBool(kMain, kCountDown, false);
    // Skin and the resume keys belong to other steps.
    main.Skin = ini.ReadString(kMain, kSkin, QString());
    return main;
}

PlayerOptions LoadOptions(const IniStore& ini, const QString& downloadDefault) {
    PlayerOptions o;
    for (const OptionRow& row : OptionRows())
        std::visit([&](auto member) { Read(ini, kOptions, row.key, o.*member); }, row.member);
    // The download folder must still be there; it is held with its trailing "/".
    const QString stored = o.DlPath;
    // A stored "/music" that exists becomes "/music/"; an empty or vanished folder gives
    // downloadDefault plus "/".
    o.DlPath = (!stored.isEmpty() && QDir(stored).exists() ? stored : downloadDefault) + u'/';
    return o;
}

ResumeSettings LoadResumeSettings(const IniStore& ini) {
    ResumeSettings r;
    r.setplay = ini.ReadBool(kMain, kSetPlay, true);
    // When setplay is false, the play position is not read and keeps the ResumeSettings default.
    if (r.setplay)
        r.playpos = ini.ReadInteger(kMain, kPlayPos, 0);
    r.Pause = ini.ReadBool(kMain, kPause, false);
    return r;
}

bool SaveExitSettings(const IniStore& ini, const WindowSettings& w) {
    IniSave save = ini.BeginSave();
    WindowSettings values = w;
    // The window key table decides which sections and keys are written, and in which order.
    for (const WindowKeyRow& row : WindowKeyRows())
        std::visit([&](auto field) { Write(save, row.section, row.key, field(values)); }, row.field);
    return save.Commit();
}

bool SaveEqPositions(const IniStore& ini, const EqPositions& positions) {
    IniSave save = ini.BeginSave();
    // Apart from EqPos, the settings are defaults, but only the kEqPos rows are written, so the
    // target gets only the slider section.
    WindowSettings values;
    values.EqPos = positions;
    for (const WindowKeyRow& row : WindowKeyRows()) {
        if (row.section == kEqPos)
            std::visit([&](auto field) { Write(save, row.section, row.key, field(values)); }, row.field);
    }
    return save.Commit();
}

bool SaveOptions(const IniStore& ini, const PlayerOptions& o) {
    PlayerOptions values = o;
    // Trailing slashes are removed before the path is stored, which undoes the one LoadOptions
    // adds; "/music//" is stored as "/music", while a lone "/" stays "/".
    while (values.DlPath.size() > 1 && values.DlPath.endsWith(u'/'))
        values.DlPath.chop(1);
    IniSave save = ini.BeginSave();
    for (const OptionRow& row : OptionRows()) {
        // Hand-set rows are skipped, so their keys are only ever read.
        if (row.stored)
            std::visit([&](auto member) { Write(save, kOptions, row.key, values.*member); }, row.member);
    }
    return save.Commit();
}

bool HasEveryOption(const IniStore& ini) {
    // One read of the file for all of them.
    const IniSave snapshot = ini.BeginSave();
    // The line break serves as a default that no stored value is expected to equal, so getting it
    // back means the key is absent. The check stops at the first stored key missing and ignores
    // hand-set keys.
    const QString missing = QStringLiteral("\n");
    for (const OptionRow& row : OptionRows()) {
        if (row.stored && snapshot.ReadString(kOptions, row.key, missing) == missing)
            return false;
    }
    return true;
}

int OpacityFromPercent(int percent) {
    // A hand-edited value out of 1..100 would give an opacity outside what a window can take.
    return qBound(0, percent * 255 / 132 + 60, 255);
}
