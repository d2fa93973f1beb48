#include "support/playback_fakes.h"
#include "ui/main/auto_minimizer.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/main_window.h"
#include "settings/options_model.h"
#include "playback/playback_controller.h"
#include "desktop/player_tray.h"
#include "skin/img_button.h"
#include "skin/img_run_string.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void SpinFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct PointerProbe {
    bool inside = false;
    bool busy = false;
    AutoMinimizer::Probe Make() {
        return {[this] { return inside; }, [this] { return busy; }, {}};
    }
};

TEST(AutoMinimize, ShrinksAfterDelayOnceThePointerLeaves) {
    PointerProbe probe;
    AutoMinimizer minimizer(probe.Make());
    QSignalSpy forms(&minimizer, &AutoMinimizer::FormChangeRequested);
    minimizer.SetDelay(150);
    minimizer.SetEnabled(true);
    probe.inside = true;
    SpinFor(400);
    EXPECT_EQ(forms.count(), 0);
    probe.inside = false;
    SpinFor(120);
    EXPECT_EQ(forms.count(), 0); // the delay has not passed yet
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
    minimizer.SetDelay(5000);
    EXPECT_FALSE(minimizer.Watching()); // off by option
    minimizer.SetEnabled(true);
    EXPECT_TRUE(minimizer.Watching());
    SpinFor(150);
    EXPECT_FALSE(minimizer.Watching());
    EXPECT_TRUE(minimizer.DelayRunning());

    probe.inside = true;
    minimizer.PointerEntered();
    EXPECT_FALSE(minimizer.DelayRunning());
    SpinFor(250);
    EXPECT_TRUE(minimizer.Watching());
    probe.inside = false;
    probe.busy = true; // a bar held while the pointer strays off the window
    minimizer.Rewatch();
    SpinFor(250);
    EXPECT_TRUE(minimizer.Watching());
    EXPECT_FALSE(minimizer.DelayRunning());
    probe.busy = false;
    SpinFor(150);
    EXPECT_FALSE(minimizer.Watching());
    EXPECT_TRUE(minimizer.DelayRunning());

    minimizer.SetPinned(true);
    minimizer.PointerEntered();
    SpinFor(150);
    EXPECT_FALSE(minimizer.Watching());
    minimizer.SetPinned(false);
    EXPECT_TRUE(minimizer.Watching());
    minimizer.SetEnabled(false);
    EXPECT_FALSE(minimizer.Watching());
}

struct RecordingSink : EqualizerSink {
    std::vector<std::pair<int, int>> bands;
    std::vector<bool> switches;
    void Equalizer(bool on) override { switches.push_back(on); }
    void SetBand(int band, int value) override { bands.emplace_back(band, value); }
};

TEST(EqualizerWindow, ToggleSendsAllBandsAndStylesSaveApplyDelete) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    eq.PressToggle();
    ASSERT_EQ(sink.switches, std::vector<bool>{true});
    EXPECT_TRUE(eq.EqualizerOn());
    ASSERT_EQ(sink.bands.size(), 10u);
    EXPECT_EQ(sink.bands.front(), std::make_pair(1, 15));

    EqPositions rock = EqStyleList::Flat();
    rock[0] = 0;  // +15 dB
    rock[9] = 30; // -15 dB
    eq.ApplyPositions(rock);
    EXPECT_EQ(sink.bands[10], std::make_pair(1, 30));
    EXPECT_EQ(sink.bands[19], std::make_pair(10, 0));
    eq.SaveStyle(QStringLiteral("Rock"));
    eq.ApplyStyle(-1);
    EXPECT_EQ(eq.Positions(), EqStyleList::Flat());

    QMenu* load = eq.StylesMenu()->actions().first()->menu();
    ASSERT_EQ(load->actions().size(), 2); // "Стандартный", "Rock"
    EXPECT_EQ(load->actions()[1]->text(), "Rock");
    // "Открыть" of the style applies it.
    load->actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(eq.Positions(), rock);
    // "Удалить" removes file and entry at once.
    const QString path = eq.Styles().Paths().first();
    load->actions()[1]->menu()->actions()[1]->trigger();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(load->actions().size(), 1);

    eq.PressToggle();
    EXPECT_EQ(sink.switches.back(), false);
    EXPECT_FALSE(eq.EqualizerOn());
}

