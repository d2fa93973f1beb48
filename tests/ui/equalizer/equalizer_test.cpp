// The equalizer window as a user meets it: its switch and sliders, the styles menu and its files, its
// hints, dragging, opacity and keys.
#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/img_track_bar.h"
#include "support/window_events.h"
#include "ui/equalizer/eq_box.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records every call the window makes to its sink, in order, so tests can check both band values
// and switch changes.
struct RecordingSink : EqualizerSink {
    std::vector<std::pair<int, int>> bands;
    std::vector<bool> switches;
    void Equalizer(bool on) override { switches.push_back(on); }
    void SetBand(int band, int value) override { bands.emplace_back(band, value); }
};

// Lists action texts in menu order; a submenu shows up as its title.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    return captions;
}

// The first action of the styles menu carries the load submenu.
QMenu* LoadMenu(TEQ_BOX& eq) {
    return eq.StylesMenu()->actions().first()->menu();
}

// Answers the next input box on its own: checks nothing, only records and then accepts or cancels.
struct InputBoxAnswer {
    // Filled in from the box when it is answered.
    QString title, label, initial;
    bool seen = false;
    // Polls every 10 ms with a timer on the heap, because the box blocks inside its own loop. On
    // the first tick that finds a modal input dialog, it records the box, sets the text, accepts
    // or rejects, then lets the timer go.
    void Arm(const QString& text, bool accept) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, text, accept] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            title = box->windowTitle();
            label = box->labelText();
            initial = box->textValue();
            box->setTextValue(text);
            accept ? box->accept() : box->reject();
            // deleteLater keeps the timer from being destroyed inside its own timeout handler.
            poll->deleteLater();
        });
        poll->start(10);
    }
};

TEST(EqualizerWindow, ToggleSendsAllBandsAndStylesSaveApplyDelete) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    // Switching on sends all ten bands at once, numbered from 1, each at the flat value 15.
    eq.PressToggle();
    ASSERT_EQ(sink.switches, std::vector<bool>{true});
    EXPECT_TRUE(eq.EqualizerOn());
    ASSERT_EQ(sink.bands.size(), 10u);
    EXPECT_EQ(sink.bands.front(), std::make_pair(1, 15));

    EqPositions rock = EqStyleList::Flat();
    rock[0] = 0;  // +15 dB
    rock[9] = 30; // -15 dB
    eq.ApplyPositions(rock);
    // Bands are sent as 30 minus the position: position 0 sends 30 and position 30 sends 0.
    // Entries 10 and 19 hold them because the toggle sent the first ten.
    EXPECT_EQ(sink.bands[10], std::make_pair(1, 30));
    EXPECT_EQ(sink.bands[19], std::make_pair(10, 0));
    eq.SaveStyle(QStringLiteral("Rock"));
    // Index -1 applies the flat style.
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
    // The second entry of a saved style's submenu deletes it.
    load->actions()[1]->menu()->actions()[1]->trigger();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(load->actions().size(), 1);

    eq.PressToggle();
    EXPECT_EQ(sink.switches.back(), false);
    EXPECT_FALSE(eq.EqualizerOn());
}

// Positions outside the slider's range are clamped to 0..30.
TEST(EqualizerWindow, OutOfRangePositionsAreHeldToTheSlider) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    EqPositions wild = EqStyleList::Flat();
    wild[2] = 99;
    wild[3] = -4;
    eq.ApplyPositions(wild);
    // 99 becomes 30 and -4 becomes 0.
    EXPECT_EQ(eq.Positions()[2], 30);
    EXPECT_EQ(eq.Positions()[3], 0);
}

