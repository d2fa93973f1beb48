/*
 * Tests ExitSaver, which runs the exit steps through an ExitSteps object and reports failed saves
 * through user prompts. FakeExitSteps logs each step's name in `ran`, so a test can compare the
 * exact order, and its fields decide whether the list and library saves succeed. The first test
 * checks the full order, the ini written from the collected window settings, and the list file,
 * with no prompt shown. The second test makes saves fail and checks the single warning and the
 * steps that still run.
 */
#include "app/exit_saver.h"
#include "core/ini_store.h"
#include "support/fake_user_prompts.h"
#include "support/file_io.h"
#include "support/qt_print.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

namespace {

struct FakeExitSteps : ExitSteps {
    QStringList ran;
    bool listSaves = true;
    bool libraryWrites = true;
    WindowSettings windows;

    // The comma operator appends "collect" first and then yields `windows` as the return value.
    WindowSettings CollectWindows() override { return ran << "collect", windows; }
    // The file is written only when `listSaves` is set, so the first test can read "list" back and
    // a failed save leaves nothing behind.
    bool SaveCurrentList(const QString& path) override {
        ran << "list";
        if (listSaves)
            WriteAll(path, "list");
        return listSaves;
    }
    // The library path is fixed so that a failure text naming it can be built in the test.
    bool SaveVkLibrary() override { return ran << "library", libraryWrites; }
    QString VkLibraryPath() override { return QStringLiteral("/lists/VK_Lib.Vlb"); }
    void StopPlayback() override { ran << "stop"; }
    void RestoreVkStatus() override { ran << "status"; }
};

} // namespace

TEST(ExitSaver, SavesSettingsAndListThenStopsAndRestoresTheStatus) {
    TScratch scratch;
    FakeExitSteps steps;
    // 73 is read back from the ini under Main/volume below, which shows the collected settings
    // reached the file.
    steps.windows.Main.volume = 73;
    FakeUserPrompts prompts;
    const QString ini = scratch.Path(QStringLiteral("vornel.ini"));
    // The first path is the ini read back below and the second is the list file the fake writes.
    ExitSaver saver(steps, prompts, {ini, scratch.Path(QStringLiteral("CurList.vnpl")), scratch.Path("dl")});
    EXPECT_TRUE(saver.Run());
    EXPECT_EQ(steps.ran, QStringList({"collect", "list", "library", "stop", "status"}));
    EXPECT_TRUE(prompts.shown.isEmpty());
    const IniStore store(ini);
    EXPECT_EQ(store.ReadInteger(SettingsKeys::kMain, SettingsKeys::kVolume, 0), 73);
    // Every option is named, so the file reads back the same.
    EXPECT_TRUE(store.HasKey(SettingsKeys::kOptions, SettingsKeys::kLegacyCodePage));
    EXPECT_EQ(ReadAll(scratch.Path(QStringLiteral("CurList.vnpl"))), QByteArray("list"));
}

// A save the user counts on that fails is reported once, naming what was not saved; playback still
// stops and the status still goes back.
TEST(ExitSaver, FailedSavesAreReportedOnceNamingEachFile) {
    TScratch scratch;
    // The ini and list paths are placed under this file's name, and the test expects both to
    // appear as not saved.
    const QString blocked = scratch.Touch(QStringLiteral("file"));
    FakeExitSteps steps;
    steps.listSaves = false;
    FakeUserPrompts prompts;
    ExitSaver saver(
        steps, prompts,
        {blocked + QStringLiteral("/vornel.ini"), blocked + QStringLiteral("/CurList.vnpl"), QString()});
    EXPECT_FALSE(saver.Run());
    EXPECT_TRUE(steps.ran.contains("stop"));
    EXPECT_TRUE(steps.ran.contains("status"));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0],
              "warning: " + ExitSaver::FailureText({blocked + "/vornel.ini", blocked + "/CurList.vnpl"}));

    // The session ended, then the program quits: the second run tells nothing new.
    EXPECT_FALSE(saver.Run());
    EXPECT_EQ(prompts.shown.size(), 1);
    // With the library save now failing, a new warning appears that names only the library path.
    steps.libraryWrites = false;
    EXPECT_FALSE(saver.Run());
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[1], "warning: " + ExitSaver::FailureText({"/lists/VK_Lib.Vlb"}));
}
