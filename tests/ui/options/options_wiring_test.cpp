#include "app/options_wiring.h"
#include "core/app_folders.h"
#include "desktop/player_tray.h"
#include "playlist/playlist_session.h"
#include "settings/options_model.h"
#include "skin/list_update.h"
#include "skin/skin_chooser.h"
#include "ui/options/options_box.h"
#include "ui/playlist/play_list.h"

#include <QComboBox>
#include <QFile>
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
    OptionsWiring wiring{{options, tray, playList, skinChooser, [this] { ++resets; }}};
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
