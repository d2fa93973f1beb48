/*
 * Builds the skinned main window, connects its controls to the playback controller and the options
 * model, and switches it between the normal and mini forms. The constructor creates the controls,
 * then connects them, then connects the options. A skin reaches the window in three steps:
 * pictures, then hover pictures, then fonts. ChooseArt and SetMinMax turn the current skin, scale
 * and form into the background, control pictures and places. The AutoMinimizer holds the current
 * form and requests form changes; pointer, drag and show/hide events feed it. Every call into the
 * controller is skipped while no controller is set, so the window works on its own before
 * SetController.
 */
#include "ui/main/main_window.h"

#include "core/product_name.h"
#include "core/widgets/window_helpers.h"
#include "playback/playback_controller.h"
#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/img_graphic_hint.h"
#include "skin/img_run_string.h"
#include "skin/img_track_bar.h"
#include "skin/ratio_watch.h"
#include "skin/skin.h"
#include "skin/skinned_window.h"
#include "ui/main/main_buttons.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

const QString kTitle = ProductName();

void SetLabelFont(QLabel* label, const TSkinFont& spec, int zoom) {
    label->setFont(MakeSkinFont(spec, zoom));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SkinFontColor(spec));
    label->setPalette(palette);
}

} // namespace

// autoMin_ is given three probes: whether the pointer is over the window while it is shown,
// whether a drag or a held bar or running string is in progress, and a call to TrimWorkingSet.
TMain_Window::TMain_Window(OptionsModel& options, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), options_(options),
      autoMin_(AutoMinimizer::Probe{
          [this] { return seen_ && rect().contains(mapFromGlobal(QCursor::pos())); },
          [this] {
              return drag_.Active() || positionBar_->DOWN() || volumeBar_->DOWN() || runString_->DOWN();
          },
          [] { TrimWorkingSet(); }}) {
    setObjectName(QStringLiteral("Main_Window"));
    setWindowTitle(kTitle);
    // The window stays opaque; its outline comes from ApplyMask instead.
    setAttribute(Qt::WA_TranslucentBackground, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Set before any skin, so the first ChooseArt already uses the stored double-size option.
    art_.SetDoubleSize(options_.Values().DoubleSize);
    BuildControls();
    WireControls();
    WireOptions();
    // Reselects the pictures for the current form when the watched ratio changes, but only once a
    // skin has been applied, because ChooseArt dereferences skin_.
    new TRatioWatch(*this, [this] {
        if (skin_)
            ChooseArt(FrmMode());
    });
    // The minimizer's form requests go straight to SetMinMax, which also records the form back in
    // autoMin_.
    connect(&autoMin_, &AutoMinimizer::FormChangeRequested, this, &TMain_Window::SetMinMax);
    // The running string shows the product title until the controller sends text.
    ShowRunString(kTitle);
}

TMain_Window::~TMain_Window() = default;

void TMain_Window::BuildControls() {
    // Buttons are numbered 1 to 10 by object name; Button(n) maps number n to buttons_[n - 1].
    for (int i = 0; i < 10; ++i) {
        buttons_[i] = new TImgButton(this);
        buttons_[i]->setObjectName(QStringLiteral("ImgButton%1").arg(i + 1));
    }
    // These five buttons keep a checked state, which PlaylistShown, RepeatOne and the other
    // getters read back.
    for (TMainButton toggle : {TMainButton::kPlaylist, TMainButton::kRepeatOne, TMainButton::kStayOnTop,
                               TMainButton::kEqualizer, TMainButton::kPin})
        Button(toggle)->UseAsCheckBox = true;
    // The hints are the captions users have always seen, clipped "Предыдущи" and "Стор" included
    // (and the toggles' double-spaced "Поверх  всех [вкл]" below): keep them exactly as they stand.
    Button(TMainButton::kPlay)->setToolTip(QStringLiteral("Начать воспроизведение"));
    Button(TMainButton::kPlaylist)->setToolTip(QStringLiteral("Показать список"));
    Button(TMainButton::kNext)->setToolTip(QStringLiteral("Следующий"));
    Button(TMainButton::kPrevious)->setToolTip(QStringLiteral("Предыдущи"));
    Button(TMainButton::kRepeatOne)->setToolTip(QStringLiteral("Повторять один [вкл]"));
    Button(TMainButton::kClose)->setToolTip(QStringLiteral("Закрыть"));
    Button(TMainButton::kStayOnTop)->setToolTip(QStringLiteral("Поверх всех [вкл]"));
    Button(TMainButton::kEqualizer)->setToolTip(QStringLiteral("Показать эквалайзер"));
    Button(TMainButton::kPin)->setToolTip(QStringLiteral("Закрепить [вкл]"));
    Button(TMainButton::kStop)->setToolTip(QStringLiteral("Стор"));

    positionBar_ = new TImgTrackBar(this);
    positionBar_->setObjectName(QStringLiteral("ImgTrackBar1"));
    positionBar_->setToolTip(QStringLiteral("Позиция"));
    // The position bar runs 0 to 100 and starts disabled until ShowPositionBar enables it.
    positionBar_->SetMax(100);
    positionBar_->SetMaxProg(100);
    positionBar_->SetBackProgress(true);
    positionBar_->setEnabled(false);
    volumeBar_ = new TImgTrackBar(this);
    volumeBar_->setObjectName(QStringLiteral("ImgTrackBar2"));
    volumeBar_->setToolTip(QStringLiteral("Громкость"));
    volumeBar_->SetMax(100);
    volumeBar_->SetMaxProg(100);
    volumeBar_->SetProg2Pos(true);
    volumeBar_->SetBackProgress(true);

    // Placeholder texts, shown until the controller sends real times and a bit rate.
    shortTimeLabel_ = new QLabel(QStringLiteral("[00:00]"), this);
    longTimeLabel_ = new QLabel(QStringLiteral("[00:00 / 00:00]"), this);
    bitRateLabel_ = new QLabel(QStringLiteral("n/a kbps"), this);
    shortTimeLabel_->setObjectName(QStringLiteral("Label1"));
    longTimeLabel_->setObjectName(QStringLiteral("Label3"));
    bitRateLabel_->setObjectName(QStringLiteral("Label5"));
    for (QLabel* label : {shortTimeLabel_, longTimeLabel_, bitRateLabel_}) {
        // Only the bit-rate label lets clicks pass through; the two time labels keep theirs so
        // eventFilter can toggle the time display.
        label->setAttribute(Qt::WA_TransparentForMouseEvents, label == bitRateLabel_);
        // A widget without tracking swallows plain pointer moves; with it the label passes them on,
        // so the mini form's time label still brings the normal form back.
        label->setMouseTracking(true);
        label->setToolTip(QStringLiteral("Прошло времени"));
        label->installEventFilter(this);
    }
    // The loop gave every label the elapsed-time hint; the bit-rate label gets none.
    bitRateLabel_->setToolTip(QString());
    runString_ = new TImgRunString(this);
    runString_->setObjectName(QStringLiteral("ImgRunString1"));
    runString_->SetRun(true);
    // The skin's font comes with CallBackSkinLoad or, at start, once the window is on screen.
    runString_->AwaitFont();
    runString_->installEventFilter(this);
}

void TMain_Window::WireControls() {
    // Play forwards both its press and its release. Next, previous and stop act only on release.
    connect(Button(TMainButton::kPlay), &TImgButton::pressed, this, [this] {
        if (controller_)
            controller_->PlayButtonPress();
    });
    connect(Button(TMainButton::kPlay), &TImgButton::released, this, [this] {
        if (controller_)
            controller_->PlayButtonRelease();
    });
    connect(Button(TMainButton::kNext), &TImgButton::released, this, [this] {
        if (controller_)
            controller_->PressNext(true);
    });
    connect(Button(TMainButton::kPrevious), &TImgButton::released, this, [this] {
        if (controller_)
            controller_->PressPrevious(true);
    });
    connect(Button(TMainButton::kStop), &TImgButton::released, this, [this] {
        if (controller_)
            controller_->StopButton();
    });
    // The checked state read at press is passed to the controller inverted, and RepeatOnePressed
    // is emitted on every press.
    connect(Button(TMainButton::kRepeatOne), &TImgButton::pressed, this, [this] {
        const bool wasOn = Button(TMainButton::kRepeatOne)->Checked();
        Button(TMainButton::kRepeatOne)
            ->setToolTip(wasOn ? QStringLiteral("Повторять один [вкл]")
                               : QStringLiteral("Повторять один [выкл]"));
        if (controller_)
            controller_->SetRepeatOne(!wasOn);
        emit RepeatOnePressed();
    });
    connect(Button(TMainButton::kStayOnTop), &TImgButton::pressed, this, [this] {
        Button(TMainButton::kStayOnTop)
            ->setToolTip(Button(TMainButton::kStayOnTop)->Checked() ? QStringLiteral("Поверх  всех [вкл]")
                                                                    : QStringLiteral("Поверх всех [выкл]"));
    });
    // The flag is set to the inverse of the checked state read at release. Changing window flags
    // hides a Qt window, so a window that was visible is shown again.
    connect(Button(TMainButton::kStayOnTop), &TImgButton::released, this, [this] {
        const bool on = !Button(TMainButton::kStayOnTop)->Checked();
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (visible)
            show();
    });
    // The pin sets the minimizer's pinned state to the inverse of the checked state read at press.
    connect(Button(TMainButton::kPin), &TImgButton::pressed, this, [this] {
        const bool wasOn = Button(TMainButton::kPin)->Checked();
        Button(TMainButton::kPin)
            ->setToolTip(wasOn ? QStringLiteral("Закрепить [вкл]") : QStringLiteral("Закрепить [выкл]"));
        autoMin_.SetPinned(!wasOn);
    });
    // The companion window is shown when the toggle was unchecked at release, and hidden
    // otherwise. ShowCompanion ignores a companion that is not yet set.
    connect(Button(TMainButton::kPlaylist), &TImgButton::released, this, [this] {
        const bool wasOn = Button(TMainButton::kPlaylist)->Checked();
        Button(TMainButton::kPlaylist)
            ->setToolTip(wasOn ? QStringLiteral("Показать список") : QStringLiteral("Скрыть список"));
        ShowCompanion(playList_, !wasOn);
    });
    connect(Button(TMainButton::kEqualizer), &TImgButton::released, this, [this] {
        const bool wasOn = Button(TMainButton::kEqualizer)->Checked();
        Button(TMainButton::kEqualizer)
            ->setToolTip(wasOn ? QStringLiteral("Показать эквалайзер") : QStringLiteral("Скрыть эквалайзер"));
        ShowCompanion(equalizer_, !wasOn);
    });
    connect(Button(TMainButton::kClose), &TImgButton::released, this, &TMain_Window::CloseButton);

    // Seeking is a three-step gesture: press tells the controller a seek begins, moves report the
    // position only while the bar is held, and release commits the final position.
    connect(positionBar_, &TImgTrackBar::mousePressed, this, [this] {
        if (controller_)
            controller_->PositionBarPress();
    });
    connect(positionBar_, &TImgTrackBar::mouseMoved, this, [this] {
        if (controller_ && positionBar_->DOWN())
            controller_->PositionBarMove(positionBar_->Position());
    });
    connect(positionBar_, &TImgTrackBar::mouseReleased, this, [this] {
        if (controller_)
            controller_->PositionBarRelease(positionBar_->Position());
    });
    // Volume has no separate commit step: press, held moves and release each set the volume live.
    const auto setVolume = [this] {
        if (controller_)
            controller_->SetVolume(volumeBar_->Position());
    };
    connect(volumeBar_, &TImgTrackBar::mousePressed, this, setVolume);
    connect(volumeBar_, &TImgTrackBar::mouseMoved, this, [this, setVolume] {
        if (volumeBar_->DOWN())
            setVolume();
    });
    connect(volumeBar_, &TImgTrackBar::mouseReleased, this, setVolume);

    // The running string drags the window as the background does.
    connect(runString_, &TImgRunString::mousePressed, this, [this] { StartDrag(QCursor::pos()); });
    // Moves between this press and release arrive through eventFilter, which forwards them to
    // DragTo.
    connect(runString_, &TImgRunString::mouseReleased, this, [this] { EndDrag(); });
}

void TMain_Window::WireOptions() {
    connect(&options_, &OptionsModel::AutoMinimizeChanged, this,
            [this](bool on) { autoMin_.SetEnabled(on); });
    connect(&options_, &OptionsModel::MinimizeTimeChanged, this, [this](int ms) { autoMin_.SetDelay(ms); });
    // Both speeds come with each change; the one for the form currently shown is applied.
    connect(&options_, &OptionsModel::RunStringSpeedsChanged, this, [this](int normal, int mini) {
        runString_->SetInterval(FrmMode() == TFrmMode::fmMini ? mini : normal);
    });
    connect(&options_, &OptionsModel::MainOpacityChanged, this, &TMain_Window::ApplyOpacity);
    connect(&options_, &OptionsModel::DoubleSizeChanged, this, &TMain_Window::SetDoubleSize);
    connect(&options_, &OptionsModel::OutputVolumeChanged, this, [this](bool on) {
        if (controller_)
            controller_->SetOutputVolume(on);
    });
    connect(&options_, &OptionsModel::PlayOrderChanged, this, [this](bool top2down) {
        if (controller_)
            controller_->SetTop2Down(top2down);
    });
    connect(&options_, &OptionsModel::RandIncBestChanged, this, [this](bool on) {
        if (controller_)
            controller_->SetRandIncBest(on);
    });
}

// A null controller only clears the pointer. A new controller is synced with the state the window
// and options already hold: shown state, play order, random setting and the repeat toggle. These
// may have been set before any controller existed.
void TMain_Window::SetController(PlaybackController* controller) {
    controller_ = controller;
    if (!controller_)
        return;
    controller_->SetDisplayShown(seen_);
    controller_->SetTop2Down(options_.Values().top2down);
    controller_->SetRandIncBest(options_.Values().RandIncBest);
    controller_->SetRepeatOne(Button(TMainButton::kRepeatOne)->Checked());
}

void TMain_Window::SetCompanions(QWidget* playList, QWidget* equalizer) {
    playList_ = playList;
    equalizer_ = equalizer;
}

bool TMain_Window::CallBackSkinLoad(const TSkin& skin) {
    // A skin without a main background is refused before skin_ changes, so the previous skin stays
    // in use.
    if (!ApplySkinPictures(skin))
        return false;
    ApplySkinHoverPictures(skin);
    ApplySkinFonts(skin);
    return true;
}

bool TMain_Window::ApplySkinPictures(const TSkin& skin) {
    if (skin.Image(spMainBack).isNull())
        return false;
    skin_ = &skin;
    // Marks the hover pictures as not yet applied, so ChooseArt below skips them. A new skin also
    // resets both the minimizer and the art to the normal form.
    hoverPending_ = true;
    autoMin_.SetFrmMode(TFrmMode::fmNormal);
    ChooseArt(TFrmMode::fmNormal);
    return true;
}

void TMain_Window::ApplySkinHoverPictures(const TSkin& skin) {
    skin_ = &skin;
    hoverPending_ = false;
    ApplyHoverArt();
}

// Requires skin_ to be set. Button 1 gets no hover picture here, only buttons 2 to 10.
void TMain_Window::ApplyHoverArt() {
    const TMainArt::HoverArt art = art_.Hover(*skin_);
    positionBar_->SetOver(art.over);
    positionBar_->SetSliderDW(art.positionSliderDown);
    volumeBar_->SetOver(art.over);
    volumeBar_->SetSliderDW(art.volumeSliderDown);
    for (int n = 2; n <= 10; ++n)
        Button(n)->SetOver(art.over);
}

// Called from paintEvent and enterEvent; it does nothing once the hover pictures are in or before
// any skin is set.
void TMain_Window::CompleteHoverArt() {
    // Wanted before the start dressed the window in full: decoded now, as the look must not wait.
    if (hoverPending_ && skin_)
        ApplySkinHoverPictures(*skin_);
}

// The pictures for the window's scale now: at a new skin, on a screen of another ratio and when the
// double size changes. Controls are placed first, as their pictures are cut at their places.
void TMain_Window::ChooseArt(TFrmMode mode) {
    // Requires skin_ to be set. The device ratio is taken first because art_.Controls cuts the
    // pictures for that ratio, and SetMinMax sets the background and places the controls before
    // those pictures are cut.
    art_.SetDeviceRatio(SkinScaleOf(*this).DeviceRatio);
    SetMinMax(mode);
    const TMainArt::ControlArt art = art_.Controls(*skin_);
    positionBar_->SetMain(art.main);
    positionBar_->SetSliderNR(art.positionSlider);
    volumeBar_->SetMain(art.main);
    volumeBar_->SetSliderNR(art.volumeSlider);
    for (int n = 2; n <= 10; ++n)
        Button(n)->SetMain(art.main);
    if (!hoverPending_)
        ApplyHoverArt();
    // Re-shows the last status so the play button takes its strip from the new art.
    ShowStatus(shownStatus_);
}

void TMain_Window::SetDoubleSize(bool on) {
    art_.SetDoubleSize(on);
    // Before a skin arrives, the flag is only recorded; the first ChooseArt picks it up. Fonts are
    // reapplied because their zoom depends on it.
    if (!skin_)
        return;
    ChooseArt(FrmMode());
    ApplySkinFonts(*skin_);
}

void TMain_Window::ApplySkinFonts(const TSkin& skin) {
    const int zoom = art_.Zoom();
    runString_->setFont(MakeSkinFont(skin.Fonts.Rs, zoom));
    runString_->SetTextColor(SkinFontColor(skin.Fonts.Rs));
    // The running string restarts its text after the font change.
    runString_->RestartText();
    SetLabelFont(shortTimeLabel_, skin.Fonts.Tm, zoom);
    SetLabelFont(longTimeLabel_, skin.Fonts.Mtm, zoom);
    SetLabelFont(bitRateLabel_, skin.Fonts.Bt, zoom);
}

// Built from the current option values on each call, so option changes take effect at the next
// form switch or opacity update.
TMainForm TMain_Window::Form() const {
    const PlayerOptions& o = options_.Values();
    return TMainForm(TMainFormOptions{o.RunstrSpeed1, o.RunstrSpeed2, o.UseTranspMain1, o.UseTranspMain2,
                                      options_.AlphaNorm(), options_.AlphaMini()});
}

void TMain_Window::SetMinMax(TFrmMode mode) {
    // The mode is recorded first, so FrmMode() already returns the new form for the rest of this
    // method and for later handlers.
    autoMin_.SetFrmMode(mode);
    // The work area only matters to the mini form; asking the screen for it is not free at start.
    const QRect area = mode == TFrmMode::fmMini ? WorkAreaFor(*this) : QRect();
    const TMainFormLook look = Form().Look(mode, skin_, art_, {x(), width(), oldPos_, area});
    // Without a skin, backBMP_ stays as it was: null at start. The window then gets no fixed size
    // and no mask.
    if (skin_)
        backBMP_ = look.background;
    if (!backBMP_.isNull())
        setFixedSize(LogicalSize(backBMP_));
    runString_->SetInterval(look.runStringInterval);
    // The normal form is always moved to the left edge the look gives; the mini form is moved only
    // when that edge differs from the current one.
    if (mode == TFrmMode::fmNormal || look.left != x())
        move(look.left, y());
    setWindowOpacity(look.opacity);
    // Controls are repositioned only when the look carries places. The running string also gets
    // the new background.
    if (look.placed) {
        const auto place = [&look](QWidget* control, int which) {
            ApplyFormPlace(control, look.places[which]);
        };
        for (int n = 1; n <= 10; ++n)
            place(Button(n), scImgButton1 + n - 1);
        place(positionBar_, scImgTrackBar1);
        place(volumeBar_, scImgTrackBar2);
        place(bitRateLabel_, scLabel5);
        place(longTimeLabel_, scLabel3);
        place(shortTimeLabel_, scLabel1);
        place(runString_, scImgRunString1);
        runString_->SetMain(backBMP_);
    }
    // The mask follows the size change, so it matches the new background.
    ApplyMask();
    update();
    Button(TMainButton::kPlay)->update();
    runString_->update();
}

void TMain_Window::ApplyOpacity() {
    setWindowOpacity(Form().Opacity(FrmMode()));
}

void TMain_Window::ApplyMask() {
    if (!backBMP_.isNull())
        ApplyKeyColourMask(*this, backBMP_, true);
}

// Returns 0 without a skin; otherwise the mini-form left of label 3, which mouseMoveEvent passes
// to the minimizer.
int TMain_Window::Label3MiniLeft() const {
    if (!skin_)
        return 0;
    return art_.MiniLeft(skin_->Header.Places[scLabel3]);
}

void TMain_Window::ShowCompanion(QWidget* window, bool show) {
    if (!window)
        return;
    if (show) {
        window->show();
        window->raise();
    } else {
        window->hide();
    }
}

void TMain_Window::CloseButton() {
    // Stop-and-hide stops playback and then falls through to a plain hide. The companions are
    // hidden while their toggles stay checked, so BringToFront reopens them.
    switch (CloseModeOf(options_.Values().CloseMode)) {
    case TCloseMode::cmExit:
        emit CloseRequested();
        return;
    case TCloseMode::cmStopAndHide:
        if (controller_)
            controller_->DoStop();
        [[fallthrough]];
    case TCloseMode::cmHide:
        hide();
        if (EqualizerShown() && equalizer_)
            equalizer_->hide();
        if (PlaylistShown() && playList_)
            playList_->hide();
    }
}

bool TMain_Window::PlaylistShown() const {
    return Button(TMainButton::kPlaylist)->Checked();
}
bool TMain_Window::EqualizerShown() const {
    return Button(TMainButton::kEqualizer)->Checked();
}
bool TMain_Window::StayOnTop() const {
    return Button(TMainButton::kStayOnTop)->Checked();
}
bool TMain_Window::RepeatOne() const {
    return Button(TMainButton::kRepeatOne)->Checked();
}
// Clicks only when the state differs, so the toggle's handlers run only on a real change.
void TMain_Window::SetRepeatOne(bool on) {
    if (RepeatOne() != on)
        Button(TMainButton::kRepeatOne)->Click(true);
}

void TMain_Window::PressPlaylistToggle() {
    Button(TMainButton::kPlaylist)->Click(true);
}
void TMain_Window::PressEqualizerToggle() {
    Button(TMainButton::kEqualizer)->Click(true);
}

void TMain_Window::ApplyPlaceAndForm(const MainSettings& main) {
    move(main.pos_x, main.pos_y);
    // The stored left edge becomes the normal-form position that the mini form and saving fall
    // back on.
    oldPos_ = main.pos_x;
    // Set before the first show: switching it on a shown window maps the window a second time.
    if (main.StayOnTop && !StayOnTop())
        Button(TMainButton::kStayOnTop)->Click(true);
    // Shown before the controller exists (a first-run question may keep it waiting), the window
    // already shows the stored volume and time form; the controller later sets the same.
    ShowVolume(main.volume);
    ShowCountDown(main.CountDown);
}

// Each stored toggle is clicked only when it is on, so this expects the buttons still unchecked.
// The controller, when present, gets the same volume and time form that ApplyPlaceAndForm
// displayed.
void TMain_Window::ApplyWindowSettings(const MainSettings& main) {
    ApplyPlaceAndForm(main);
    if (controller_) {
        controller_->SetVolume(main.volume);
        controller_->SetTimeCountDown(main.CountDown);
    }
    // Pressed exactly as a user would, so that each toggle's effect runs.
    if (main.repeatOne)
        Button(TMainButton::kRepeatOne)->Click(true);
    if (main.OpenPl)
        PressPlaylistToggle();
    if (main.OpenEQ)
        PressEqualizerToggle();
}

void TMain_Window::CollectWindowSettings(MainSettings& main) const {
    // In the mini form x() is the mini position, so the normal-form left edge oldPos_ is saved
    // instead. Playback fields keep their incoming values while no controller is set.
    main.pos_x = FrmMode() == TFrmMode::fmMini ? oldPos_ : x();
    main.pos_y = y();
    main.repeatOne = RepeatOne();
    main.OpenPl = PlaylistShown();
    main.OpenEQ = EqualizerShown();
    main.StayOnTop = StayOnTop();
    if (controller_) {
        main.volume = controller_->Volume();
        main.CountDown = controller_->TimeCountDown();
        main.setplay = controller_->RunPlay();
        main.playpos = controller_->TrPos();
        main.Pause = controller_->Status() == TplayerStatus::Pause;
    }
}

// Companions are brought back only when their toggles are checked, which also covers those hidden
// by the close button.
void TMain_Window::BringToFront() {
    show();
    raise();
    activateWindow();
    if (EqualizerShown())
        ShowCompanion(equalizer_, true);
    if (PlaylistShown())
        ShowCompanion(playList_, true);
}

void TMain_Window::paintEvent(QPaintEvent*) {
    // The controls paint after the window: a bar's fill and a checked toggle show the hover picture.
    CompleteHoverArt();
    PaintSkinnedBackground(*this, backBMP_);
}

void TMain_Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // seen_ feeds the minimizer's hover probe, and the controller learns whether its display is
    // visible.
    seen_ = true;
    if (controller_)
        controller_->SetDisplayShown(true);
    autoMin_.Rewatch();
    // oldPos_ is taken from the window only on the first show; later it comes from
    // ApplyPlaceAndForm and finished drags.
    if (firstShown_)
        return;
    firstShown_ = true;
    oldPos_ = x();
}

