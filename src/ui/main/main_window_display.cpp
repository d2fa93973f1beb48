// The main window as the controller's view: what it shows of the playback.
#include "ui/main/main_window.h"

#include "skin/img_button.h"
#include "skin/img_run_string.h"
#include "skin/img_track_bar.h"
#include "ui/main/main_buttons.h"

// Each method copies a value the controller pushes into its control. The bars and the volume skip
// values they already hold, and the position bar leaves its position alone while the user holds
// it. ShowStatus also records the status for ChooseArt and emits StatusShown.
void TMain_Window::ShowStatus(TplayerStatus status) {
    // Kept so ChooseArt can re-show it after new pictures are chosen.
    shownStatus_ = status;
    const bool playing = status == TplayerStatus::Play;
    // The play button's strip needs a skin; its hint is set in either case.
    if (skin_)
        Button(TMainButton::kPlay)->SetExternalButton(art_.PlayStrip(*skin_, playing));
    Button(TMainButton::kPlay)
        ->setToolTip(playing ? QStringLiteral("Приостановить воспроизведение")
                             : QStringLiteral("Начать воспроизведение"));
    emit StatusShown(status);
}

void TMain_Window::ShowRunString(const QString& text) {
    runString_->SetText(text);
}
QString TMain_Window::RunStringText() const {
    return runString_->Text();
}
void TMain_Window::ShowBitRate(const QString& text) {
    bitRateLabel_->setText(text);
}

void TMain_Window::ShowTimeLabels(const QString& shortTime, const QString& longTime) {
    shortTimeLabel_->setText(shortTime);
    longTimeLabel_->setText(longTime);
}

void TMain_Window::ShowPositionBar(int position, int progress, bool enabled) {
    // Enabled state and progress are written only on change.
    if (positionBar_->isEnabled() != enabled)
        positionBar_->setEnabled(enabled);
    if (positionBar_->Progress() != progress)
        positionBar_->SetProgress(progress);
    // A bar held by the user keeps the point being chosen.
    if (!positionBar_->DOWN() && positionBar_->Position() != position)
        positionBar_->SetPosition(position);
}

void TMain_Window::ShowVolume(int volume) {
    if (volumeBar_->Position() != volume)
        volumeBar_->SetPosition(volume);
}

void TMain_Window::ShowCountDown(bool countDown) {
    // Both time labels share the hint for the current direction.
    const QString hint = countDown ? QStringLiteral("Осталось времени") : QStringLiteral("Прошло времени");
    shortTimeLabel_->setToolTip(hint);
    longTimeLabel_->setToolTip(hint);
}
