// The main window, equalizer window, tray and about box as a user meets them: captions and hints,
// what each control does, the styles menu and its files, dragging and the two forms.
#include "support/playback_fakes.h"
#include "ui/main/about_dlg.h"
#include "ui/equalizer/eq_box.h"
#include "ui/main/main_window.h"
#include "settings/options_model.h"
#include "playback/playback_controller.h"
#include "desktop/player_tray.h"
#include "skin/img_button.h"
#include "skin/img_track_bar.h"
#include "skin/skin.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct RecordingSink : EqualizerSink {
    std::vector<std::pair<int, int>> bands;
    std::vector<bool> switches;
    void Equalizer(bool on) override { switches.push_back(on); }
    void SetBand(int band, int value) override { bands.emplace_back(band, value); }
};

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    return captions;
}

QMenu* LoadMenu(TEQ_BOX& eq) {
    return eq.StylesMenu()->actions().first()->menu();
}

QRect WorkArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A press, a move to a point on the screen and a release, as the window system delivers a drag.
void DragWindow(QWidget& target, QPoint localPress, QPoint globalTo) {
    const QPoint globalFrom = target.mapToGlobal(localPress);
    QMouseEvent press(QEvent::MouseButtonPress, localPress, globalFrom, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QMouseEvent move(QEvent::MouseMove, target.mapFromGlobal(globalTo), globalTo, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, target.mapFromGlobal(globalTo), globalTo, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

// Answers the next input box on its own: checks nothing, only records and then accepts or cancels.
struct InputBoxAnswer {
    QString title, label, initial;
    bool seen = false;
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
            poll->deleteLater();
        });
        poll->start(10);
    }
};

// ---- Equalizer window -------------------------------------------------------------------------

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
    power->Click(true);
    EXPECT_EQ(power->toolTip(), "Выключить Эквалайзер");
    power->Click(true);
    EXPECT_EQ(power->toolTip(), "Включить Эквалайзер");

    QSignalSpy closing(&eq, &TEQ_BOX::CloseRequested);
    close->Click(true);
    EXPECT_EQ(closing.count(), 1);

    for (int band = 1; band <= 10; ++band) {
        auto* bar = eq.findChild<TImgTrackBar*>(QStringLiteral("ImgTrackBar%1").arg(band));
        ASSERT_NE(bar, nullptr);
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
    EXPECT_EQ(Captions(load->actions().first()->menu()), QStringList{"Открыть"});
    eq.SaveStyle(QStringLiteral("Jazz"));
    EXPECT_EQ(Captions(load->actions()[1]->menu()), (QStringList{"Открыть", "Удалить"}));
}

TEST(EqualizerAudit, StylesFoundAtCreationAreListedAndOpenTheirOwnFile) {
    QTemporaryDir dir;
    for (const auto& [name, first] : {std::pair{"Bass", 3}, std::pair{"Voice", 27}}) {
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
        const int expected = captions[entry] == "Bass" ? 3 : 27;
        load->actions()[entry]->menu()->actions()[0]->trigger();
        EXPECT_EQ(eq.Positions()[0], expected) << captions[entry].toStdString();
        EXPECT_EQ(eq.Positions()[9], 15);
        EXPECT_EQ(sink.bands.back(), std::make_pair(10, 15));
    }
    // A style file gone from disk applies the flat style.
    QFile::remove(eq.Styles().Paths().first());
    load->actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(eq.Positions(), EqStyleList::Flat());
}

TEST(EqualizerAudit, SavedStyleFileHoldsTheTenSliderPositions) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    EqPositions curve{};
    for (int i = 0; i < 10; ++i)
        curve[i] = i * 3;
    eq.ApplyPositions(curve);
    eq.SaveStyle(QStringLiteral("Ramp"));
    QFile file(dir.filePath("Ramp.eqs"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Eq_Pos]\r\n")) << text.toStdString();
    for (int band = 1; band <= 10; ++band)
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n%1=%2\r\n").arg(band).arg((band - 1) * 3).toLatin1()))
            << band;
    EXPECT_EQ(EqStyleList::Read(dir.filePath("Ramp.eqs")), curve);
}