void TMain_Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    seen_ = false;
    if (controller_)
        controller_->SetDisplayShown(false);
    autoMin_.Rewatch();
}

void TMain_Window::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program; the exit routine runs once the event loop stops.
    event->ignore();
    emit CloseRequested();
}

void TMain_Window::StartDrag(const QPoint& globalPos) {
    // The mini form cannot be dragged.
    if (FrmMode() != TFrmMode::fmMini)
        drag_.Start(globalPos);
}

void TMain_Window::DragTo(const QPoint& globalPos) {
    drag_.MoveTo(globalPos, true);
}

void TMain_Window::EndDrag() {
    // oldPos_ is updated only when End reports true.
    if (drag_.End())
        oldPos_ = x();
}

void TMain_Window::mousePressEvent(QMouseEvent* event) {
    StartDrag(event->globalPosition().toPoint());
}

void TMain_Window::mouseMoveEvent(QMouseEvent* event) {
    // An active drag takes every move. Otherwise, in the mini form, the pointer's x and label 3's
    // mini left go to the minimizer, which may ask for the normal form through SetMinMax.
    if (drag_.Active()) {
        DragTo(event->globalPosition().toPoint());
        return;
    }
    if (FrmMode() == TFrmMode::fmMini)
        autoMin_.PointerMoved(event->position().toPoint().x(), Label3MiniLeft());
}

