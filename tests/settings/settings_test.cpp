/*
 * Checks the settings layer against an IniStore whose file sits in a temporary folder. It covers
 * first-run placement worked out from a WindowMetrics value, the capping of bad values, round
 * trips through the exit save and the options save, a reset through OptionsModel, and a save that
 * fails yet must leave the file untouched. It also covers OptionsModel's signal rules, equalizer
 * style files, and the option table's exact file layout, round trip and clamping. Each test builds
 * its own IniStore, and window placement reads only the metrics passed in, never the real screen.
 */
#include "core/ini_store.h"
#include "settings/eq_styles.h"
#include "settings/options_model.h"
#include "settings/player_settings.h"
#include "settings/settings_reset.h"
#include "settings/window_keys.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <type_traits>
#include <variant>

using namespace SettingsKeys;

namespace {

// A 1920 by 1050 work area with window sizes. The first-run test shows what they mean: main is 300
// by 120 (1920 − 300 = 1620, 1050 − 120 = 930), the list is 400 high and the equalizer 150 high.
const WindowMetrics kMetrics{1920, 1050, 300, 120, 300, 400, 300, 150};

// Writes the given bytes, line ends included, as the folder's settings file and returns its path.
// A test can then start from a file as a user or another program left it.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("vornel.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// With no file at all, every loaded value is a default. Main sits in the lower right corner, the
// list is stacked straight above it, and the equalizer is stacked above the list.
TEST(Settings, FirstRunPlacesWindowsInLowerRightCorner) {
    QTemporaryDir dir;
    const IniStore ini(dir.filePath(QStringLiteral("vornel.ini")));
    const WindowSettings w = LoadWindowSettings(ini, kMetrics);
    EXPECT_EQ(w.Main.pos_x, 1620);
    EXPECT_EQ(w.Main.pos_y, 930);
    EXPECT_EQ(w.PlayList.pos_y, 1050 - 120 - 400);
    EXPECT_EQ(w.EQ.pos_y, 1050 - 120 - 150 - 400);
    EXPECT_EQ(w.Main.volume, 50);
    EXPECT_EQ(w.EqPos[0], 15);
    const ResumeSettings r = LoadResumeSettings(ini);
    EXPECT_TRUE(r.setplay);
    // LoadOptions turns the folder it is given into the default DlPath, adding a trailing slash.
    EXPECT_EQ(LoadOptions(ini, dir.path()), [&] {
        PlayerOptions d;
        d.DlPath = dir.path() + "/";
        return d;
    }());
}

// A low screen (a small one at scale 2) cannot stack all three windows: the list first stands
// beside the main window, the equalizer above it, and none starts above the screen.
TEST(Settings, FirstRunOnALowScreenKeepsEveryWindowOnIt) {
    QTemporaryDir dir;
    const IniStore ini(dir.filePath(QStringLiteral("vornel.ini")));
    WindowMetrics low = kMetrics;
    low.workWidth = 683;
    low.workHeight = 384;
    const WindowSettings w = LoadWindowSettings(ini, low);
    // Stacking would need 384 − 120 − 150 − 400 = −286, which is above the screen. So the list
    // stands at x 683 − 600 = 83, y 0, and the equalizer sits straight above main at y 384 − 270 =
    // 114.
    EXPECT_EQ(QPoint(w.Main.pos_x, w.Main.pos_y), QPoint(683 - 300, 384 - 120));
    EXPECT_EQ(QPoint(w.PlayList.pos_x, w.PlayList.pos_y), QPoint(683 - 300 - 300, 0));
    EXPECT_EQ(QPoint(w.EQ.pos_x, w.EQ.pos_y), QPoint(683 - 300, 384 - 120 - 150));
}

TEST(Settings, GarbageAndOutOfScreenValuesAreCappedOrDefaulted) {
    QTemporaryDir dir;
    const IniStore ini(WriteFile(dir, "[Main]\r\npos_x=99999\r\npos_y=-40\r\nvolume=abc\r\n"
                                      "[PlayList]\r\nWidth=10\r\nHeight=5000\r\npos_y=99999\r\n"
                                      "[Options]\r\nDlPath=/no/such/folder\r\nBufferSize=zz\r\n"));
    const WindowSettings w = LoadWindowSettings(ini, kMetrics);
    EXPECT_EQ(w.Main.pos_x, 1620); // pulled back inside horizontally
    EXPECT_EQ(w.Main.pos_y, -40);  // a negative position stays as read
    EXPECT_EQ(w.Main.volume, 50);
    // A width of 10 is replaced by its default of 300, while a height of 5000 is kept as read.
    EXPECT_EQ(w.PlayList.Width, 300);
    EXPECT_EQ(w.PlayList.Height, 5000);
    // A pos_y of 99999 becomes 1050 − 5000 = −3950. That is the y at which the oversized list's
    // bottom edge meets the bottom of the work area.
    EXPECT_EQ(w.PlayList.pos_y, 1050 - 5000);
    const PlayerOptions o = LoadOptions(ini, dir.path());
    // A DlPath naming a missing folder falls back to the given folder plus "/". A BufferSize of
    // "zz" falls back to 2000.
    EXPECT_EQ(o.DlPath, dir.path() + "/");
    EXPECT_EQ(o.BufferSize, 2000);
}

TEST(Settings, SavesRoundTripAndKeepEveryKey) {
    QTemporaryDir dir;
    const IniStore ini(dir.filePath(QStringLiteral("vornel.ini")));
    WindowSettings w = LoadWindowSettings(ini, kMetrics);
    // A non-ASCII skin path checks that such text survives the save and the load unchanged.
    w.Main.Skin = QStringLiteral("/skins/Тёмный.vnsk");
    w.Main.pos_x = 100;
    w.Main.volume = 77;
    w.Main.setplay = true;
    w.Main.playpos = 40;
    w.Main.Pause = true;
    w.PlayList.Playind = 3;
    w.PlayList.random = true;
    w.EQ.EqStart = true;
    w.EqPos[9] = 2;
    ASSERT_TRUE(SaveExitSettings(ini, w));
    PlayerOptions o;
    o.DlPath = dir.path() + "/";
    o.CloseMode = 2;
    o.top2down = false;
    o.LegacyCodePage = QStringLiteral("koi8-r");
    ASSERT_TRUE(SaveOptions(ini, o));

    const WindowSettings back = LoadWindowSettings(ini, kMetrics);
    EXPECT_EQ(back.Main.pos_x, 100);
    EXPECT_EQ(back.Main.volume, 77);
    EXPECT_EQ(back.PlayList.Playind, 3);
    EXPECT_TRUE(back.PlayList.random);
    EXPECT_TRUE(back.EQ.EqStart);
    EXPECT_EQ(back.EqPos[9], 2);
    // The skin is also reachable through LoadEarlySettings, not only through the full window load.
    EXPECT_EQ(LoadEarlySettings(ini).Skin, w.Main.Skin);
    const ResumeSettings r = LoadResumeSettings(ini);
    EXPECT_EQ(r.playpos, 40);
    EXPECT_TRUE(r.Pause);
    // The folder given here differs, but the saved DlPath names an existing folder, so it is kept
    // and the whole struct equals o.
    EXPECT_EQ(LoadOptions(ini, QStringLiteral("/elsewhere")), o);

    // DlPath is stored without its trailing "/", LegacyCodePage follows it.
    QFile f(ini.Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("DlPath=" + dir.path() + "\r\nLegacyCodePage=koi8-r"));
    // One key from each section must be in the file text. "10" is the tenth equalizer band, so
    // EqPos[9] is written under the key "10".
    for (const char* key : {"pos_x", "setplay", "playpos", "Pause", "Playind", "EqStart", "AutoMin",
                            "CheckExt", "top2down", "10"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(key) + "=")) << key;
}

TEST(Settings, ResetAppliesEveryDefaultAndWritesEveryKeyAgain) {
    QTemporaryDir dir;
    const IniStore ini(dir.filePath(QStringLiteral("vornel.ini")));
    OptionsModel options;
    PlayerOptions changed;
    changed.AutoMin = false;
    changed.MinimizeTime = 10;
    changed.BufferSize = 300;
    options.Load(changed);
    ASSERT_TRUE(SaveOptions(ini, changed));
    // The spies start after Load, so every signal they catch comes from the reset.
    QSignalSpy autoMin(&options, &OptionsModel::AutoMinimizeChanged);
    QSignalSpy buffer(&options, &OptionsModel::BufferChanged);
    WindowSettings windows = LoadWindowSettings(ini, kMetrics);
    windows.Main.volume = 80;

    // The callback supplies the window state to save. Reading volume 80 back below shows the reset
    // writes what the callback returns alongside the option defaults.
    ASSERT_TRUE(ResetSettings(ini, options, dir.path(), [&] { return windows; }));
    EXPECT_TRUE(options.Values().AutoMin);
    EXPECT_EQ(options.Values().MinimizeTime, 1500);
    ASSERT_FALSE(autoMin.isEmpty());
    EXPECT_TRUE(autoMin.last().at(0).toBool()); // the defaults took effect, not only their values
    ASSERT_FALSE(buffer.isEmpty());
    EXPECT_EQ(buffer.last().at(0).toInt(), 2000);
    const PlayerOptions back = LoadOptions(ini, dir.path());
    EXPECT_EQ(back, options.Values());
    EXPECT_EQ(LoadWindowSettings(ini, kMetrics).Main.volume, 80);
    // A reset writes every key again, including keys whose value equals the default.
    for (QLatin1String key : {kAutoMin, kDlPath, kLegacyCodePage})
        EXPECT_TRUE(ini.HasKey(kOptions, key)) << key.data();
    EXPECT_TRUE(ini.HasKey(kMain, kSkin));
    EXPECT_TRUE(ini.HasKey(kEqPos, QStringLiteral("10")));
}

TEST(Settings, SaveThatCannotBeWrittenFailsAndLeavesFileAlone) {
    QTemporaryDir dir;
    // Another program's section makes the file tens of kilobytes, so that the save writes past the
    // file's buffer straight to the disk.
    QByteArray before = "[Main]\r\nvolume=10\r\n[Other]\r\n";
    // Each of the 2000 lines is over 40 bytes, far beyond the 4096-byte cap set below.
    for (int i = 0; i < 2000; ++i)
        before += "key" + QByteArray::number(i) + "=some value that the save must keep\r\n";
    const QString path = WriteFile(dir, before);
    const IniStore ini(path);
    WindowSettings w;
    w.Main.volume = 90;
    bool saved = true;
    {
        // The new settings stop part-way, as on a full disk; the size cap stops root as well.
        FileSizeLimit cap(4096);
        // If the cap could not be set, no write would fail, and the test would prove nothing.
        ASSERT_TRUE(cap.Active());
        saved = SaveExitSettings(ini, w);
    }
    // The cap ended with its block, so the checks below read the file without any limit.
    EXPECT_FALSE(saved);
    EXPECT_EQ(ini.ReadInteger(kMain, kVolume, 0), 10);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must match byte for byte, and the folder must hold nothing else, hidden files
    // included. A failed save therefore leaves neither a partial file nor a side file.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vornel.ini"});
}

TEST(Options, OpacityRule) {
    // These values pin the percent-to-opacity mapping: 1 gives 61, 100 gives 253, and anything
    // beyond is capped at 255.
    EXPECT_EQ(OpacityFromPercent(1), 61);
    EXPECT_EQ(OpacityFromPercent(100), 253);
    EXPECT_EQ(OpacityFromPercent(75), 204);
    EXPECT_EQ(OpacityFromPercent(1000), 255);
}

TEST(Options, LoadRunsEveryEffectChangeOnlyTheChangedOnes) {
    OptionsModel model;
    QSignalSpy autoMin(&model, &OptionsModel::AutoMinimizeChanged);
    QSignalSpy device(&model, &OptionsModel::DeviceSelected);
    QSignalSpy userDevice(&model, &OptionsModel::DeviceChangedByUser);
    QSignalSpy order(&model, &OptionsModel::PlayOrderChanged);
    QSignalSpy minTime(&model, &OptionsModel::MinimizeTimeChanged);
    PlayerOptions o;
    model.Load(o);
    // Load fires each effect once, even for values that equal the defaults.
    EXPECT_EQ(autoMin.count(), 1);
    EXPECT_EQ(device.count(), 1);
    EXPECT_EQ(order.count(), 1);
    o.top2down = false;
    o.DevUse = 2;
    // Change compares with the values held. Only top2down and DevUse differ, so only the
    // play-order and user-device signals fire, and the AutoMin and MinimizeTime counts stay at
    // their Load value.
    model.Change(o);
    EXPECT_EQ(autoMin.count(), 1);
    EXPECT_EQ(order.count(), 2);
    EXPECT_FALSE(order.last().at(0).toBool());
    EXPECT_EQ(device.count(), 1); // a user change does not reopen the device
    EXPECT_EQ(userDevice.count(), 1);
    EXPECT_EQ(minTime.count(), 1);
}

TEST(EqStyles, SaveApplyDelete) {
    QTemporaryDir dir;
    EqStyleList styles(dir.path() + "/");
    EqPositions rock = EqStyleList::Flat();
    rock[0] = 3;
    rock[9] = 27;
    // Saving the same name twice never overwrites. The second save gets "(1)" added, and
    // characters such as "/" and ":" become spaces.
    const QString first = styles.Save(QStringLiteral("Rock"), rock);
    const QString second = styles.Save(QStringLiteral("Rock"), rock);
    EXPECT_TRUE(first.endsWith("/Rock.eqs"));
    EXPECT_TRUE(second.endsWith("/Rock(1).eqs"));
    const QString odd = styles.Save(QStringLiteral("a/b:c"), rock);
    EXPECT_TRUE(odd.endsWith("/a b c.eqs")) << odd.toStdString();
    EXPECT_EQ(EqStyleList::Read(second), rock);
    // Captions follow the order of the saves, so index 1 is the second save.
    EXPECT_EQ(styles.Caption(1), "Rock(1)");

    EqStyleList rescanned(dir.path() + "/");
    // Scan rebuilds the list from the folder's files alone, finding all three saved styles.
    rescanned.Scan();
    EXPECT_EQ(rescanned.Count(), 3);

    ASSERT_TRUE(styles.Remove(0));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(styles.Count(), 2);
    // An index past the end is refused with false rather than touching any file.
    EXPECT_FALSE(styles.Remove(5));
    // A missing style file applies the flat style.
    EXPECT_EQ(EqStyleList::Read(first), EqStyleList::Flat());
}

} // namespace

