/*
 * Tests the auto-minimizer's delay and pointer watch against a scripted probe. It also tests the
 * main window's close modes and companion toggles, the stored volume and time form shown before
 * any controller exists, and how hiding or minimizing the window pauses the time display, the
 * title scroll and the playback timer. The tests run the real event loop through SpinFor, so
 * timer-driven behaviour is checked against elapsed time, with margins well above each delay.
 */
#include "desktop/player_tray.h"
#include "playback/playback_controller.h"
#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/img_run_string.h"
#include "skin/img_track_bar.h"
#include "support/playback_fakes.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/auto_minimizer.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Processes events for at least ms milliseconds, up to 5 ms per pass, so Qt timers fire as in the
// running program.
void SpinFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Tests flip inside and busy to tell the minimizer whether the pointer is over the window and
// whether something is being held.
struct PointerProbe {
    bool inside = false;
    bool busy = false;
    AutoMinimizer::Probe Make() {
        // The lambdas capture this, so the probe must outlive the minimizer holding them; every
        // test declares the probe first for that reason.
        return {[this] { return inside; }, [this] { return busy; }, {}};
    }
};

TEST(AutoMinimize, ShrinksAfterDelayOnceThePointerLeaves) {
    PointerProbe probe;
    AutoMinimizer minimizer(probe.Make());
    QSignalSpy forms(&minimizer, &AutoMinimizer::FormChangeRequested);
    minimizer.SetDelay(150);
    minimizer.SetEnabled(true);
    // With the pointer inside, 400 ms pass against a 150 ms delay and no change is requested.
    probe.inside = true;
    SpinFor(400);
    EXPECT_EQ(forms.count(), 0);
    probe.inside = false;
    SpinFor(120);
    EXPECT_EQ(forms.count(), 0); // the delay has not passed yet
    // 400 ms more is far past the delay, so exactly one request for the mini form has been sent.
    SpinFor(400);
    ASSERT_EQ(forms.count(), 1);
    EXPECT_EQ(forms.first().at(0).value<TFrmMode>(), TFrmMode::fmMini);
    EXPECT_EQ(minimizer.FrmMode(), TFrmMode::fmMini);

    // Back over the mini form: only right of the time label's mini place.
    minimizer.PointerMoved(10, 40);
    EXPECT_EQ(minimizer.FrmMode(), TFrmMode::fmMini);
    minimizer.PointerMoved(50, 40);
    EXPECT_EQ(minimizer.FrmMode(), TFrmMode::fmNormal);
}

TEST(AutoMinimize, PinnedOrBusyWindowNeverChangesForm) {
    PointerProbe probe;
    AutoMinimizer minimizer(probe.Make());
    QSignalSpy forms(&minimizer, &AutoMinimizer::FormChangeRequested);
    minimizer.SetDelay(50);
    minimizer.SetEnabled(true);
    // Pinning blocks the change for 400 ms, well over the 50 ms delay; being busy then blocks it
    // the same way.
    minimizer.SetPinned(true);
    SpinFor(400);
    EXPECT_EQ(forms.count(), 0);
    minimizer.SetPinned(false);
    probe.busy = true;
    SpinFor(400);
    EXPECT_EQ(forms.count(), 0);
}

TEST(AutoMinimize, SwitchingOffInMiniFormReturnsToNormal) {
    PointerProbe probe;
    AutoMinimizer minimizer(probe.Make());
    // A 10 ms delay and 300 ms of spinning reach the mini form before the spy is attached, so the
    // spy counts only the request that switching off causes.
    minimizer.SetDelay(10);
    minimizer.SetEnabled(true);
    SpinFor(300);
    ASSERT_EQ(minimizer.FrmMode(), TFrmMode::fmMini);
    QSignalSpy forms(&minimizer, &AutoMinimizer::FormChangeRequested);
    minimizer.SetEnabled(false);
    EXPECT_EQ(minimizer.FrmMode(), TFrmMode::fmNormal);
    EXPECT_EQ(forms.count(), 1);
}

// The watch wakes the player only while the pointer is over the window (or something is held).
TEST(AutoMinimize, PointerWatchRunsOnlyWhileThePointerIsOverTheWindow) {
    PointerProbe probe;
    AutoMinimizer minimizer(probe.Make());
    // A 5000 ms delay keeps the form from changing during the test, so only the watch and the
    // delay timer are followed.
    minimizer.SetDelay(5000);
    EXPECT_FALSE(minimizer.Watching()); // off by option
    minimizer.SetEnabled(true);
    EXPECT_TRUE(minimizer.Watching());
    // With the probe outside, an early watch pass finds the pointer gone, stops watching and
    // starts the delay.
    SpinFor(150);
    EXPECT_FALSE(minimizer.Watching());
    EXPECT_TRUE(minimizer.DelayRunning());

    probe.inside = true;
    // Entering stops the delay at once, and the watch keeps running while the probe reports the
    // pointer inside.
    minimizer.PointerEntered();
    EXPECT_FALSE(minimizer.DelayRunning());
    SpinFor(250);
    EXPECT_TRUE(minimizer.Watching());
    probe.inside = false;
    probe.busy = true; // a bar held while the pointer strays off the window
    // Being busy keeps the watch on and the delay off even with the pointer outside. Once busy
    // clears, the next pass stops watching and starts the delay.
    minimizer.Rewatch();
    SpinFor(250);
    EXPECT_TRUE(minimizer.Watching());
    EXPECT_FALSE(minimizer.DelayRunning());
    probe.busy = false;
    SpinFor(150);
    EXPECT_FALSE(minimizer.Watching());
    EXPECT_TRUE(minimizer.DelayRunning());

    // While pinned, the watch stops even after the pointer enters; unpinning restarts it at once,
    // and switching the option off stops it again.
    minimizer.SetPinned(true);
    minimizer.PointerEntered();
    SpinFor(150);
    EXPECT_FALSE(minimizer.Watching());
    minimizer.SetPinned(false);
    EXPECT_TRUE(minimizer.Watching());
    minimizer.SetEnabled(false);
    EXPECT_FALSE(minimizer.Watching());
}