void TMain_Window::mouseReleaseEvent(QMouseEvent*) {
    EndDrag();
}

void TMain_Window::enterEvent(QEnterEvent* event) {
    // Entered before any of its controls: their hover looks are in place when they take the pointer.
    CompleteHoverArt();
    QWidget::enterEvent(event);
    // The minimizer is told the pointer entered after the base handler runs.
    autoMin_.PointerEntered();
}

void TMain_Window::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    autoMin_.Rewatch();
}

void TMain_Window::keyPressEvent(QKeyEvent* event) {
    // A key the controller reports as handled is consumed; an unhandled key, or any key while no
    // controller is set, goes to the default handling.
    if (!controller_ || !controller_->KeyDown(event->key(), event->modifiers(), false))
        QWidget::keyPressEvent(event);
}

void TMain_Window::keyReleaseEvent(QKeyEvent* event) {
    if (controller_)
        controller_->KeyUp(event->key());
    QWidget::keyReleaseEvent(event);
}

bool TMain_Window::eventFilter(QObject* watched, QEvent* event) {
    // A press on either time label toggles the controller's time display and is consumed, so the
    // label gets no press.
    if ((watched == shortTimeLabel_ || watched == longTimeLabel_) &&
        event->type() == QEvent::MouseButtonPress) {
        if (controller_)
            controller_->ToggleTimeLabels();
        return true;
    }
    // After its press, the running string receives the pointer moves, so they are forwarded here
    // to keep the window dragging; the event still passes on.
    if (watched == runString_ && event->type() == QEvent::MouseMove && drag_.Active())
        DragTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return QWidget::eventFilter(watched, event);
}
