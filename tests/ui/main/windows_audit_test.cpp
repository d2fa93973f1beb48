// The main window and the about box as a user meets them: captions and hints, what each control does,
// dragging and the two forms.
#include "playback/playback_controller.h"
#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/img_track_bar.h"
#include "skin/skin.h"
#include "support/playback_fakes.h"
#include "support/window_events.h"
#include "ui/main/about_dlg.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// ---- Main window ------------------------------------------------------------------------------

// A skin with a 200 × 60 normal and a 100 × 30 mini background; the time label sits at 40 in the mini form.
TSkin MakeSkin() {
    TSkin skin;
    // Each picture is one flat colour, so a single pixel tells which skin part was drawn.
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
    // In the normal form the controls sit in a row of 4 × 4 boxes from x = 100 at y = 40, so
    // control 3 is at 112. Only scLabel3 shows in the mini form.
    for (int i = 0; i < SkinControlCount; ++i) {
        TControlPlace& p = skin.Header.Places[i];
        p.NormVisible = true;
        p.NormLeft = 100 + i * 4;
        p.NormTop = 40;
        p.NormWidth = 4;
        p.NormHeight = 4;
        p.MiniVisible = i == scLabel3;
    }
    // Only scLabel3 gets a mini left; its other mini fields keep their defaults.
    skin.Header.Places[scLabel3].MiniLeft = 40;
    return skin;
}

// Members are built in declaration order, so the options exist before the window, and the engine,
// opener and window before the controller that refers to them. Reordering the fields would hand
// out references to objects not yet built.
struct MainWindowRig {
    FakeEngine engine;
    FakeOpener opener;
    OptionsModel options;
    TMain_Window window{options};
    PlaybackController controller{engine, opener, window};
    QWidget playlist, equalizer;
    TSkin skin = MakeSkin();
    MainWindowRig() {
        // Default options are loaded first; the controller and the companion windows are then
        // attached.
        options.Load(PlayerOptions{});
        window.SetController(&controller);
        window.SetCompanions(&playlist, &equalizer);
    }
    // Buttons are looked up by the object names ImgButton1 to ImgButton10; findChild gives nullptr
    // when no such child exists.
    TImgButton* Button(int n) { return window.findChild<TImgButton*>(QStringLiteral("ImgButton%1").arg(n)); }
};

TEST(MainWindowAudit, EveryControlCarriesItsHint) {
    MainWindowRig rig;
    // The two track bars, the two time labels and all ten buttons must each carry a non-empty
    // tooltip.
    QStringList controls{"ImgTrackBar1", "ImgTrackBar2", "Label1", "Label3"};
    for (int i = 1; i <= 10; ++i)
        controls << QStringLiteral("ImgButton%1").arg(i);
    for (const QString& name : controls) {
        const QWidget* control = rig.window.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_FALSE(control->toolTip().isEmpty()) << name.toStdString();
    }
    // With nothing opened, the caption, the run string, both time forms and the bitrate label show
    // their idle values.
    EXPECT_EQ(rig.window.windowTitle(), "Vornel beta");
    EXPECT_EQ(rig.window.RunStringText(), "Vornel beta");
    EXPECT_EQ(rig.window.ShortTimeText(), "[00:00]");
    EXPECT_EQ(rig.window.LongTimeText(), "[00:00 / 00:00]");
    EXPECT_EQ(rig.window.findChild<QLabel*>("Label5")->text(), "n/a kbps");
}