TEST(EqualizerAudit, StyleNamesBecomeSafeUniqueFileNames) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    const QString longName(200, QChar(u'ж')); // 400 bytes: more than one file name may hold
    struct Case {
        QString name;
        QString caption; // empty: nothing is saved
    };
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
    EXPECT_LE(QFileInfo(eq.Styles().Paths().last()).fileName().toUtf8().size(), 255);
    EXPECT_TRUE(Captions(LoadMenu(eq)).last().startsWith(u'ж'));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.eqs"}).size(), eq.Styles().Count());
}

TEST(EqualizerAudit, SaveAsksWithTheInputBoxAndCancelSavesNothing) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    TEQ_BOX eq(sink, options, dir.path() + "/");
    InputBoxAnswer cancel;
    cancel.Arm(QStringLiteral("Ignored"), false);
    eq.SaveStyle();
    ASSERT_TRUE(cancel.seen);
    EXPECT_EQ(cancel.title, "Создание нового стиля");
    EXPECT_EQ(cancel.label, "Введите назания нового стиля");
    EXPECT_EQ(cancel.initial, "Новый стиль");
    EXPECT_EQ(eq.Styles().Count(), 0);

    InputBoxAnswer ok;
    ok.Arm(QStringLiteral("Вечер"), true);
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
    a[0] = 1, b[0] = 2, c[0] = 3;
    for (const auto& [name, curve] : {std::pair{"A", a}, std::pair{"B", b}, std::pair{"C", c}}) {
        eq.ApplyPositions(curve);
        eq.SaveStyle(QString::fromLatin1(name));
    }
    QMenu* load = LoadMenu(eq);
    load->actions()[2]->menu()->actions()[1]->trigger(); // "B" → "Удалить"
    EXPECT_FALSE(QFile::exists(dir.filePath("B.eqs")));
    EXPECT_EQ(Captions(load), (QStringList{"Стандартный", "A", "C"}));
    load->actions()[2]->menu()->actions()[0]->trigger(); // "C" → "Открыть"
    EXPECT_EQ(eq.Positions()[0], 3);
    load->actions()[1]->menu()->actions()[0]->trigger(); // "A" → "Открыть"
    EXPECT_EQ(eq.Positions()[0], 1);
}