TEST(EqualizerAudit, ControlsCarryTheirHintsAndCloseAsksTheMainWindow) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    auto* close = eq.findChild<TImgButton*>("ImgButton1");
    auto* power = eq.findChild<TImgButton*>("ImgButton2");
    ASSERT_TRUE(close && power);
    EXPECT_EQ(close->toolTip(), "Закрыть");
    EXPECT_EQ(power->toolTip(), "Включить Эквалайзер");
    // Each click switches the equalizer and swaps the tooltip.
    power->Click(true);
    EXPECT_EQ(power->toolTip(), "Выключить Эквалайзер");
    power->Click(true);
    EXPECT_EQ(power->toolTip(), "Включить Эквалайзер");

    // The close button asks the main window through a signal instead of closing the equalizer
    // itself.
    QSignalSpy closing(&eq, &TEQ_BOX::CloseRequested);
    close->Click(true);
    EXPECT_EQ(closing.count(), 1);

    for (int band = 1; band <= 10; ++band) {
        auto* bar = eq.findChild<TImgTrackBar*>(QStringLiteral("ImgTrackBar%1").arg(band));
        ASSERT_NE(bar, nullptr);
        // Every slider spans 0..30 and starts at the flat 15.
        EXPECT_EQ(bar->Max(), 30);
        EXPECT_EQ(bar->Position(), 15);
    }
}

TEST(EqualizerAudit, SliderReleaseSendsItsBandAsThirtyMinusPosition) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    auto* bar = eq.findChild<TImgTrackBar*>("ImgTrackBar4");
    ASSERT_NE(bar, nullptr);
    // The top of a vertical bar is position 0, +15 dB.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 0));
    // Pressing and releasing at the top of the fourth slider puts it at position 0, so band 4
    // (index 3) is sent 30 minus 0.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 0));
    ASSERT_FALSE(sink.bands.empty());
    EXPECT_EQ(sink.bands.back(), std::make_pair(4, 30));
    EXPECT_EQ(eq.Positions()[3], 0);
}

TEST(EqualizerAudit, MenuHasLoadWithTheFlatStyleFirstThenSave) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    EXPECT_EQ(Captions(eq.StylesMenu()), (QStringList{"Загрузить", "Сохранить"}));
    QMenu* load = LoadMenu(eq);
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(Captions(load), QStringList{"Стандартный"});
    // The flat style can only be opened; saved styles also get a delete entry.
    EXPECT_EQ(Captions(load->actions().first()->menu()), QStringList{"Открыть"});
    eq.SaveStyle(QStringLiteral("Jazz"));
    EXPECT_EQ(Captions(load->actions()[1]->menu()), (QStringList{"Открыть", "Удалить"}));
}