namespace {

// Sets every option of the table to a value other than its default (inside its range).
PlayerOptions EveryOptionChanged() {
    PlayerOptions o;
    for (const OptionRow& row : OptionRows()) {
        // row.member is a variant of pointers to members. The generic lambda is instantiated once
        // per member type, and if constexpr picks the change that fits it.
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(o.*member)>;
                // A bool is flipped and a string gains an "x". An int becomes its row's minimum,
                // or minimum + 1 if it already is the minimum; the clamping test checks minimum <
                // maximum, so both lie in range.
                if constexpr (std::is_same_v<Value, bool>)
                    o.*member = !(o.*member);
                else if constexpr (std::is_same_v<Value, int>)
                    o.*member = o.*member == row.minimum ? row.minimum + 1 : row.minimum;
                else
                    o.*member = o.*member + QStringLiteral("x");
            },
            row.member);
    }
    return o;
}

} // namespace

// The saves of a first run write this file, byte for byte, as every earlier version did: users'
// files keep their keys, sections, order and line ends.
TEST(SettingsTable, FirstSavesWriteTheFileAsEver) {
    QTemporaryDir dir;
    const IniStore ini(dir.filePath(QStringLiteral("vornel.ini")));
    // A default WindowSettings is all zeros apart from the defaults that show in the text: volume
    // 50 and setplay 1.
    ASSERT_TRUE(SaveExitSettings(ini, WindowSettings{}));
    PlayerOptions o;
    o.DlPath = QStringLiteral("/music/");
    ASSERT_TRUE(SaveOptions(ini, o));
    QFile file(ini.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // CRLF is replaced by "|" so the expected bytes read as one string. "||" is the blank line
    // that ends each section, and DlPath is written without its trailing slash.
    EXPECT_EQ(
        file.readAll().replace("\r\n", "|"),
        QByteArray(
            "[Main]|pos_x=0|pos_y=0|volume=50|setplay=1|playpos=0|repeatOne=0|OpenPl=0|OpenEQ=0|"
            "StayOnTop=0|CountDown=0|Pause=0|Skin=||"
            "[PlayList]|Width=0|Height=0|pos_x=0|pos_y=0|Playind=0|repeatAll=0|random=0||"
            "[EQ]|pos_x=0|pos_y=0|EqStart=0||"
            "[Eq_Pos]|1=0|2=0|3=0|4=0|5=0|6=0|7=0|8=0|9=0|10=0||"
            "[Options]|AutoMin=1|RunstrSpeed1=28|RunstrSpeed2=24|UseTranspMain1=1|TranspValMain1=75|"
            "UseTranspMain2=1|TranspValMain2=65|NoLeaveDeskEQ=1|UseTranspEQ=1|TranspvalEQ=84|"
            "NoLeaveDeskPl=1|UseTranspPl=1|TranspvalPl=92|UseTranspHint=1|TranspvalHint=60|"
            "UseSkinHint=1|DoubleSize=0|DevUse=0|BufferSize=2000|MinimizeTime=1500|Autorun=0|CangeSysVol=0|"
            "CloseMode=0|top2down=1|FileAddMode=1|PlayListAddMode=1|AddNum=1|RunPlay=1|"
            "ShowItemHint=1|RandIncBest=1|VKLogin=1|TranslateName=0|OutText=0|DefVkLoad=0|"
            "ReadFromTeg=1|CueReadFromTeg=0|VKReadFromTeg=0|OpenFromParams=1|CheckExt=1|"
            "DlPath=/music|LegacyCodePage=windows-1251|RGMode=3|RGPreamp=0|RGPreampUntagged=0|"));
    EXPECT_TRUE(HasEveryOption(ini));
}

// Every line of the table loads what it saved; the hand-set ones are read but never written, so a
// save leaves the user's own value where it was.
TEST(SettingsTable, EveryOptionRoundTripsAndHandSetOnesStayTheUsers) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "[Options]\r\nVkUserPage=https://mirror.example/id\r\n");
    const IniStore ini(path);
    // A key that is read but never written still loads the user's value. A missing key gives the
    // default.
    EXPECT_EQ(LoadOptions(ini, dir.path()).VkUserPage, "https://mirror.example/id");
    EXPECT_EQ(LoadOptions(ini, dir.path()).VkGroupPage, "https://vk.com/club");
    // The file holds a single key, so not every option is present yet.
    EXPECT_FALSE(HasEveryOption(ini));

    PlayerOptions changed = EveryOptionChanged();
    changed.DlPath = dir.path() + "/"; // an existing folder, or the load falls back to the default
    ASSERT_TRUE(SaveOptions(ini, changed));
    PlayerOptions back = LoadOptions(ini, QStringLiteral("/elsewhere"));
    for (const OptionRow& row : OptionRows()) {
        if (!row.stored)
            continue;
        // Only stored rows are compared, since hand-set rows are never written.
        std::visit([&](auto member) { EXPECT_EQ(back.*member, changed.*member) << row.key.data(); },
                   row.member);
    }
    EXPECT_EQ(back.VkUserPage, "https://mirror.example/id");
    // The save did not add the hand-set key, so the read falls back to its default argument.
    EXPECT_EQ(ini.ReadString(kOptions, kVkGroupPage, QStringLiteral("none")), "none");
    EXPECT_TRUE(HasEveryOption(ini));
}

// Changed values are pulled into the table's range, int by int.
TEST(SettingsTable, ClampedHoldsEveryIntToItsRange) {
    PlayerOptions low, high;
    for (const OptionRow& row : OptionRows()) {
        // get_if picks only the int rows; bool and string rows have no range.
        if (const auto* field = std::get_if<int PlayerOptions::*>(&row.member)) {
            low.*(*field) = std::numeric_limits<int>::min();
            high.*(*field) = std::numeric_limits<int>::max();
        }
    }
    // Clamped pulls each int to its row's bounds, so the extremes land exactly on minimum and
    // maximum.
    low = OptionsModel::Clamped(low);
    high = OptionsModel::Clamped(high);
    for (const OptionRow& row : OptionRows()) {
        if (const auto* field = std::get_if<int PlayerOptions::*>(&row.member)) {
            EXPECT_EQ(low.*(*field), row.minimum) << row.key.data();
            EXPECT_EQ(high.*(*field), row.maximum) << row.key.data();
            EXPECT_LT(row.minimum, row.maximum) << row.key.data();
        }
    }
}