TEST(EqualizerAudit, DragStaysOnTheDesktopOnlyWhileTheOptionIsOn) {
    QTemporaryDir dir;
    RecordingSink sink;
    OptionsModel options;
    options.Load(PlayerOptions{});
    TEQ_BOX eq(sink, options, dir.path() + "/");
    const QRect area = WorkArea();
    for (bool keepInside : {true, false}) {
        PlayerOptions o = options.Values();
        o.NoLeaveDeskEQ = keepInside;
        options.Change(o);
        eq.move(area.left() + 20, area.top() + 20);
        const QPoint grip(2, 2); // on the background, clear of the sliders and buttons
        DragWindow(eq, grip, area.topLeft() + QPoint(-300, -300) + grip);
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
    EXPECT_NEAR(eq.windowOpacity(), OpacityFromPercent(84) / 255.0, 0.005);
    PlayerOptions o = options.Values();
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
    EXPECT_EQ(up, (std::vector<int>{Qt::Key_Space, Qt::Key_Right, Qt::Key_Control}));
}

// ---- Main window ------------------------------------------------------------------------------

// A skin with a 200 × 60 normal and a 100 × 30 mini background; the time label sits at 40 in the mini form.
TSkin MakeSkin() {
    TSkin skin;
    const auto plain = [](int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    skin.Images[spMainBack] = plain(200, 60, Qt::darkBlue);
    skin.Images[spMainOver] = plain(200, 60, Qt::blue);
    skin.Images[spMiniBack] = plain(100, 30, Qt::darkGreen);
    skin.Images[spPlayStrip] = plain(60, 20, Qt::green);
    skin.Images[spPauseStrip] = plain(60, 20, Qt::red);
    for (TSkinPart part : {spSlider, spSliderDown, spVolumeSlider, spVolumeSliderDown})
        skin.Images[part] = plain(6, 6, Qt::white);
    for (int i = 0; i < SkinControlCount; ++i) {
        TControlPlace& p = skin.Header.Places[i];
        p.NormVisible = true;
        p.NormLeft = 100 + i * 4;
        p.NormTop = 40;
        p.NormWidth = 4;
        p.NormHeight = 4;
        p.MiniVisible = i == scLabel3;
    }
    skin.Header.Places[scLabel3].MiniLeft = 40;
    return skin;
}

struct MainWindowRig {
    FakeEngine engine;
    FakeOpener opener;
    OptionsModel options;
    TMain_Window window{options};
    PlaybackController controller{engine, opener, window};
    QWidget playlist, equalizer;
    TSkin skin = MakeSkin();
    MainWindowRig() {
        options.Load(PlayerOptions{});
        window.SetController(&controller);
        window.SetCompanions(&playlist, &equalizer);
    }
    TImgButton* Button(int n) { return window.findChild<TImgButton*>(QStringLiteral("ImgButton%1").arg(n)); }
};

TEST(MainWindowAudit, EveryControlCarriesItsHint) {
    MainWindowRig rig;
    const std::vector<std::pair<QString, QString>> hints = {
        {"ImgButton1", "Начать воспроизведение"},
        {"ImgButton2", "Показать список"},
        {"ImgButton3", "Следующий"},
        {"ImgButton4", "Предыдущи"},
        {"ImgButton5", "Повторять один [вкл]"},
        {"ImgButton6", "Закрыть"},
        {"ImgButton7", "Поверх всех [вкл]"},
        {"ImgButton8", "Показать эквалайзер"},
        {"ImgButton9", "Закрепить [вкл]"},
        {"ImgButton10", "Стор"},
        {"ImgTrackBar1", "Позиция"},
        {"ImgTrackBar2", "Громкость"},
        {"Label1", "Прошло времени"},
        {"Label3", "Прошло времени"},
    };
    for (const auto& [name, hint] : hints) {
        const QWidget* control = rig.window.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_EQ(control->toolTip(), hint) << name.toStdString();
    }
    EXPECT_EQ(rig.window.windowTitle(), "Vornel beta");
    EXPECT_EQ(rig.window.RunStringText(), "Vornel beta");
    EXPECT_EQ(rig.window.Label1Text(), "[00:00]");
    EXPECT_EQ(rig.window.Label3Text(), "[00:00 / 00:00]");
    EXPECT_EQ(rig.window.findChild<QLabel*>("Label5")->text(), "n/a kbps");
}

TEST(MainWindowAudit, TogglesNameWhatTheirNextPressDoes) {
    MainWindowRig rig;
    struct Toggle {
        int button;
        QString afterFirst, afterSecond;
    };
    const std::vector<Toggle> toggles = {
        {5, "Повторять один [выкл]", "Повторять один [вкл]"}, {7, "Поверх всех [выкл]", "Поверх  всех [вкл]"},
        {9, "Закрепить [выкл]", "Закрепить [вкл]"},           {2, "Скрыть список", "Показать список"},
        {8, "Скрыть эквалайзер", "Показать эквалайзер"},
    };
    for (const Toggle& t : toggles) {
        TImgButton* button = rig.Button(t.button);
        button->Click(true);
        EXPECT_EQ(button->toolTip(), t.afterFirst) << t.button;
        EXPECT_TRUE(button->Checked());
        button->Click(true);
        EXPECT_EQ(button->toolTip(), t.afterSecond) << t.button;
        EXPECT_FALSE(button->Checked());
    }
}

TEST(MainWindowAudit, TogglesDoWhatTheySay) {
    MainWindowRig rig;
    rig.Button(7)->Click(true);
    EXPECT_TRUE(rig.window.windowFlags() & Qt::WindowStaysOnTopHint);
    rig.Button(7)->Click(true);
    EXPECT_FALSE(rig.window.windowFlags() & Qt::WindowStaysOnTopHint);

    rig.Button(9)->Click(true);
    EXPECT_TRUE(rig.window.AutoMin().Pinned());
    rig.Button(9)->Click(true);
    EXPECT_FALSE(rig.window.AutoMin().Pinned());

    rig.Button(5)->Click(true);
    EXPECT_TRUE(rig.controller.RepeatOne());

    rig.Button(8)->Click(true);
    EXPECT_TRUE(rig.equalizer.isVisible());
    rig.Button(8)->Click(true);
    EXPECT_FALSE(rig.equalizer.isVisible());
}

TEST(MainWindowAudit, ClickOnEitherTimeLabelSwitchesToRemainingTime) {
    MainWindowRig rig;
    QLabel* label1 = rig.window.findChild<QLabel*>("Label1");
    QLabel* label3 = rig.window.findChild<QLabel*>("Label3");
    QTest::mouseClick(label3, Qt::LeftButton);
    EXPECT_TRUE(rig.controller.TimeCountDown());
    EXPECT_EQ(label1->toolTip(), "Осталось времени");
    EXPECT_EQ(label3->toolTip(), "Осталось времени");
    QTest::mouseClick(label1, Qt::LeftButton);
    EXPECT_FALSE(rig.controller.TimeCountDown());
    EXPECT_EQ(label1->toolTip(), "Прошло времени");
}

TEST(MainWindowAudit, MiniFormNearTheRightEdgeKeepsItsRightEdge) {
    MainWindowRig rig;
    ASSERT_TRUE(rig.window.CallBackSkinLoad(rig.skin));
    const QRect area = WorkArea();
    const int workWidth = area.right() + 1;
    EXPECT_EQ(rig.window.size(), QSize(200, 60));
    EXPECT_NEAR(rig.window.windowOpacity(), OpacityFromPercent(75) / 255.0, 0.005);

    MainSettings near;
    near.pos_x = workWidth - 200 - 10;
    near.pos_y = 50;
    rig.window.ApplyWindowSettings(near);
    rig.window.SetMinMax(TFrmMode::fmMini);
    EXPECT_EQ(rig.window.size(), QSize(100, 30));
    EXPECT_EQ(rig.window.x() + rig.window.width(), workWidth - 10);
    EXPECT_NEAR(rig.window.windowOpacity(), OpacityFromPercent(65) / 255.0, 0.005);
    // Only the time label shows in this mini form, at its mini place.
    EXPECT_TRUE(rig.window.findChild<QLabel*>("Label3")->isVisibleTo(&rig.window));
    EXPECT_EQ(rig.window.findChild<QLabel*>("Label3")->x(), 40);
    EXPECT_FALSE(rig.Button(6)->isVisibleTo(&rig.window));
    rig.window.SetMinMax(TFrmMode::fmNormal);
    EXPECT_EQ(rig.window.x(), near.pos_x);
    EXPECT_EQ(rig.window.size(), QSize(200, 60));

    MainSettings left = near;
    left.pos_x = 30;
    rig.window.ApplyWindowSettings(left);
    rig.window.SetMinMax(TFrmMode::fmMini);
    EXPECT_EQ(rig.window.x(), 30);
}

TEST(MainWindowAudit, PointerOverTheMiniTimeLabelBringsTheNormalFormBack) {
    MainWindowRig rig;
    TControlPlace& time = rig.skin.Header.Places[scLabel1];
    time.MiniVisible = true;
    time.MiniLeft = 50;
    time.MiniTop = 5;
    time.MiniWidth = 40;
    time.MiniHeight = 15;
    ASSERT_TRUE(rig.window.CallBackSkinLoad(rig.skin));
    // Far from the pointer, so that the pointer watch finds it outside.
    MainSettings place;
    place.pos_x = WorkArea().center().x();
    place.pos_y = WorkArea().center().y();
    rig.window.ApplyWindowSettings(place);
    rig.window.show();
    QCursor::setPos(WorkArea().topLeft());
    QTest::qWait(350);
    rig.window.SetMinMax(TFrmMode::fmMini);
    QLabel* label1 = rig.window.findChild<QLabel*>("Label1");
    ASSERT_TRUE(label1->isVisible());
    // A plain pointer move (no button) over the label, right of the time label's mini left (40).
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), label1->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label1, &move);
    EXPECT_EQ(rig.window.FrmMode(), TFrmMode::fmNormal);
    EXPECT_EQ(rig.window.size(), QSize(200, 60));
}

