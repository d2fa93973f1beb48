// The tray icon as a user meets it: its menu, its hint and the status images.
#include "desktop/player_tray.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

// Lists action texts in menu order; a submenu appears as the text of its action.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    return captions;
}

TEST(Tray, StatusImagesAndMenuOrder) {
    PlayerTray tray;
    EXPECT_EQ(Captions(tray.Menu()), (QStringList{"О программе", "Музыка ВК", "Эквалайзер", "Список", "Скины",
                                                  "Двойной размер", "Настройки", "Закрыть"}));
    QSignalSpy doubleSize(&tray, &PlayerTray::DoubleSizeToggled);
    // The sixth entry is the double-size toggle; its first trigger reports true.
    tray.Menu()->actions()[5]->trigger();
    ASSERT_EQ(doubleSize.count(), 1);
    EXPECT_TRUE(doubleSize.first().at(0).toBool());
    tray.ShowStatus(TplayerStatus::Play);
    // Stop maps to image 0, Play to 1 and Pause to 2.
    EXPECT_EQ(tray.ImageIndex(), 1);
    tray.ShowStatus(TplayerStatus::Pause);
    EXPECT_EQ(tray.ImageIndex(), 2);
    tray.ShowStatus(TplayerStatus::Stop);
    EXPECT_EQ(tray.ImageIndex(), 0);
}

TEST(TrayAudit, IconCarriesTheTitleAndFollowsTheStatus) {
    PlayerTray tray;
    tray.Show();
    ASSERT_NE(tray.Icon(), nullptr);
    EXPECT_EQ(tray.Icon()->toolTip(), "Vornel beta");
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu());
    // QIcon has no equality operator, so icons are compared by their 16x16 renderings.
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(image(tray.Icon()->icon()), image(PlayerTray::StatusIcon(0)));
    tray.ShowStatus(TplayerStatus::Play);
    EXPECT_EQ(image(tray.Icon()->icon()), image(PlayerTray::StatusIcon(1)));
    tray.ShowStatus(TplayerStatus::Pause);
    EXPECT_EQ(image(tray.Icon()->icon()), image(PlayerTray::StatusIcon(2)));
    EXPECT_NE(image(PlayerTray::StatusIcon(1)), image(PlayerTray::StatusIcon(2)));
}

TEST(TrayAudit, SkinsSubMenuNamesEverySkinAndChoosesByIndex) {
    PlayerTray tray;
    tray.SetSkinNames({"Default", "Night"});
    // The skins submenu hangs off the fifth menu entry.
    QMenu* skins = tray.Menu()->actions()[4]->menu();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(Captions(skins), (QStringList{"Default", "Night"}));
    QSignalSpy chosen(&tray, &PlayerTray::SkinChosen);
    skins->actions()[1]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().at(0).toInt(), 1);
    // SetSkinNames replaces the entries of the same submenu rather than appending, so the pointer
    // taken earlier stays usable.
    tray.SetSkinNames({"Default"});
    EXPECT_EQ(Captions(skins), QStringList{"Default"});
}

} // namespace
