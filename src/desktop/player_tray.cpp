#include "desktop/player_tray.h"

#include "desktop/desktop_icons.h"

QIcon PlayerTray::StatusIcon(int index) {
    return PlayerGlyphIcon(index == 1   ? PlayerGlyph::Playing
                           : index == 2 ? PlayerGlyph::Paused
                                        : PlayerGlyph::Stopped);
}

PlayerTray::PlayerTray(QObject* parent) : QObject(parent) {
    menu_.addAction(QStringLiteral("О программе"), this, &PlayerTray::AboutChosen);
    vkEntry_ = menu_.addAction(QStringLiteral("Музыка ВК"), this, &PlayerTray::VkChosen);
    menu_.addAction(QStringLiteral("Эквалайзер"), this, &PlayerTray::EqualizerChosen);
    menu_.addAction(QStringLiteral("Список"), this, &PlayerTray::PlaylistChosen);
    skins_ = menu_.addMenu(QStringLiteral("Скины"));
    doubleSize_ = menu_.addAction(QStringLiteral("Двойной размер"));
    doubleSize_->setCheckable(true);
    connect(doubleSize_, &QAction::triggered, this, &PlayerTray::DoubleSizeToggled);
    menu_.addAction(QStringLiteral("Настройки"), this, &PlayerTray::OptionsChosen);
    menu_.addAction(QStringLiteral("Закрыть"), this, &PlayerTray::CloseChosen);
}

PlayerTray::~PlayerTray() = default;

void PlayerTray::SetSkinNames(const QStringList& names) {
    skins_->clear();
    for (int i = 0; i < names.size(); ++i)
        skins_->addAction(names[i], this, [this, i] { emit SkinChosen(i); });
}

void PlayerTray::SetDoubleSize(bool on) {
    doubleSize_->setChecked(on);
}

void PlayerTray::SetToolTip(const QString& text) {
    toolTip_ = text;
    if (icon_)
        icon_->setToolTip(text);
}

void PlayerTray::Show() {
    if (visible_)
        return;
    visible_ = true;
    // Made even while no tray is there: a panel that starts after the player (autostart at log-in)
    // still gets the icon once it appears.
    icon_ = std::make_unique<QSystemTrayIcon>(StatusIcon(imageIndex_));
    icon_->setToolTip(toolTip_);
    icon_->setContextMenu(&menu_);
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit Activated();
    });
    icon_->show();
}

void PlayerTray::ShowStatus(TplayerStatus status) {
    const int index = status == TplayerStatus::Play ? 1 : status == TplayerStatus::Pause ? 2 : 0;
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    // Painted when shown, not kept: a status changes at a user's pace, and three icons at every
    // size the style asks for are a few hundred kilobytes held for nothing.
    if (icon_)
        icon_->setIcon(StatusIcon(index));
}