TEST(MainWindowAudit, TransparencyOffGivesAnOpaqueWindowInBothForms) {
    MainWindowRig rig;
    ASSERT_TRUE(rig.window.CallBackSkinLoad(rig.skin));
    PlayerOptions o = rig.options.Values();
    o.UseTranspMain1 = false;
    o.UseTranspMain2 = false;
    rig.options.Change(o);
    EXPECT_NEAR(rig.window.windowOpacity(), 1.0, 0.005);
    rig.window.SetMinMax(TFrmMode::fmMini);
    EXPECT_NEAR(rig.window.windowOpacity(), 1.0, 0.005);
    o.UseTranspMain2 = true;
    o.TranspValMain2 = 1;
    rig.options.Change(o);
    EXPECT_NEAR(rig.window.windowOpacity(), 61 / 255.0, 0.005);
}

TEST(MainWindowAudit, DraggingStaysInsideTheWorkAreaAndTheMiniFormStaysPut) {
    MainWindowRig rig;
    ASSERT_TRUE(rig.window.CallBackSkinLoad(rig.skin));
    const QRect area = WorkArea();
    MainSettings place;
    place.pos_x = area.left() + 100;
    place.pos_y = area.top() + 100;
    rig.window.ApplyWindowSettings(place);
    const QPoint grip(3, 3);
    DragWindow(rig.window, grip, area.bottomRight() + QPoint(500, 500));
    EXPECT_EQ(rig.window.geometry().bottomRight(), area.bottomRight());
    EXPECT_EQ(rig.window.OldPos(), rig.window.x());

    DragWindow(rig.window, grip, area.topLeft() + QPoint(50, 60) + grip);
    EXPECT_EQ(rig.window.pos(), area.topLeft() + QPoint(50, 60));

    rig.window.SetMinMax(TFrmMode::fmMini);
    const QPoint mini = rig.window.pos();
    DragWindow(rig.window, grip, mini + QPoint(200, 200));
    EXPECT_EQ(rig.window.pos(), mini);
}