TEST(EqualizerWindow, OutOfRangePositionsAreHeldToTheSlider) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    EqPositions wild = EqStyleList::Flat();
    wild[2] = 99;
    wild[3] = -4;
    eq.ApplyPositions(wild);
    EXPECT_EQ(eq.Positions()[2], 30);
    EXPECT_EQ(eq.Positions()[3], 0);
}

TEST(MainWindow, CloseModesAndToggles) {
    FakeEngine engine;
    FakeOpener opener;
    OptionsModel options;
    TMain_Window window(options);
    PlaybackController controller(engine, opener, window);
    window.SetController(&controller);
    QWidget playlist, equalizer;
    window.SetCompanions(&playlist, &equalizer);
    window.show();
    window.PressPlaylistToggle();
    EXPECT_TRUE(window.PlaylistShown());
    EXPECT_TRUE(playlist.isVisible());
    window.BringToFront();
    EXPECT_FALSE(equalizer.isVisible());

    QSignalSpy quit(&window, &TMain_Window::CloseRequested);
    PlayerOptions o = options.Values();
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
    window.CollectWindowSettings(saved);
    EXPECT_EQ(saved.volume, 33);
    EXPECT_TRUE(saved.OpenPl);
    EXPECT_FALSE(saved.setplay);
}

TEST(MainWindow, HiddenWindowStopsTimeDisplayAndTitleAndShowingRefreshesAtOnce) {
    FakeEngine engine;
    FakeOpener opener;
    FakeList list(1);
    OptionsModel options;
    TMain_Window window(options);
    PlaybackController controller(engine, opener, window);
    window.SetController(&controller);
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
    opened.Rstr = QStringLiteral("A running title far longer than the three hundred pixels of its place in the window");
    controller.OpenCompleted(opened);
    EXPECT_TRUE(title->Running());
    engine.position = 10;
    SpinFor(50);
    EXPECT_EQ(window.Label1Text(), "[00:10]");
    EXPECT_TRUE(controller.PlaybackTimerActive());

    window.hide(); // to the tray
    EXPECT_FALSE(controller.DisplayShown());
    EXPECT_FALSE(controller.PlaybackTimerActive());
    EXPECT_FALSE(title->Running());
    engine.position = 30;
    SpinFor(50);
    EXPECT_EQ(window.Label1Text(), "[00:10]");

    window.show();
    EXPECT_TRUE(title->Running());
    SpinFor(50);
    EXPECT_EQ(window.Label1Text(), "[00:30]");
    EXPECT_TRUE(controller.PlaybackTimerActive());

    window.setWindowState(Qt::WindowMinimized);
    SpinFor(20);
    EXPECT_FALSE(controller.DisplayShown());
    EXPECT_FALSE(title->Running());
    window.setWindowState(Qt::WindowNoState);
    SpinFor(20);
    EXPECT_TRUE(controller.DisplayShown());
    EXPECT_TRUE(title->Running());
}

TEST(Tray, StatusImagesAndMenuOrder) {
    PlayerTray tray;
    QStringList captions;
    for (QAction* action : tray.Menu()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"О программе", "Музыка ВК", "Эквалайзер", "Список", "Скины",
                                     "Двойной размер", "Настройки", "Закрыть"}));
    QSignalSpy doubleSize(&tray, &PlayerTray::DoubleSizeToggled);
    tray.Menu()->actions()[5]->trigger();
    ASSERT_EQ(doubleSize.count(), 1);
    EXPECT_TRUE(doubleSize.first().at(0).toBool());
    tray.ShowStatus(TplayerStatus::Play);
    EXPECT_EQ(tray.ImageIndex(), 1);
    tray.ShowStatus(TplayerStatus::Pause);
    EXPECT_EQ(tray.ImageIndex(), 2);
    tray.ShowStatus(TplayerStatus::Stop);
    EXPECT_EQ(tray.ImageIndex(), 0);
}

} // namespace