TEST(MainWindow, CloseModesAndToggles) {
    FakeEngine engine;
    FakeOpener opener;
    OptionsModel options;
    // The window is built first because the controller takes it as its display; the window is then
    // given the controller.
    TMain_Window window(options);
    PlaybackController controller(engine, opener, window);
    window.SetController(&controller);
    QWidget playlist, equalizer;
    // Plain widgets stand in for the playlist and equalizer windows whose visibility the toggles
    // drive.
    window.SetCompanions(&playlist, &equalizer);
    window.show();
    window.PressPlaylistToggle();
    EXPECT_TRUE(window.PlaylistShown());
    EXPECT_TRUE(playlist.isVisible());
    // BringToFront shows only the companions whose toggles are on, so the equalizer, never
    // toggled, stays hidden.
    window.BringToFront();
    EXPECT_FALSE(equalizer.isVisible());

    QSignalSpy quit(&window, &TMain_Window::CloseRequested);
    PlayerOptions o = options.Values();
    // Close mode 1 hides the window and its companions without asking to quit; mode 2 emits
    // CloseRequested instead.
    o.CloseMode = 1;
    options.Change(o);
    auto* close = window.findChild<TImgButton*>("ImgButton6");
    ASSERT_NE(close, nullptr);
    close->Click(true);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(playlist.isVisible());
    EXPECT_EQ(quit.count(), 0);
    o.CloseMode = 2;
    options.Change(o);
    window.show();
    close->Click(true);
    EXPECT_EQ(quit.count(), 1);

    MainSettings saved;
    controller.SetVolume(33);
    // The collected settings follow live state: the controller's volume of 33 and the playlist
    // toggle that is still on.
    window.CollectWindowSettings(saved);
    EXPECT_EQ(saved.volume, 33);
    EXPECT_TRUE(saved.OpenPl);
    EXPECT_FALSE(saved.setplay);
}

TEST(MainWindow, ShownBeforeTheControllerItShowsTheStoredVolumeAndTimeForm) {
    OptionsModel options;
    TMain_Window window(options);
    MainSettings stored;
    stored.volume = 70;
    stored.CountDown = true;
    // No controller is set here, so the volume bar and time label must take the stored volume and
    // countdown form from the settings alone.
    window.ApplyPlaceAndForm(stored);
    window.show();
    auto* volume = window.findChild<TImgTrackBar*>("ImgTrackBar2");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Position(), 70);
    auto* time = window.findChild<QLabel*>("Label1");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->toolTip(), QString::fromUtf8("Осталось времени"));
    EXPECT_EQ(time->text(), QStringLiteral("[00:00]"));
}

TEST(MainWindow, HiddenWindowStopsTimeDisplayAndTitleAndShowingRefreshesAtOnce) {
    FakeEngine engine;
    FakeOpener opener;
    FakeList list(1);
    OptionsModel options;
    TMain_Window window(options);
    PlaybackController controller(engine, opener, window);
    window.SetController(&controller);
    // A one-item list gives Open2Play something to open.
    controller.SetFollowedList(&list);
    EXPECT_FALSE(controller.DisplayShown()); // not shown yet
    window.show();
    EXPECT_TRUE(controller.DisplayShown());
    auto* title = window.findChild<TImgRunString*>("ImgRunString1");
    ASSERT_NE(title, nullptr);
    SpinFor(50);
    EXPECT_FALSE(title->Running()); // "Vornel beta" fits: one step to its place, then it stands still

    controller.Open2Play(list.Item(0), 0, false);
    OpenResult opened;
    opened.OpOk = true;
    opened.Rstr =
        QStringLiteral("A running title far longer than the three hundred pixels of its place in the window");
    // Completing the open with a title far wider than its place makes the run string scroll; after
    // one timer pass, position 10 shows as [00:10].
    controller.OpenCompleted(opened);
    EXPECT_TRUE(title->Running());
    engine.position = 10;
    SpinFor(50);
    EXPECT_EQ(window.ShortTimeText(), "[00:10]");
    EXPECT_TRUE(controller.PlaybackTimerActive());

    window.hide(); // to the tray
    EXPECT_FALSE(controller.DisplayShown());
    EXPECT_FALSE(controller.PlaybackTimerActive());
    EXPECT_FALSE(title->Running());
    // The engine moves to 30 while the window is hidden, but the shown time stays at [00:10]
    // because the timer is stopped.
    engine.position = 30;
    SpinFor(50);
    EXPECT_EQ(window.ShortTimeText(), "[00:10]");

    // Showing the window restarts the title and the timer, so within 50 ms the time catches up to
    // [00:30].
    window.show();
    EXPECT_TRUE(title->Running());
    SpinFor(50);
    EXPECT_EQ(window.ShortTimeText(), "[00:30]");
    EXPECT_TRUE(controller.PlaybackTimerActive());

    // Minimizing counts as not shown, just like hiding. The state change arrives through events,
    // hence the short spin before each check.
    window.setWindowState(Qt::WindowMinimized);
    SpinFor(20);
    EXPECT_FALSE(controller.DisplayShown());
    EXPECT_FALSE(title->Running());
    window.setWindowState(Qt::WindowNoState);
    SpinFor(20);
    EXPECT_TRUE(controller.DisplayShown());
    EXPECT_TRUE(title->Running());
}

} // namespace
