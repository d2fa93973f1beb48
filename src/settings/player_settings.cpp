#include "settings/player_settings.h"

#include "core/ini_store.h"

#include <QDir>

using namespace SettingsKeys;

namespace {

QString EqKey(int band) {
    return QString::number(band);
}

} // namespace

EarlySettings LoadEarlySettings(const IniStore& ini) {
    EarlySettings s;
    s.Skin = ini.ReadString(kMain, kSkin, QString());
    s.OpenFromParams = ini.ReadBool(kOptions, kOpenFromParams, true);
    s.CheckExt = ini.ReadBool(kOptions, kCheckExt, true);
    return s;
}

VkSettings LoadVkSettings(const IniStore& ini) {
    VkSettings s;
    s.VKLogin = ini.ReadBool(kOptions, kVKLogin, true);
    s.TranslateName = ini.ReadBool(kOptions, kTranslateName, false);
    s.OutText = ini.ReadBool(kOptions, kOutText, false);
    s.DefVkLoad = ini.ReadBool(kOptions, kDefVkLoad, false);
    return s;
}

EqPositions ReadEqPositions(const IniStore& ini) {
    EqPositions positions{};
    for (int band = 1; band <= kEqBands; ++band)
        positions[band - 1] = ini.ReadInteger(kEqPos, EqKey(band), kEqFlat);
    return positions;
}

WindowSettings LoadWindowSettings(const IniStore& ini, const WindowMetrics& m) {
    WindowSettings w;
    PlayListSettings& pl = w.PlayList;
    pl.Width = qMax(ini.ReadInteger(kPlayList, kWidth, m.listWidth), m.listWidth);
    pl.Height = qMax(ini.ReadInteger(kPlayList, kHeight, m.listHeight), m.listHeight);
    const int plDefaultX = m.workWidth - pl.Width;
    pl.pos_x = qMin(ini.ReadInteger(kPlayList, kPosX, plDefaultX), plDefaultX);
    const int plDefaultY = m.workHeight - m.mainHeight - pl.Height;
    pl.pos_y = qMin(ini.ReadInteger(kPlayList, kPosY, plDefaultY), m.workHeight - pl.Height);
    pl.Playind = ini.ReadInteger(kPlayList, kPlayind, 0);
    pl.repeatAll = ini.ReadBool(kPlayList, kRepeatAll, false);
    pl.random = ini.ReadBool(kPlayList, kRandom, false);

    EQSettings& eq = w.EQ;
    const int eqDefaultX = m.workWidth - m.eqWidth;
    eq.pos_x = qMin(ini.ReadInteger(kEQ, kPosX, eqDefaultX), eqDefaultX);
    const int eqDefaultY = m.workHeight - m.mainHeight - m.eqHeight - pl.Height;
    eq.pos_y = qMin(ini.ReadInteger(kEQ, kPosY, eqDefaultY), m.workHeight - m.eqHeight);
    eq.EqStart = ini.ReadBool(kEQ, kEqStart, false);

    w.Main = LoadMainSettings(ini, m);
    w.EqPos = ReadEqPositions(ini);
    return w;
}

