#include "app/options_wiring.h"
#include "core/app_folders.h"
#include "desktop/player_tray.h"
#include "playlist/playlist_session.h"
#include "settings/options_model.h"
#include "skin/skin_chooser.h"
#include "ui/options/options_box.h"
#include "ui/playlist/list_update.h"
#include "ui/playlist/play_list.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The entries that lead to the options window open it, and closing it writes the options.
TEST(OptionsWiring, TrayAndPlaylistEntriesOpenTheWindowAndClosingSaves) {
    QTemporaryDir home;
    qputenv("VORNEL_HOME", home.path().toUtf8());
    OptionsModel options;
    PlayerTray tray;
    TPlaylistSession session;
    TPlay_List playList(session);
    TSkinList skinChooser;
    int resets = 0;
    OptionsWiring wiring({options, tray, playList, skinChooser, [&resets] { ++resets; }});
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
    qunsetenv("VORNEL_HOME");
}

// Listing the output devices waits for the window: a start does not wake the sound system for it.
TEST(OptionsWiring, DeviceNamesAreAskedForWhenTheWindowIsMade) {
    QTemporaryDir home;
    qputenv("VORNEL_HOME", home.path().toUtf8());
    OptionsModel options;
    PlayerTray tray;
    TPlaylistSession session;
    TPlay_List playList(session);
    TSkinList skinChooser;
    OptionsWiring wiring({options, tray, playList, skinChooser, [] {}});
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
    qunsetenv("VORNEL_HOME");
}