TEST(MainWindowAudit, TogglesNameWhatTheirNextPressDoes) {
    MainWindowRig rig;
    struct Toggle {
        int button;
        QString afterFirst, afterSecond;
    };
    // Each entry holds a button number and that button's tooltip after the first click and after
    // the second.
    const std::vector<Toggle> toggles = {
        {5, "Повторять один [выкл]", "Повторять один [вкл]"}, {7, "Поверх всех [выкл]", "Поверх  всех [вкл]"},
        {9, "Закрепить [выкл]", "Закрепить [вкл]"},           {2, "Скрыть список", "Показать список"},
        {8, "Скрыть эквалайзер", "Показать эквалайзер"},
    };
    for (const Toggle& t : toggles) {
        TImgButton* button = rig.Button(t.button);
        // Checked flips with each click, so two clicks return every button to unchecked and the
        // loop leaves no toggle on.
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
    // Button 7 sets and clears the stays-on-top flag, 9 pins the auto-minimizer, 5 turns on
    // repeat-one in the controller, and 8 shows and hides the equalizer companion.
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
    // A click on either label flips the countdown in the controller, and both labels' tooltips
    // follow it.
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
    // Applying the skin sizes the window to the 200 × 60 normal background.
    ASSERT_TRUE(rig.window.CallBackSkinLoad(rig.skin));
    const QRect area = WorkArea();
    // QRect::right is the last pixel inside the area, so adding 1 gives the first x past it.
    const int workWidth = area.right() + 1;
    EXPECT_EQ(rig.window.size(), QSize(200, 60));
    // With the default options, the normal form's transparency is 75 percent and the mini form's
    // 65, each converted by OpacityFromPercent to a value out of 255.
    EXPECT_NEAR(rig.window.windowOpacity(), OpacityFromPercent(75) / 255.0, 0.005);

    MainSettings near;
    // The right edge sits 10 pixels inside the work area, nearer its right side, so narrowing to
    // 100 keeps that right edge at workWidth - 10.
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
    // Going back to the normal form restores the saved left rather than one derived from the mini
    // place.
    rig.window.SetMinMax(TFrmMode::fmNormal);
    EXPECT_EQ(rig.window.x(), near.pos_x);
    EXPECT_EQ(rig.window.size(), QSize(200, 60));

    MainSettings left = near;
    // At 30 the window lies by the left edge, so the mini form keeps its left where it was.
    left.pos_x = 30;
    rig.window.ApplyWindowSettings(left);
    rig.window.SetMinMax(TFrmMode::fmMini);
    EXPECT_EQ(rig.window.x(), 30);
}

// The start shows the window with its first look and adds the hover looks before it paints; a paint or
// the pointer coming sooner takes them at once, so nothing shows without them.
TEST(MainWindowAudit, HoverLooksComeAfterTheFirstLookButNeverShowMissing) {
    // over is the dark-blue hover picture's colour...
    const QRgb over = QColor(Qt::blue).rgb();
    const QRgb back = QColor(Qt::darkBlue).rgb();
    enum class Then { StartDressesIt, WindowPaints, PointerEnters };
    // Each pass builds a fresh rig, so the three ways of getting the hover looks share no state.
    for (Then then : {Then::StartDressesIt, Then::WindowPaints, Then::PointerEnters}) {
        MainWindowRig rig;
        // A wide volume bar: its fill, drawn from the hover picture, shows at the first paint.
        TControlPlace& volume = rig.skin.Header.Places[scImgTrackBar2];
        // The bar spans (10, 10) to (90, 18), so pixel (12, 12) lies on it and (2, 2) lies outside
        // it.
        volume.NormLeft = 10, volume.NormTop = 10, volume.NormWidth = 80, volume.NormHeight = 8;
        ASSERT_TRUE(rig.window.ApplySkinPictures(rig.skin));
        // A volume of 100 fills the bar, so pixel (12, 12) is covered by the fill.
        rig.window.ShowVolume(100);
        // ApplySkinPictures alone leaves button 3 without its hover look; each branch must supply
        // it.
        EXPECT_FALSE(rig.Button(3)->HasHoverLook());
        QImage shown;
        switch (then) {
        case Then::StartDressesIt:
            // The usual start applies the hover pictures before anything paints.
            rig.window.ApplySkinHoverPictures(rig.skin);
            shown = rig.window.grab().toImage();
            break;
        case Then::WindowPaints:
            // grab paints the window, and that paint must pull in the hover looks by itself.
            shown = rig.window.grab().toImage();
            break;
        case Then::PointerEnters: {
            // An enter event must likewise pull in the hover looks before the window is grabbed.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(&rig.window, &enter);
            shown = rig.window.grab().toImage();
            break;
        }
        }
        EXPECT_TRUE(rig.Button(3)->HasHoverLook()) << int(then);
        EXPECT_EQ(shown.pixel(12, 12), over) << "the volume fill " << int(then);
        EXPECT_EQ(shown.pixel(2, 2), back) << int(then);
    }
}

TEST(MainWindowAudit, PointerOverTheMiniTimeLabelBringsTheNormalFormBack) {
    MainWindowRig rig;
    TControlPlace& time = rig.skin.Header.Places[scLabel1];
    // Label1 gets a mini place of 40 × 15 at (50, 5), so it shows in the mini form.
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
    // The 350 ms wait lets the pointer watch notice the cursor outside the window before the form
    // switches.
    QTest::qWait(350);
    rig.window.SetMinMax(TFrmMode::fmMini);
    QLabel* label1 = rig.window.findChild<QLabel*>("Label1");
    ASSERT_TRUE(label1->isVisible());
    // A plain pointer move (no button) over the label, right of the time label's mini left (40).
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), label1->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Inside the window, the point lies at x 55 (the label's left of 50 plus 5), right of 40, so
    // the move alone must bring the normal form and its size back.
    QApplication::sendEvent(label1, &move);
    EXPECT_EQ(rig.window.FrmMode(), TFrmMode::fmNormal);
    EXPECT_EQ(rig.window.size(), QSize(200, 60));
}

TEST(MainWindowAudit, TransparencyOffGivesAnOpaqueWindowInBothForms) {
    MainWindowRig rig;
    ASSERT_TRUE(rig.window.CallBackSkinLoad(rig.skin));
    PlayerOptions o = rig.options.Values();
    // With both transparency switches off, both forms are opaque. Turning the mini switch back on
    // with a value of 1 yields 61 out of 255.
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
    // Dragging far past the bottom right clamps the window so that its bottom right meets the work
    // area's, and OldPos then holds the clamped x.
    DragWindow(rig.window, grip, area.bottomRight() + QPoint(500, 500));
    EXPECT_EQ(rig.window.geometry().bottomRight(), area.bottomRight());
    EXPECT_EQ(rig.window.OldPos(), rig.window.x());

    // The grip offset is added to the target, so the window's top left lands exactly at
    // area.topLeft() + (50, 60).
    DragWindow(rig.window, grip, area.topLeft() + QPoint(50, 60) + grip);
    EXPECT_EQ(rig.window.pos(), area.topLeft() + QPoint(50, 60));

    rig.window.SetMinMax(TFrmMode::fmMini);
    const QPoint mini = rig.window.pos();
    // The mini form stays where it is when dragged.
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
    // The open is marked as succeeded, with its other fields empty, so the controller goes to
    // Play.
    rig.controller.OpenCompleted(OpenResult{true, {}, {}});
    ASSERT_EQ(rig.controller.Status(), TplayerStatus::Play);
    // The engine's stop count before closing, used to prove that closing stopped playback.
    const int stops = rig.engine.stops;

    // With the default options the close mode is 0: playback stops, the title resets, and the
    // window and any companions whose toggles are on are hidden.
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
    // The list's play call is wired to the controller, so Return opens a track through the opener.
    list.play = [&](PTrackData track) { rig.controller.Open2Play(track, 0, false); };
    rig.controller.SetFollowedList(&list);
    QTest::keyClick(&rig.window, Qt::Key_Space); // stopped: nothing
    EXPECT_TRUE(rig.opener.started.empty());
    QTest::keyClick(&rig.window, Qt::Key_Return);
    ASSERT_EQ(rig.opener.started.size(), 1u);
    // Completing the open puts playback in Play, so the next Space pauses it.
    rig.controller.OpenCompleted(OpenResult{true, {}, {}});
    QTest::keyClick(&rig.window, Qt::Key_Space);
    EXPECT_EQ(rig.controller.Status(), TplayerStatus::Pause);
    // Button 1's tooltip names what its next press does, so in Pause it offers to start playback.
    EXPECT_EQ(rig.Button(1)->toolTip(), "Начать воспроизведение");
    QTest::keyClick(&rig.window, Qt::Key_Space);
    EXPECT_EQ(rig.Button(1)->toolTip(), "Приостановить воспроизведение");
    rig.controller.SetVolume(100);
    // The volume stops at 100, so Ctrl+Up changes nothing; Ctrl+Down lowers it by 1, and the
    // volume bar follows.
    QTest::keyClick(&rig.window, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(rig.controller.Volume(), 100);
    QTest::keyClick(&rig.window, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rig.controller.Volume(), 99);
    EXPECT_EQ(rig.window.findChild<TImgTrackBar*>("ImgTrackBar2")->Position(), 99);
}

// ---- About box ----------------------------------------------------------------------------------

} // namespace

// Stands in for the desktop's default handler while a test runs.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Every URL handed over, in the order received.
    QList<QUrl> urls;
public slots:
    // setUrlHandler names this slot by the string "Open", so it must stay a slot under that name
    // and take a QUrl.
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
    // Buttons are found by their caption text, so changing a caption breaks the lookup.
    for (QPushButton* button : about.findChildren<QPushButton*>()) {
        if (button->text() == "Горячии клавиши")
            hotKeys = button;
        if (button->text() == "ОК")
            ok = button;
    }
    ASSERT_TRUE(hotKeys && ok);
    // The hot-keys button opens the path given to the dialog, as a local-file URL.
    hotKeys->click();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile("/opt/vornel/HotKeys.txt"));

    auto* link = about.findChild<QLabel*>("LinkLabel");
    ASSERT_NE(link, nullptr);
    // Emitting linkActivated directly does what a click on the link would; the URL opened must
    // appear in the label's text.
    emit link->linkActivated(link->text());
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_TRUE(link->text().contains(opened.urls[1].toString()));

    about.show();
    ok->click();
    EXPECT_FALSE(about.isVisible());
    // Removing the handlers gives later tests in the same process the desktop's handlers again.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(AboutAudit, HotKeysTextDescribesEveryKeyAndShipsBesideTheProgram) {
    // The source and build directories come from environment variables set for the test run.
    QFile source(qEnvironmentVariable("VORNEL_SOURCE_DIR") + "/data/HotKeys.txt");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(source.readAll());
    // Each of the nine key names must appear in the hot-keys text.
    for (const char* key : {"Enter", "Пробел", "Влево", "Вправо", "Ctrl+Влево", "Ctrl+Вправо", "Ctrl+Вверх",
                            "Ctrl+Вниз", "Delete"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
    // A copy of the hot-keys text must also sit beside the built program.
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("VORNEL_BIN_DIR") + "/HotKeys.txt"));
}

} // namespace

#include "windows_audit_test.moc"
