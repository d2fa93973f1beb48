#pragma once

#include "playback/playback_ports.h"
#include "settings/player_settings.h"
#include "skin/skinned_window.h"
#include "ui/main/auto_minimizer.h"
#include "ui/main/main_art.h"
#include "ui/main/main_form.h"

#include <QLabel>
#include <QWidget>

#include <array>

// The main window's buttons by the numbers the skin gives them (main_buttons.h).
enum class TMainButton : int;
class OptionsModel;
class PlaybackController;
class TImgButton;
class TImgRunString;
class TImgTrackBar;
struct TSkin;

// The player's control panel: a borderless skin-drawn window with a normal and a mini form. It
// shows what the controller tells it and forwards its controls' events to the controller; the
// playlist and equalizer windows are shown and hidden by its toggles.
class TMain_Window : public QWidget, public PlayerView {
    Q_OBJECT
public:
    explicit TMain_Window(OptionsModel& options, QWidget* parent = nullptr);
    ~TMain_Window() override;

    void SetController(PlaybackController* controller);
    void SetCompanions(QWidget* playList, QWidget* equalizer);

    // Skin-load step for this window; true when the skin could be applied.
    bool CallBackSkinLoad(const TSkin& skin);
    // Its parts: the pictures of the first look, all the window's first show needs; the hover and
    // pressed looks (bars' fills included), which the start applies after the show, before the first
    // paint; and the texts' fonts, which load the font database and so may follow the show at start.
    // A paint or the pointer coming before the hover looks applies them at once.
    bool ApplySkinPictures(const TSkin& skin);
    void ApplySkinHoverPictures(const TSkin& skin);
    void ApplySkinFonts(const TSkin& skin);
    void SetMinMax(TFrmMode mode);
    TFrmMode FrmMode() const { return autoMin_.FrmMode(); }
    // The window's left edge in the normal form.
    int OldPos() const { return oldPos_; }
    AutoMinimizer& AutoMin() { return autoMin_; }

    // The window's place and stay-on-top, all that its first show needs.
    void ApplyPlaceAndForm(const MainSettings& main);
    // Toggles as the settings store them.
    void ApplyWindowSettings(const MainSettings& main);
    void CollectWindowSettings(MainSettings& main) const;
    bool PlaylistShown() const;
    bool EqualizerShown() const;
    bool StayOnTop() const;
    bool RepeatOne() const;
    // Pressed as a user would (MPRIS LoopStatus); nothing when it already stands so.
    void SetRepeatOne(bool on);

    // Full presses, as the tray menu and the equalizer's close button make them.
    void PressPlaylistToggle();
    void PressEqualizerToggle();
    // The tray icon click and the forwarded activation: main window and its open companions to the front.
    void BringToFront();
    void OpenAbout() { emit AboutRequested(); }

    // PlayerView
    void ShowStatus(TplayerStatus status) override;
    void ShowRunString(const QString& text) override;
    void ShowBitRate(const QString& text) override;
    void ShowTimeLabels(const QString& shortTime, const QString& longTime) override;
    void ShowPositionBar(int position, int progress, bool enabled) override;
    void ShowVolume(int volume) override;
    void ShowCountDown(bool countDown) override;

    QString RunStringText() const;
    QString ShortTimeText() const { return shortTimeLabel_->text(); }
    QString LongTimeText() const { return longTimeLabel_->text(); }

signals:
    void StatusShown(TplayerStatus status);
    void RepeatOnePressed();
    void AboutRequested();
    void CloseRequested(); // CloseMode 2: end the program

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void WireControls();
    void WireOptions();
    void StartDrag(const QPoint& globalPos);
    void DragTo(const QPoint& globalPos);
    void EndDrag();
    TMainForm Form() const;
    void ApplyOpacity();
    void ApplyMask();
    void ChooseArt(TFrmMode mode);
    void ApplyHoverArt();
    void CompleteHoverArt();
    void SetDoubleSize(bool on);
    void CloseButton();
    void ShowCompanion(QWidget* window, bool show);
    int Label3MiniLeft() const;
    TImgButton* Button(int number) const { return buttons_[number - 1]; }
    TImgButton* Button(TMainButton button) const { return Button(static_cast<int>(button)); }

    OptionsModel& options_;
    PlaybackController* controller_ = nullptr;
    QWidget* playList_ = nullptr;
    QWidget* equalizer_ = nullptr;
    const TSkin* skin_ = nullptr;
    QImage backBMP_;
    TMainArt art_;

    std::array<TImgButton*, 10> buttons_{};
    TImgTrackBar* positionBar_ = nullptr;
    TImgTrackBar* volumeBar_ = nullptr;
    QLabel* shortTimeLabel_ = nullptr;
    QLabel* longTimeLabel_ = nullptr;
    QLabel* bitRateLabel_ = nullptr;
    TImgRunString* runString_ = nullptr;
    AutoMinimizer autoMin_;

    int oldPos_ = 0;
    TSkinnedWindowDrag drag_{*this};
    bool firstShown_ = false;
    bool hoverPending_ = false;
    // Between a show and a hide event: a window hidden to the tray or minimised sends a hide.
    bool seen_ = false;
    TplayerStatus shownStatus_ = TplayerStatus::Stop;
};