TEST(MainWindowAudit, CloseModeZeroStopsAndHidesTheOpenCompanions) {
    MainWindowRig rig;
    FakeList list(2);
    rig.controller.SetFollowedList(&list);
    rig.window.show();
    rig.Button(2)->Click(true); // the playlist is shown; the equalizer stays closed
    rig.equalizer.show();       // shown by some other road: its toggle is off, so it is left alone
    rig.controller.Open2Play(list.Item(0), 0, false);
    rig.controller.OpenCompleted(OpenResult{true, {}, {}});
    ASSERT_EQ(rig.controller.Status(), TplayerStatus::Play);
    const int stops = rig.engine.stops;

    rig.Button(6)->Click(true);
    EXPECT_EQ(rig.controller.Status(), TplayerStatus::Stop);
    EXPECT_GT(rig.engine.stops, stops);
    EXPECT_EQ(rig.window.RunStringText(), "Vornel beta");
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_FALSE(rig.playlist.isVisible());
    EXPECT_TRUE(rig.equalizer.isVisible());

    // The tray click brings back the window and the companions whose toggles are on.
    rig.equalizer.hide();
    rig.window.BringToFront();
    EXPECT_TRUE(rig.window.isVisible());
    EXPECT_TRUE(rig.playlist.isVisible());
    EXPECT_FALSE(rig.equalizer.isVisible());
}