MainSettings LoadMainSettings(const IniStore& ini, const WindowMetrics& m) {
    MainSettings main;
    const int mainDefaultX = m.workWidth - m.mainWidth;
    const int mainDefaultY = m.workHeight - m.mainHeight;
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
    const PlayerOptions d;
    o.AutoMin = ini.ReadBool(kOptions, kAutoMin, d.AutoMin);
    o.RunstrSpeed1 = ini.ReadInteger(kOptions, kRunstrSpeed1, d.RunstrSpeed1);
    o.RunstrSpeed2 = ini.ReadInteger(kOptions, kRunstrSpeed2, d.RunstrSpeed2);
    o.UseTranspMain1 = ini.ReadBool(kOptions, kUseTranspMain1, d.UseTranspMain1);
    o.TranspValMain1 = ini.ReadInteger(kOptions, kTranspValMain1, d.TranspValMain1);
    o.UseTranspMain2 = ini.ReadBool(kOptions, kUseTranspMain2, d.UseTranspMain2);
    o.TranspValMain2 = ini.ReadInteger(kOptions, kTranspValMain2, d.TranspValMain2);
    o.NoLeaveDeskEQ = ini.ReadBool(kOptions, kNoLeaveDeskEQ, d.NoLeaveDeskEQ);
    o.UseTranspEQ = ini.ReadBool(kOptions, kUseTranspEQ, d.UseTranspEQ);
    o.TranspvalEQ = ini.ReadInteger(kOptions, kTranspvalEQ, d.TranspvalEQ);
    o.NoLeaveDeskPl = ini.ReadBool(kOptions, kNoLeaveDeskPl, d.NoLeaveDeskPl);
    o.UseTranspPl = ini.ReadBool(kOptions, kUseTranspPl, d.UseTranspPl);
    o.TranspvalPl = ini.ReadInteger(kOptions, kTranspvalPl, d.TranspvalPl);
    o.UseTranspHint = ini.ReadBool(kOptions, kUseTranspHint, d.UseTranspHint);
    o.TranspvalHint = ini.ReadInteger(kOptions, kTranspvalHint, d.TranspvalHint);
    o.UseSkinHint = ini.ReadBool(kOptions, kUseSkinHint, d.UseSkinHint);
    o.DevUse = ini.ReadInteger(kOptions, kDevUse, d.DevUse);
    o.BufferSize = ini.ReadInteger(kOptions, kBufferSize, d.BufferSize);
    o.MinimizeTime = ini.ReadInteger(kOptions, kMinimizeTime, d.MinimizeTime);
    o.Autorun = ini.ReadBool(kOptions, kAutorun, d.Autorun);
    o.CangeSysVol = ini.ReadBool(kOptions, kCangeSysVol, d.CangeSysVol);
    o.CloseMode = ini.ReadInteger(kOptions, kCloseMode, d.CloseMode);
    o.top2down = ini.ReadBool(kOptions, kTop2Down, d.top2down);
    o.FileAddMode = ini.ReadInteger(kOptions, kFileAddMode, d.FileAddMode);
    o.PlayListAddMode = ini.ReadInteger(kOptions, kPlayListAddMode, d.PlayListAddMode);
    o.AddNum = ini.ReadBool(kOptions, kAddNum, d.AddNum);
    o.RunPlay = ini.ReadBool(kOptions, kRunPlay, d.RunPlay);
    o.ShowItemHint = ini.ReadBool(kOptions, kShowItemHint, d.ShowItemHint);
    o.RandIncBest = ini.ReadBool(kOptions, kRandIncBest, d.RandIncBest);
    o.VKLogin = ini.ReadBool(kOptions, kVKLogin, d.VKLogin);
    o.TranslateName = ini.ReadBool(kOptions, kTranslateName, d.TranslateName);
    o.OutText = ini.ReadBool(kOptions, kOutText, d.OutText);
    o.DefVkLoad = ini.ReadBool(kOptions, kDefVkLoad, d.DefVkLoad);
    o.ReadFromTeg = ini.ReadBool(kOptions, kReadFromTeg, d.ReadFromTeg);
    o.CueReadFromTeg = ini.ReadBool(kOptions, kCueReadFromTeg, d.CueReadFromTeg);
    o.VKReadFromTeg = ini.ReadBool(kOptions, kVKReadFromTeg, d.VKReadFromTeg);
    o.OpenFromParams = ini.ReadBool(kOptions, kOpenFromParams, d.OpenFromParams);
    o.CheckExt = ini.ReadBool(kOptions, kCheckExt, d.CheckExt);
    const QString stored = ini.ReadString(kOptions, kDlPath, downloadDefault);
    o.DlPath = (!stored.isEmpty() && QDir(stored).exists() ? stored : downloadDefault) + u'/';
    o.LegacyCodePage = ini.ReadString(kOptions, kLegacyCodePage, d.LegacyCodePage);
    o.VkUserPage = ini.ReadString(kOptions, kVkUserPage, d.VkUserPage);
    o.VkGroupPage = ini.ReadString(kOptions, kVkGroupPage, d.VkGroupPage);
    return o;
}

ResumeSettings LoadResumeSettings(const IniStore& ini) {
    ResumeSettings r;
    r.setplay = ini.ReadBool(kMain, kSetPlay, true);
    if (r.setplay)
        r.playpos = ini.ReadInteger(kMain, kPlayPos, 0);
    r.Pause = ini.ReadBool(kMain, kPause, false);
    return r;
}

bool SaveExitSettings(const IniStore& ini, const WindowSettings& w) {
    IniSave save = ini.BeginSave();
    const MainSettings& main = w.Main;
    save.WriteInteger(kMain, kPosX, main.pos_x);
    save.WriteInteger(kMain, kPosY, main.pos_y);
    save.WriteInteger(kMain, kVolume, main.volume);
    save.WriteBool(kMain, kSetPlay, main.setplay);
    save.WriteInteger(kMain, kPlayPos, main.playpos);
    save.WriteBool(kMain, kRepeatOne, main.repeatOne);
    save.WriteBool(kMain, kOpenPl, main.OpenPl);
    save.WriteBool(kMain, kOpenEQ, main.OpenEQ);
    save.WriteBool(kMain, kStayOnTop, main.StayOnTop);
    save.WriteBool(kMain, kCountDown, main.CountDown);
    save.WriteBool(kMain, kPause, main.Pause);
    const PlayListSettings& pl = w.PlayList;
    save.WriteInteger(kPlayList, kWidth, pl.Width);
    save.WriteInteger(kPlayList, kHeight, pl.Height);
    save.WriteInteger(kPlayList, kPosX, pl.pos_x);
    save.WriteInteger(kPlayList, kPosY, pl.pos_y);
    save.WriteInteger(kPlayList, kPlayind, pl.Playind);
    save.WriteBool(kPlayList, kRepeatAll, pl.repeatAll);
    save.WriteBool(kPlayList, kRandom, pl.random);
    save.WriteInteger(kEQ, kPosX, w.EQ.pos_x);
    save.WriteInteger(kEQ, kPosY, w.EQ.pos_y);
    save.WriteBool(kEQ, kEqStart, w.EQ.EqStart);
    save.WriteString(kMain, kSkin, main.Skin);
    for (int band = 1; band <= kEqBands; ++band)
        save.WriteInteger(kEqPos, EqKey(band), w.EqPos[band - 1]);
    return save.Commit();
}