TEST(EqualizerAudit, StylesFoundAtCreationAreListedAndOpenTheirOwnFile) {
    QTemporaryDir dir;
    for (const auto& [name, first] : {std::pair{"Bass", 3}, std::pair{"Voice", 27}}) {
        // Each file names band 1 only, with CRLF line ends as the saved files use.
        QFile file(dir.filePath(QString::fromLatin1(name) + ".eqs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only band 1 is named: the others take 15.
        file.write(QStringLiteral("[Eq_Pos]\r\n1=%1\r\n").arg(first).toLatin1());
    }
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    QMenu* load = LoadMenu(eq);
    const QStringList captions = Captions(load);
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(captions.first(), "Стандартный");
    for (int entry = 1; entry <= 2; ++entry) {
        // The directory order is not fixed, so the expected value is chosen by caption.
        const int expected = captions[entry] == "Bass" ? 3 : 27;
        load->actions()[entry]->menu()->actions()[0]->trigger();
        EXPECT_EQ(eq.Positions()[0], expected) << captions[entry].toStdString();
        EXPECT_EQ(eq.Positions()[9], 15);
        // Band 10, absent from the file, is sent at 15.
        EXPECT_EQ(sink.bands.back(), std::make_pair(10, 15));
    }
    // A style file gone from disk applies the flat style.
    QFile::remove(eq.Styles().Paths().first());
    load->actions()[1]->menu()->actions()[0]->trigger();
    // Opening a style whose file is gone applies the flat style.
    EXPECT_EQ(eq.Positions(), EqStyleList::Flat());
}

TEST(EqualizerAudit, SavedStyleFileHoldsTheTenSliderPositions) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    // A ramp of positions 0, 3, ... 27.
    EqPositions curve{};
    for (int i = 0; i < 10; ++i)
        curve[i] = i * 3;
    eq.ApplyPositions(curve);
    eq.SaveStyle(QStringLiteral("Ramp"));
    QFile file(dir.filePath("Ramp.eqs"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Eq_Pos]\r\n")) << text.toStdString();
    // Each band is written on its own line as "band=position".
    for (int band = 1; band <= 10; ++band)
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n%1=%2\r\n").arg(band).arg((band - 1) * 3).toLatin1()))
            << band;
    // Reading the file back gives the same ten positions.
    EXPECT_EQ(EqStyleList::Read(dir.filePath("Ramp.eqs")), curve);
}

TEST(EqualizerAudit, StyleNamesBecomeSafeUniqueFileNames) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    // 200 of these letters take 400 bytes in UTF-8.
    const QString longName(200, QChar(u'ж')); // 400 bytes: more than one file name may hold
    struct Case {
        QString name;
        QString caption; // empty: nothing is saved
    };
    // A repeated name gets "(1)", a slash or colon becomes a space, and an empty, blank or
    // slash-only name saves nothing.
    const std::vector<Case> cases = {
        {"Rock", "Rock"}, {"Rock", "Rock(1)"}, {"AC/DC", "AC DC"}, {"a:b", "a b"}, {"Рок", "Рок"},
        {"", ""},         {"   ", ""},         {"/", ""},
    };
    for (const Case& c : cases) {
        const int before = eq.Styles().Count();
        eq.SaveStyle(c.name);
        if (c.caption.isEmpty()) {
            EXPECT_EQ(eq.Styles().Count(), before) << c.name.toStdString();
            continue;
        }
        ASSERT_EQ(eq.Styles().Count(), before + 1) << c.name.toStdString();
        EXPECT_EQ(eq.Styles().Paths().last(), dir.filePath(c.caption + ".eqs"));
        EXPECT_TRUE(QFile::exists(dir.filePath(c.caption + ".eqs")));
        EXPECT_EQ(Captions(LoadMenu(eq)).last(), c.caption);
    }
    eq.SaveStyle(longName);
    ASSERT_TRUE(QFile::exists(eq.Styles().Paths().last()));
    // A long name is shortened to at most 255 UTF-8 bytes and still begins with its first letters.
    EXPECT_LE(QFileInfo(eq.Styles().Paths().last()).fileName().toUtf8().size(), 255);
    EXPECT_TRUE(Captions(LoadMenu(eq)).last().startsWith(u'ж'));
    // Every listed style has exactly one file on disk.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.eqs"}).size(), eq.Styles().Count());
}

TEST(EqualizerAudit, SaveAsksWithTheInputBoxAndCancelSavesNothing) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    InputBoxAnswer cancel;
    // Armed before the call, because saving without a name blocks in the input box.
    cancel.Arm(QStringLiteral("Ignored"), false);
    eq.SaveStyle();
    ASSERT_TRUE(cancel.seen);
    EXPECT_EQ(cancel.title, "Создание нового стиля");
    EXPECT_EQ(cancel.label, "Введите назания нового стиля");
    EXPECT_EQ(cancel.initial, "Новый стиль");
    // Cancelling the box saves nothing.
    EXPECT_EQ(eq.Styles().Count(), 0);

    InputBoxAnswer ok;
    ok.Arm(QStringLiteral("Вечер"), true);
    // The menu's last entry asks through the same box.
    eq.StylesMenu()->actions().last()->trigger(); // "Сохранить"
    ASSERT_TRUE(ok.seen);
    ASSERT_EQ(eq.Styles().Count(), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath("Вечер.eqs")));
    EXPECT_EQ(Captions(LoadMenu(eq)).last(), "Вечер");
}