TEST(MainWindowAudit, KeyboardOfTheWindowDrivesPlayback) {
    MainWindowRig rig;
    FakeList list(2);
    list.play = [&](PTrackData track) { rig.controller.Open2Play(track, 0, false); };
    rig.controller.SetFollowedList(&list);
    QTest::keyClick(&rig.window, Qt::Key_Space); // stopped: nothing
    EXPECT_TRUE(rig.opener.started.empty());
    QTest::keyClick(&rig.window, Qt::Key_Return);
    ASSERT_EQ(rig.opener.started.size(), 1u);
    rig.controller.OpenCompleted(OpenResult{true, {}, {}});
    QTest::keyClick(&rig.window, Qt::Key_Space);
    EXPECT_EQ(rig.controller.Status(), TplayerStatus::Pause);
    EXPECT_EQ(rig.Button(1)->toolTip(), "Начать воспроизведение");
    QTest::keyClick(&rig.window, Qt::Key_Space);
    EXPECT_EQ(rig.Button(1)->toolTip(), "Приостановить воспроизведение");
    rig.controller.SetVolume(100);
    QTest::keyClick(&rig.window, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(rig.controller.Volume(), 100);
    QTest::keyClick(&rig.window, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rig.controller.Volume(), 99);
    EXPECT_EQ(rig.window.findChild<TImgTrackBar*>("ImgTrackBar2")->Position(), 99);
}

// ---- Tray and about box -----------------------------------------------------------------------

TEST(TrayAudit, IconCarriesTheTitleAndFollowsTheStatus) {
    PlayerTray tray;
    tray.Show();
    ASSERT_NE(tray.Icon(), nullptr);
    EXPECT_EQ(tray.Icon()->toolTip(), "Vornel beta");
    EXPECT_EQ(tray.Icon()->contextMenu(), tray.Menu());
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
    QMenu* skins = tray.Menu()->actions()[4]->menu();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(Captions(skins), (QStringList{"Default", "Night"}));
    QSignalSpy chosen(&tray, &PlayerTray::SkinChosen);
    skins->actions()[1]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().at(0).toInt(), 1);
    tray.SetSkinNames({"Default"});
    EXPECT_EQ(Captions(skins), QStringList{"Default"});
}

} // namespace

// Stands in for the desktop's default handler while a test runs.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

namespace {

TEST(AboutAudit, HotKeysButtonAndLinkOpenWithTheDefaultHandler) {
    OpenedUrls opened;
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "Open");
    TAbout_DLG about(QStringLiteral("/opt/vornel/HotKeys.txt"));
    EXPECT_EQ(about.windowTitle(), "О программе");
    QPushButton* hotKeys = nullptr;
    QPushButton* ok = nullptr;
    for (QPushButton* button : about.findChildren<QPushButton*>()) {
        if (button->text() == "Горячии клавиши")
            hotKeys = button;
        if (button->text() == "ОК")
            ok = button;
    }
    ASSERT_TRUE(hotKeys && ok);
    hotKeys->click();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile("/opt/vornel/HotKeys.txt"));

    auto* link = about.findChild<QLabel*>("LinkLabel");
    ASSERT_NE(link, nullptr);
    emit link->linkActivated(link->text());
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_TRUE(link->text().contains(opened.urls[1].toString()));

    about.show();
    ok->click();
    EXPECT_FALSE(about.isVisible());
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(AboutAudit, HotKeysTextDescribesEveryKeyAndShipsBesideTheProgram) {
    QFile source(qEnvironmentVariable("VORNEL_SOURCE_DIR") + "/data/HotKeys.txt");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(source.readAll());
    for (const char* key : {"Enter", "Пробел", "Влево", "Вправо", "Ctrl+Влево", "Ctrl+Вправо", "Ctrl+Вверх",
                            "Ctrl+Вниз", "Delete"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("VORNEL_BIN_DIR") + "/HotKeys.txt"));
}

} // namespace

#include "windows_audit_test.moc"