bool SaveEqPositions(const IniStore& ini, const EqPositions& positions) {
    IniSave save = ini.BeginSave();
    for (int band = 1; band <= kEqBands; ++band)
        save.WriteInteger(kEqPos, EqKey(band), positions[band - 1]);
    return save.Commit();
}

bool SaveOptions(const IniStore& ini, const PlayerOptions& o) {
    IniSave save = ini.BeginSave();
    save.WriteBool(kOptions, kAutoMin, o.AutoMin);
    save.WriteInteger(kOptions, kRunstrSpeed1, o.RunstrSpeed1);
    save.WriteInteger(kOptions, kRunstrSpeed2, o.RunstrSpeed2);
    save.WriteBool(kOptions, kUseTranspMain1, o.UseTranspMain1);
    save.WriteInteger(kOptions, kTranspValMain1, o.TranspValMain1);
    save.WriteBool(kOptions, kUseTranspMain2, o.UseTranspMain2);
    save.WriteInteger(kOptions, kTranspValMain2, o.TranspValMain2);
    save.WriteBool(kOptions, kNoLeaveDeskEQ, o.NoLeaveDeskEQ);
    save.WriteBool(kOptions, kUseTranspEQ, o.UseTranspEQ);
    save.WriteInteger(kOptions, kTranspvalEQ, o.TranspvalEQ);
    save.WriteBool(kOptions, kNoLeaveDeskPl, o.NoLeaveDeskPl);
    save.WriteBool(kOptions, kUseTranspPl, o.UseTranspPl);
    save.WriteInteger(kOptions, kTranspvalPl, o.TranspvalPl);
    save.WriteBool(kOptions, kUseTranspHint, o.UseTranspHint);
    save.WriteInteger(kOptions, kTranspvalHint, o.TranspvalHint);
    save.WriteBool(kOptions, kUseSkinHint, o.UseSkinHint);
    save.WriteInteger(kOptions, kDevUse, o.DevUse);
    save.WriteInteger(kOptions, kBufferSize, o.BufferSize);
    save.WriteInteger(kOptions, kMinimizeTime, o.MinimizeTime);
    save.WriteBool(kOptions, kAutorun, o.Autorun);
    save.WriteBool(kOptions, kCangeSysVol, o.CangeSysVol);
    save.WriteInteger(kOptions, kCloseMode, o.CloseMode);
    save.WriteBool(kOptions, kTop2Down, o.top2down);
    save.WriteInteger(kOptions, kFileAddMode, o.FileAddMode);
    save.WriteInteger(kOptions, kPlayListAddMode, o.PlayListAddMode);
    save.WriteBool(kOptions, kAddNum, o.AddNum);
    save.WriteBool(kOptions, kRunPlay, o.RunPlay);
    save.WriteBool(kOptions, kShowItemHint, o.ShowItemHint);
    save.WriteBool(kOptions, kRandIncBest, o.RandIncBest);
    save.WriteBool(kOptions, kVKLogin, o.VKLogin);
    save.WriteBool(kOptions, kTranslateName, o.TranslateName);
    save.WriteBool(kOptions, kOutText, o.OutText);
    save.WriteBool(kOptions, kDefVkLoad, o.DefVkLoad);
    save.WriteBool(kOptions, kReadFromTeg, o.ReadFromTeg);
    save.WriteBool(kOptions, kCueReadFromTeg, o.CueReadFromTeg);
    save.WriteBool(kOptions, kVKReadFromTeg, o.VKReadFromTeg);
    save.WriteBool(kOptions, kOpenFromParams, o.OpenFromParams);
    save.WriteBool(kOptions, kCheckExt, o.CheckExt);
    QString dl = o.DlPath;
    while (dl.size() > 1 && dl.endsWith(u'/'))
        dl.chop(1);
    save.WriteString(kOptions, kDlPath, dl);
    save.WriteString(kOptions, kLegacyCodePage, o.LegacyCodePage);
    return save.Commit();
}

int OpacityFromPercent(int percent) {
    // A hand-edited value out of 1..100 would give an opacity outside what a window can take.
    return qBound(0, percent * 255 / 132 + 60, 255);
}