TEST(EqualizerAudit, DeletingAStyleKeepsTheOtherEntriesPointingAtTheirFiles) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    EqPositions a = EqStyleList::Flat(), b = EqStyleList::Flat(), c = EqStyleList::Flat();
    // Each style differs only in band 1, so the opened style can be identified.
    a[0] = 1, b[0] = 2, c[0] = 3;
    for (const auto& [name, curve] : {std::pair{"A", a}, std::pair{"B", b}, std::pair{"C", c}}) {
        eq.ApplyPositions(curve);
        eq.SaveStyle(QString::fromLatin1(name));
    }
    QMenu* load = LoadMenu(eq);
    // B is third in the menu because the flat style comes first.
    load->actions()[2]->menu()->actions()[1]->trigger(); // "B" → "Удалить"
    EXPECT_FALSE(QFile::exists(dir.filePath("B.eqs")));
    EXPECT_EQ(Captions(load), (QStringList{"Стандартный", "A", "C"}));
    // After the deletion C moves up to index 2 and still opens its own file.
    load->actions()[2]->menu()->actions()[0]->trigger(); // "C" → "Открыть"
    EXPECT_EQ(eq.Positions()[0], 3);
    load->actions()[1]->menu()->actions()[0]->trigger(); // "A" → "Открыть"
    EXPECT_EQ(eq.Positions()[0], 1);
}

TEST(EqualizerAudit, DragStaysOnTheDesktopOnlyWhileTheOptionIsOn) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    // Starts from default options before the drag option is changed.
    options.Load(PlayerOptions{});
    TEQ_BOX eq(sink, options, dir.path() + "/");
    const QRect area = WorkArea();
    for (bool keepInside : {true, false}) {
        PlayerOptions o = options.Values();
        o.NoLeaveDeskEQ = keepInside;
        options.Change(o);
        eq.move(area.left() + 20, area.top() + 20);
        const QPoint grip(2, 2); // on the background, clear of the sliders and buttons
        // Drags the window 300 pixels up and left past the work area's corner.
        DragWindow(eq, grip, area.topLeft() + QPoint(-300, -300) + grip);
        // With the option on, the window stops at the work area's corner; with it off, it goes
        // where it is dragged.
        if (keepInside)
            EXPECT_EQ(eq.pos(), area.topLeft());
        else
            EXPECT_EQ(eq.pos(), area.topLeft() + QPoint(-300, -300));
    }
}

TEST(EqualizerAudit, OpacityFollowsTheOptions) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    options.Load(PlayerOptions{});
    // The default transparency of 84 percent is turned into a 0..255 value, then into Qt's 0..1
    // opacity.
    EXPECT_NEAR(eq.windowOpacity(), OpacityFromPercent(84) / 255.0, 0.005);
    PlayerOptions o = options.Values();
    // Turning transparency off makes the window fully opaque.
    o.UseTranspEQ = false;
    options.Change(o);
    EXPECT_NEAR(eq.windowOpacity(), 1.0, 0.005);
}

TEST(EqualizerAudit, KeysGoToTheMainWindowsKeyboard) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    std::vector<int> down, up;
    // The first handler takes key presses and returns true to show the key was handled; the second
    // takes releases.
    eq.SetKeyHandlers(
        [&](QKeyEvent* e) {
            down.push_back(e->key());
            return true;
        },
        [&](QKeyEvent* e) { up.push_back(e->key()); });
    QTest::keyClick(&eq, Qt::Key_Space);
    QTest::keyClick(&eq, Qt::Key_Right, Qt::ControlModifier);
    // Ctrl itself travels too: the main window's Ctrl state needs its press and release.
    EXPECT_EQ(down, (std::vector<int>{Qt::Key_Space, Qt::Key_Control, Qt::Key_Right}));
    // Releases come in reverse order, so Ctrl is released last.
    EXPECT_EQ(up, (std::vector<int>{Qt::Key_Space, Qt::Key_Right, Qt::Key_Control}));
}

} // namespace
