#include "app/exit_saver.h"
#include "app/options_wiring.h"
#include "core/app_folders.h"
#include "core/ini_store.h"
#include "desktop/player_tray.h"
#include "playlist/playlist_session.h"
#include "settings/options_model.h"
#include "skin/list_update.h"
#include "skin/skin_chooser.h"
#include "support/fake_user_prompts.h"
#include "ui/options/options_box.h"
#include "ui/options/vk_page.h"
#include "ui/playlist/play_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A settings folder of the test's own, in place before anything below is made.
struct TestHome {
    TestHome() { qputenv("VORNEL_HOME", dir.path().toUtf8()); }
    ~TestHome() { qunsetenv("VORNEL_HOME"); }
    QTemporaryDir dir;
};

// The parts the wiring hangs off.
class OptionsWiringTest : public ::testing::Test {
protected:
    TestHome home;
    OptionsModel options;
    PlayerTray tray;
    TPlaylistSession session;
    TPlay_List playList{session};
    TSkinList skinChooser;
    int resets = 0;
    QStringList messages;
    OptionsWiring wiring{{options, tray, playList, skinChooser, [this] { ++resets; },
                          [this](QMessageBox::Icon, const QString& text) { messages << text; }}};
};

// The exit steps the options save rides with; the windows and lists are not what is tested here.
struct QuietExitSteps : ExitSteps {
    WindowSettings CollectWindows() override { return {}; }
    bool SaveCurrentList(const QString&) override { return true; }
    bool SaveVkLibrary() override { return true; }
    QString VkLibraryPath() override { return {}; }
    void StopPlayback() override {}
    void RestoreVkStatus() override {}
};

} // namespace

// The entries that lead to the options window open it, and closing it writes the options.
TEST_F(OptionsWiringTest, TrayAndPlaylistEntriesOpenTheWindowAndClosingSaves) {
    TOptions_BOX& window = wiring.Window();

    emit tray.OptionsChosen();
    EXPECT_TRUE(window.isVisible());
    window.close();
    EXPECT_FALSE(window.isVisible());
    QFile ini(SettingsFilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[Options]\r\nAutoMin=1\r\n"));

    emit playList.OptionsRequested();
    EXPECT_TRUE(window.isVisible());
    emit window.SkinBrowseRequested();
    EXPECT_TRUE(skinChooser.isVisible());
    emit window.ResetRequested();
    EXPECT_EQ(resets, 1);
}

// Listing the output devices waits for the window: a start does not wake the sound system for it.
TEST_F(OptionsWiringTest, DeviceNamesAreAskedForWhenTheWindowIsMade) {
    int asked = 0;
    wiring.SetDeviceSource([&asked] {
        ++asked;
        return QStringList{QStringLiteral("Default"), QStringLiteral("Card A")};
    });
    EXPECT_EQ(asked, 0);
    const auto* devices = wiring.Window().findChild<QComboBox*>(QStringLiteral("DevUse"));
    EXPECT_EQ(asked, 1);
    ASSERT_NE(devices, nullptr);
    ASSERT_EQ(devices->count(), 2);
    EXPECT_EQ(devices->itemText(1), QStringLiteral("Card A"));
}

// The player ends while the options window is still open: what the user changed there is written
// by the exit, as closing the window would have written it. A window that was closed has nothing
// left to write, and the exit leaves the file as the close made it.
TEST_F(OptionsWiringTest, ExitWithTheWindowOpenSavesItsChanges) {
    QuietExitSteps steps;
    FakeUserPrompts prompts;
    ExitSaver saver(steps, prompts, {SettingsFilePath(), AppFolder() + "CurList.vnpl", AppFolder()});
    saver.SetOpenOptionsSave([this] { return wiring.SaveOptionsIfOpen(); });
    const IniStore ini(SettingsFilePath());

    wiring.Window().ShowOptions();
    wiring.Window().findChild<QCheckBox*>(QStringLiteral("OutText"))->click();
    ASSERT_TRUE(options.Values().OutText);
    EXPECT_TRUE(saver.Run());
    EXPECT_TRUE(ini.ReadBool(SettingsKeys::kOptions, SettingsKeys::kOutText, false));
    EXPECT_TRUE(prompts.shown.isEmpty());

    wiring.Window().close();
    PlayerOptions later = options.Values();
    later.OutText = false; // changed after the window closed, by no window: not the exit's to write
    options.Change(later);
    EXPECT_TRUE(wiring.SaveOptionsIfOpen());
    EXPECT_TRUE(saver.Run());
    EXPECT_TRUE(ini.ReadBool(SettingsKeys::kOptions, SettingsKeys::kOutText, false));
}

// The autostart entry cannot be written: the box does not stay ticked, and the user is told why.
TEST_F(OptionsWiringTest, AutorunThatCannotBeWrittenIsUntickedWithTheReason) {
    const QString config = home.dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config));
    // A file where the autostart folder should be stops root as well as anyone.
    QFile blocker(config + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());

    wiring.Window().ShowOptions();
    auto* autorun = wiring.Window().findChild<QCheckBox*>(QStringLiteral("Autorun"));
    ASSERT_NE(autorun, nullptr);
    autorun->click();
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(options.Values().Autorun);
    EXPECT_FALSE(autorun->isChecked());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Не удалось добавить в автозагрузку:\nне удалось создать папку ") +
                               config + QStringLiteral("/autostart."));
}

// VK refused the run's sign-in: the options window comes up on its VK page.
TEST_F(OptionsWiringTest, RefusedSignInOpensTheVkPage) {
    wiring.SignInRefused();
    TOptions_BOX& window = wiring.Window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Pages()->currentWidget(), static_cast<QWidget*>(window.Vk()));
}
