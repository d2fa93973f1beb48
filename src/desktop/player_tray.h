#pragma once

#include "core/product_name.h"
#include "playback/player_status.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

// The notification-area icon (stopped, playing, paused) and its menu. Where the desktop has no
// tray the player works without it: the main window stays reachable.
class PlayerTray : public QObject {
    Q_OBJECT
public:
    explicit PlayerTray(QObject* parent = nullptr);
    ~PlayerTray() override;

    // Shown at the main window's first show: the end of start-up.
    void Show();
    bool IsVisible() const { return visible_; }
    void ShowStatus(TplayerStatus status);
    int ImageIndex() const { return imageIndex_; }
    void SetSkinNames(const QStringList& names);
    // The check of "Двойной размер", kept in step with the option.
    void SetDoubleSize(bool on);
    // The icon's hint; kept for an icon made later.
    void SetToolTip(const QString& text);
    QString ToolTip() const { return toolTip_; }
    QMenu* Menu() { return &menu_; }
    // "Музыка ВК".
    QAction* VkEntry() const { return vkEntry_; }
    const QSystemTrayIcon* Icon() const { return icon_.get(); }

    // The three images: 0 stopped, 1 playing, 2 paused.
    static QIcon StatusIcon(int index);

signals:
    void Activated();
    void AboutChosen();
    void VkChosen();
    void EqualizerChosen();
    void PlaylistChosen();
    void SkinChosen(int index);
    void DoubleSizeToggled(bool on);
    void OptionsChosen();
    void CloseChosen();

private:
    QMenu menu_;
    QMenu* skins_ = nullptr;
    QAction* vkEntry_ = nullptr;
    QAction* doubleSize_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> icon_;
    int imageIndex_ = 0;
    bool visible_ = false;
    QString toolTip_ = ProductName();
};
