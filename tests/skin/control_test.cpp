/*
 * Checks the skinned controls against images built in code. TImgButton is checked for looks cut
 * from frame strips or whole-window images, plus check-box toggling and signal order. TImgTrackBar
 * is checked for slider and fill geometry and pointer input, and TImgRunString for scrolling,
 * timer and dragging. The tests also cover TimgFormResizer's size rules, ApplyControlPlace's
 * normal and mini bounds, the graphic hint and its installer, and the skin chooser. Colours in the
 * images encode what is shown, so a single pixel tells which frame or look is on screen. The
 * fixture's AppFirst base is built before the 400 by 300 parent window.
 */
#include "skin/control_place.h"
#include "skin/img_button.h"
#include "skin/img_form_resizer.h"
#include "skin/img_graphic_hint.h"
#include "skin/img_run_string.h"
#include "skin/img_track_bar.h"
#include "skin/skin_chooser.h"
#include "skin_test_support.h"

#include <QHelpEvent>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QImage Plain(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A strip of frames coloured 1, 2, 3... so the shown frame can be read from a pixel.
QImage Strip(int frames, QSize frame) {
    // Frame i is filled with red value i + 1, so frame numbers read back from 1 and a black pixel
    // never counts as a frame.
    QImage strip(frame.width() * frames, frame.height(), QImage::Format_RGB32);
    for (int i = 0; i < frames; ++i)
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                strip.setPixel(i * frame.width() + x, y, qRgb(i + 1, 0, 0));
    return strip;
}

int FrameShown(const TImgButton& b) {
    // Reads the frame number from the red channel of the shown image's top-left pixel.
    return qRed(b.ShownImage().pixel(0, 0));
}

// A pointer move delivered straight to the widget, whether or not the platform tracks the pointer.
void MovePointer(QWidget* widget, QPoint pos) {
    // A move with no buttons held, sent straight to the widget, lets hover looks be tested even
    // where the platform does not track the pointer.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// What the window shows now, read from its backing store: a grab() of the widget would paint it
// afresh and hide a missing repaint.
QRgb ShownOnScreen(QWidget* window, QPoint at) {
    // Pending paint events are processed first, so the grab sees every repaint that has been
    // queued.
    QCoreApplication::processEvents();
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    return shot.pixel(at);
}

struct ControlTest : ::testing::Test, AppFirst {
    ControlTest() { window.resize(400, 300); }
    QWidget window;
};

} // namespace

TEST_F(ControlTest, ButtonStripFramesByStripWidth) {
    struct Case {
        int frames;
        bool hover;
        bool pressed;
    };
    // The number of looks comes from the strip width divided by the button width. One frame has no
    // hover or pressed look, two add hover, and three add pressed.
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
        TImgButton button(&window);
        button.setGeometry(10, 10, 20, 15);
        button.SetExternalButton(Strip(c.frames, {20, 15}));
        EXPECT_EQ(button.HasHoverLook(), c.hover) << c.frames;
        EXPECT_EQ(button.HasPressedLook(), c.pressed) << c.frames;
        MovePointer(&button, {5, 5});
        // Looks the strip lacks fall back to frame 1.
        EXPECT_EQ(FrameShown(button), c.hover ? 2 : 1) << c.frames;
        QTest::mousePress(&button, Qt::LeftButton, {}, {5, 5});
        EXPECT_EQ(FrameShown(button), c.pressed ? 3 : 1) << c.frames;
        QTest::mouseRelease(&button, Qt::LeftButton, {}, {5, 5});
        EXPECT_EQ(FrameShown(button), c.hover ? 2 : 1) << c.frames;
    }
}

TEST_F(ControlTest, ButtonLooksAreCutFromWindowImagesAtItsPlace) {
    QImage main = Plain({100, 50}, Qt::white);
    main.setPixel(30, 20, qRgb(9, 9, 9));
    TImgButton button(&window);
    button.setGeometry(30, 20, 10, 10);
    button.SetMain(main);
    button.SetOver(Plain({100, 50}, Qt::blue));
    // SetMain takes a window-sized image. The button shows the 10 by 10 region at its own place,
    // so image pixel (30, 20) is the button's (0, 0).
    EXPECT_EQ(button.ShownImage().pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(button.ShownImage().size(), QSize(10, 10));
}

TEST_F(ControlTest, ToggleFlipsAfterClickAndReleaseHandlers) {
    TImgButton button(&window);
    button.setGeometry(0, 0, 20, 20);
    button.UseAsCheckBox = true;
    button.SetMain(Plain({400, 300}, Qt::white));
    button.SetOver(Plain({400, 300}, Qt::blue));
    QStringList order;
    QObject::connect(&button, &TImgButton::pressed,
                     [&] { order << QStringLiteral("press:%1").arg(button.Checked()); });
    QObject::connect(&button, &TImgButton::clicked,
                     [&] { order << QStringLiteral("click:%1").arg(button.Checked()); });
    QObject::connect(&button, &TImgButton::released,
                     [&] { order << QStringLiteral("release:%1").arg(button.Checked()); });
    QTest::mouseClick(&button, Qt::LeftButton, {}, {5, 5});
    // Checked still reads 0 in all three handlers; it flips only after release.
    EXPECT_EQ(order, (QStringList{"press:0", "click:0", "release:0"}));
    EXPECT_TRUE(button.Checked());
    // Checked without a pressed look: the check box shows its hover look, also after leaving.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    // With no pressed image, the pressed look shows the Over image, so the pixel is blue.
    EXPECT_EQ(button.ShownLook(), TImgButton::lkPressed);
    EXPECT_EQ(QColor(button.ShownImage().pixel(0, 0)), QColor(Qt::blue));

    order.clear();
    button.Click(true); // fake: no click event, but it still toggles
    EXPECT_EQ(order, (QStringList{"press:1", "release:1"}));
    EXPECT_FALSE(button.Checked());
    button.Click();
    // mid(2) skips the two entries left by the click above. A plain Click emits clicked first,
    // then press and release, and still toggles.
    EXPECT_EQ(order.mid(2), (QStringList{"click:0", "press:0", "release:0"}));
    EXPECT_TRUE(button.Checked());
    button.SetChecked(false);
    // Unchecking returns the check box to its normal look.
    EXPECT_EQ(button.ShownLook(), TImgButton::lkNormal);
}

TEST_F(ControlTest, LookChangedByCodeReachesTheScreenAtOnce) {
    TImgButton play(&window);
    play.setGeometry(10, 10, 20, 15);
    QImage playStrip = Strip(3, {20, 15});
    QImage pauseStrip = playStrip;
    pauseStrip.fill(qRgb(200, 0, 0));
    play.SetExternalButton(playStrip);

    TImgButton toggle(&window);
    toggle.setGeometry(50, 10, 20, 20);
    toggle.UseAsCheckBox = true;
    toggle.SetMain(Plain({400, 300}, Qt::white));
    toggle.SetOver(Plain({400, 300}, Qt::blue));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Point (15, 15) lies inside the button, which spans 10 to 30 by 10 to 25. Red value 1 is
    // frame 1 of the strip.
    ASSERT_EQ(ShownOnScreen(&window, {15, 15}), qRgb(1, 0, 0));

    // A key or a started track swaps the play face while the pointer is elsewhere.
    play.SetExternalButton(pauseStrip);
    // pauseStrip is red 200 everywhere, so any frame of it shows 200.
    EXPECT_EQ(ShownOnScreen(&window, {15, 15}), qRgb(200, 0, 0));
    play.SetExternalButton(playStrip);
    EXPECT_EQ(ShownOnScreen(&window, {15, 15}), qRgb(1, 0, 0));

    // The tray or a companion's close box toggles through a program-made click.
    toggle.Click(true);
    EXPECT_TRUE(toggle.Checked());
    // Point (55, 15) lies inside the toggle; blue is its Over image, shown while checked.
    EXPECT_EQ(ShownOnScreen(&window, {55, 15}), qRgb(0, 0, 255));
    toggle.Click(true);
    EXPECT_FALSE(toggle.Checked());
    EXPECT_EQ(ShownOnScreen(&window, {55, 15}), qRgb(255, 255, 255));
    toggle.SetChecked(true);
    EXPECT_EQ(ShownOnScreen(&window, {55, 15}), qRgb(0, 0, 255));
    toggle.SetChecked(false);
    EXPECT_EQ(ShownOnScreen(&window, {55, 15}), qRgb(255, 255, 255));

    // With the pointer really on it, a program-made click leaves the hover look as a real one does.
    MovePointer(&toggle, {5, 5});
    toggle.Click(true);
    toggle.Click(true);
    // Two clicks leave the toggle unchecked, and since the pointer is on it, the hover look
    // remains.
    EXPECT_EQ(toggle.ShownLook(), TImgButton::lkHover);
}

TEST_F(ControlTest, VerticalBarWithMax30AtPosition0HasSliderAtTopAndFullFill) {
    TImgTrackBar bar(&window);
    bar.setGeometry(10, 10, 22, 88);
    bar.SetOrientation(trVertical);
    bar.SetMax(30);
    bar.SetPosition(0);
    bar.SetProg2Pos(true);
    bar.SetBackProgress(true);
    bar.SetMain(Plain({400, 300}, Qt::white));
    bar.SetOver(Plain({400, 300}, Qt::red));
    bar.SetSliderNR(Plain({14, 8}, Qt::black));
    // x is (22 − 14) / 2 = 7, which centres the slider across the bar; y 0 is the top at position
    // 0.
    EXPECT_EQ(bar.SliderPos(), QPoint(7, 0));
    // With SetProg2Pos and SetBackProgress on, position 0 fills the whole 88 pixels, drawn from
    // the red Over image.
    EXPECT_EQ(TrackShownFillLength(bar.State(), bar.size()), 88);
    const QImage shown = bar.Render();
    EXPECT_EQ(QColor(shown.pixel(1, 87)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(Qt::red));

    bar.SetPosition(30); // bottom, no fill
    // At the maximum, the slider's top is 88 − 8 = 80 and nothing is filled.
    EXPECT_EQ(bar.SliderPos(), QPoint(7, 88 - 8));
    EXPECT_EQ(TrackShownFillLength(bar.State(), bar.size()), 0);
    EXPECT_EQ(QColor(bar.Render().pixel(1, 87)), QColor(Qt::white));
    bar.SetPosition(15); // middle: q = 50, c = trunc(80 / 100 * 50 + 8) = 48
    EXPECT_EQ(bar.SliderPos(), QPoint(7, 40));
    // Half the range leaves half of 88 filled.
    EXPECT_EQ(TrackShownFillLength(bar.State(), bar.size()), 44);
}

TEST_F(ControlTest, HorizontalBarSliderAndFill) {
    const QSize size(296, 16), slider(10, 10);
    TTrackBarState s;
    struct Case {
        int position;
        int x;
    };
    // x = c + 1: c = 0 for q <= 1, trunc(286 / 100 * q) else, width − slider − 1 beyond 100.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{50, 144}, Case{100, 287}, Case{150, 286}}) {
        s.Position = c.position;
        EXPECT_EQ(TrackSliderPos(s, size, slider), QPoint(c.x, 5)) << c.position;
    }
    s.BackProgress = true;
    s.Progress = 25;
    // With BackProgress, a Progress of 25 fills 74 pixels, a quarter of the 296-pixel width.
    EXPECT_EQ(TrackShownFillLength(s, size), 74);
    s.Progress = 0;
    EXPECT_EQ(TrackShownFillLength(s, size), 0);
    s.BackProgress = false; // no progress drawn: the whole fill
    EXPECT_EQ(TrackShownFillLength(s, size), 296);
    s.Max = 0; // a Max of 0 counts as 1 for the slider: position 1 is the far end
    s.Position = 1;
    // A Max of 1 at position 1 gives the same x as position 100 above.
    EXPECT_EQ(TrackSliderPos(s, size, slider).x(), 287);
}

TEST_F(ControlTest, BarTakesThePointerValueBeforeItsOwnerHears) {
    TImgTrackBar bar(&window);
    bar.setGeometry(0, 0, 200, 16);
    bar.SetMax(100);
    QList<int> seen;
    // The handlers read the position and DOWN flag, proving both are set before the signal fires.
    QObject::connect(&bar, &TImgTrackBar::mousePressed, [&] { seen << bar.Position() << bar.DOWN(); });
    QObject::connect(&bar, &TImgTrackBar::mouseReleased, [&] { seen << bar.Position() << bar.DOWN(); });
    QTest::mousePress(&bar, Qt::LeftButton, {}, {50, 8});
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {300, 8}); // beyond the end: clamped
    // Press at x 50 of 200 with Max 100 gives 25 with DOWN 1. Release at 300 is clamped to 100,
    // and DOWN is already 0 when mouseReleased fires.
    EXPECT_EQ(seen, (QList<int>{25, 1, 100, 0}));

    TImgTrackBar vertical(&window);
    vertical.setGeometry(0, 0, 22, 90);
    vertical.SetOrientation(trVertical);
    vertical.SetMax(30);
    QTest::mouseClick(&vertical, Qt::LeftButton, {}, {10, 45});
    // y 45 of a 90-high bar with Max 30 gives position 15.
    EXPECT_EQ(vertical.Position(), 15);
}

TEST_F(ControlTest, RunStringStandsStillWhenTheTextFitsAndScrollsOtherwise) {
    TImgRunString run(&window);
    run.setGeometry(0, 0, 200, 18);
    run.SetText(QStringLiteral("Short"));
    EXPECT_EQ(run.LabelPos(), QPoint(200, -1));
    run.Tick();
    // Text that fits starts at the right edge, then after one tick settles at (5, 0).
    EXPECT_EQ(run.LabelPos(), QPoint(5, 0));

    const QString title = QStringLiteral("A title far too long to fit in two hundred pixels of running text");
    run.SetText(title);
    run.Step = 3;
    EXPECT_EQ(run.LabelPos(), QPoint(200, -1));
    run.Tick();
    // Each tick moves long text left by Step, from 200 to 197.
    EXPECT_EQ(run.LabelPos(), QPoint(197, -1));
    const int textWidth = run.TextSize().width();
    // The tick count below only holds for text that overflows the 200-pixel field.
    ASSERT_GT(textWidth, 195);
    int ticks = 0;
    while (run.LabelPos().x() != 200 && ticks < 10000) {
        run.Tick();
        ++ticks;
    }
    // It wraps once the text has passed its own width beyond the left edge.
    EXPECT_EQ(ticks, (197 + textWidth) / 3 + 1);
    run.SetText(title); // the same text does not restart
    run.Tick();
    EXPECT_EQ(run.LabelPos(), QPoint(197, -1));
}

TEST_F(ControlTest, RunStringTimerRunsOnlyWhileTheTextScrollsWhereItCanBeSeen) {
    TImgRunString run(&window);
    run.setGeometry(0, 0, 200, 18);
    run.SetRun(true);
    run.SetText(QStringLiteral("A title far too long to fit in two hundred pixels of running text"));
    // The timer needs SetRun, a visible window, and text that still has to move.
    EXPECT_FALSE(run.Running()); // its window is not shown
    window.show();
    run.show();
    EXPECT_TRUE(run.Running());
    window.hide();
    EXPECT_FALSE(run.Running());
    window.show();
    EXPECT_TRUE(run.Running());

    run.SetText(QStringLiteral("Short"));
    EXPECT_TRUE(run.Running()); // one step to its place
    run.Tick();
    EXPECT_EQ(run.LabelPos(), QPoint(5, 0));
    EXPECT_FALSE(run.Running());
    // At 20 pixels wide the short text no longer fits, so the timer starts again.
    run.resize(20, 18); // now it no longer fits
    EXPECT_TRUE(run.Running());
    run.SetRun(false);
    // SetRun(false) stops the timer even while the text overflows.
    EXPECT_FALSE(run.Running());
}

namespace {
// The columns of a grabbed run string that hold pixels of the given colour (within a tolerance).
QList<int> ColumnsOf(const QImage& image, QColor colour) {
    // Collects, in ascending order, each column holding at least one pixel within 60 per channel
    // of the colour. The tolerance lets anti-aliased text edges count.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 60 && qAbs(c.green() - colour.green()) < 60 &&
                qAbs(c.blue() - colour.blue()) < 60) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}
} // namespace

TEST_F(ControlTest, RunStringFollowsTextFontAndColourChangesWhileScrolling) {
    window.show();
    TImgRunString run(&window);
    run.setGeometry(0, 0, 200, 20);
    QImage white(400, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    run.SetMain(white);
    run.SetTextColor(Qt::black);
    run.show(); // its pending resize would restart the text during the first grab
    const QString title = QStringLiteral("A title far too long to fit in two hundred pixels of running text");
    run.SetText(title);
    // The text is ticked left until its label stands at x 60 or less.
    while (run.LabelPos().x() > 60)
        run.Tick();
    QList<int> dark = ColumnsOf(run.grab().toImage(), Qt::black);
    ASSERT_FALSE(dark.isEmpty());
    EXPECT_NEAR(dark.first(), run.LabelPos().x(), 3); // the text starts where its label is
    EXPECT_EQ(dark.last(), 199);                      // and runs past the right edge

    run.SetTextColor(Qt::red);
    // No black pixel remains after the colour change, so the repaint uses the new colour at once.
    EXPECT_TRUE(ColumnsOf(run.grab().toImage(), Qt::black).isEmpty());
    EXPECT_FALSE(ColumnsOf(run.grab().toImage(), Qt::red).isEmpty());

    QFont bigger = run.font();
    bigger.setPixelSize(30);
    run.setFont(bigger);
    // TextSize is measured again with the new font, for the same text.
    EXPECT_EQ(run.TextSize().width(), QFontMetrics(bigger).horizontalAdvance(title));
    run.SetText(QStringLiteral("Short"));
    EXPECT_EQ(run.TextSize().width(), QFontMetrics(bigger).horizontalAdvance(QStringLiteral("Short")));
    run.Tick();
    EXPECT_EQ(run.LabelPos(), QPoint(5, 0));
    dark = ColumnsOf(run.grab().toImage(), Qt::red);
    ASSERT_FALSE(dark.isEmpty());
    EXPECT_NEAR(dark.first(), 5, 3);
    // The red text begins near x 5 and ends within its own width.
    EXPECT_LT(dark.last(), 5 + QFontMetrics(bigger).horizontalAdvance(QStringLiteral("Short")) + 3);
}

TEST_F(ControlTest, RunStringGrowsToItsTextAndDragResumesAfterHalfASecond) {
    window.show();
    TImgRunString run(&window);
    run.setGeometry(0, 0, 200, 4);
    run.show();
    // The 4-pixel height grows to at least the font's line height once shown.
    EXPECT_GE(run.height(), QFontMetrics(run.font()).height());
    run.SetText(QStringLiteral("A title far too long to fit in two hundred pixels of running text"));
    run.MoveByMouse = true;
    while (run.LabelPos().x() > 20)
        run.Tick();
    // A 5 ms interval means any scrolling would show within the 60 ms wait below.
    run.SetInterval(5);
    run.SetRun(true);
    const QPoint inLabel = run.LabelPos() + QPoint(10, 5);
    QTest::mousePress(&run, Qt::LeftButton, {}, inLabel);
    EXPECT_TRUE(run.DOWN());
    const QPoint held = run.LabelPos();
    QTest::qWait(60);
    EXPECT_EQ(run.LabelPos(), held); // stopped while held
    QMouseEvent drag(QEvent::MouseMove, inLabel + QPoint(500, 0), run.mapToGlobal(inLabel + QPoint(500, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&run, &drag);
    // A drag of 500 pixels to the right is clamped at the field's width.
    EXPECT_EQ(run.LabelPos().x(), 200); // never beyond x = width
    QTest::mouseRelease(&run, Qt::LeftButton, {}, inLabel + QPoint(500, 0));
    QTest::qWait(300);
    EXPECT_EQ(run.LabelPos().x(), 200);
    QTest::qWait(500);
    // After the release the text stays put for 300 ms, but has moved again by 800 ms.
    EXPECT_LT(run.LabelPos().x(), 200);
}

TEST_F(ControlTest, ResizerKeepsTheMinimumAndTheScreen) {
    const QRect frame(100, 100, 200, 300);
    const QSize minimum(150, 150), screen(1024, 768);
    // A new size must be larger than the minimum, not equal to it: 200 − 50 = 150 is refused,
    // while 151 is accepted.
    EXPECT_EQ(ResizeFrame(frame, {-50, 0}, minimum, screen).width(), 200); // would be 150: unchanged
    EXPECT_EQ(ResizeFrame(frame, {-49, 0}, minimum, screen).width(), 151);
    EXPECT_EQ(ResizeFrame(frame, {0, -150}, minimum, screen).height(), 300);
    // A width of 1000 from x 100 would reach past the 1024 screen, so it is refused; the height
    // change in the same call still applies.
    EXPECT_EQ(ResizeFrame(frame, {800, 10}, minimum, screen), QRect(100, 100, 200, 310));
    EXPECT_EQ(ResizeFrame(frame, {30, 20}, minimum, screen), QRect(100, 100, 230, 320));
}

TEST_F(ControlTest, ResizerGivesTheWindowTheOutlineOnRelease) {
    QWidget form;
    form.setGeometry(50, 50, 300, 300);
    TimgFormResizer grip(&form);
    grip.setGeometry(270, 270, 30, 30);
    form.show();
    QSignalSpy ended(&grip, &TimgFormResizer::OnResizeEnd);
    QTest::mousePress(&grip, Qt::LeftButton, {}, {5, 5});
    // The press starts a resize; the move below only moves an outline.
    EXPECT_TRUE(grip.Resizing());
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), grip.mapToGlobal(QPointF(45, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grip, &move);
    QTest::mouseRelease(&grip, Qt::LeftButton, {}, {45, 25});
    EXPECT_EQ(ended.count(), 1);
    // On release the form takes the moved outline: 300 + 40 by 300 + 20.
    EXPECT_EQ(form.geometry().size(), QSize(340, 320));
}

TEST_F(ControlTest, MiniPlacesOfMinusOneKeepTheNormalBounds) {
    QWidget label(&window);
    TControlPlace place;
    place.NormVisible = true;
    place.NormLeft = 18, place.NormTop = 50, place.NormWidth = 170, place.NormHeight = 16;
    place.MiniVisible = true; // -1, -1, -1, -1
    ApplyControlPlace(&label, place, TFrmMode::fmNormal);
    ApplyControlPlace(&label, place, TFrmMode::fmMini);
    // A mini value of −1 keeps the normal value, so switching modes leaves the bounds as they
    // were.
    EXPECT_EQ(label.geometry(), QRect(18, 50, 170, 16));
    EXPECT_FALSE(label.isHidden());
    place.MiniLeft = 184, place.MiniHeight = 18;
    ApplyControlPlace(&label, place, TFrmMode::fmMini);
    // Only the mini values that are set replace the normal ones: left 184 and height 18.
    EXPECT_EQ(label.geometry(), QRect(184, 50, 170, 18));
    place.MiniVisible = false;
    place.MiniLeft = 5;
    ApplyControlPlace(&label, place, TFrmMode::fmMini);
    EXPECT_TRUE(label.isHidden());
    // While the control is hidden its place is left alone, so MiniLeft 5 is not applied.
    EXPECT_EQ(label.x(), 184); // a hidden control keeps its place
}

TEST_F(ControlTest, HintKeepsToTheDesktopAndTakesTheBackgroundShape) {
    TImgGraphicHintWindow hint;
    QImage background = Plain({40, 22}, Qt::darkGray);
    background.setPixel(0, 0, qRgb(255, 0, 255));
    hint.SetBackground(background);
    const QRect desktop(0, 0, 800, 600);
    const QRect small = hint.HintRect(QStringLiteral("a"), {10, 10}, desktop);
    // Short text takes the background's size.
    EXPECT_EQ(small.size(), QSize(40, 22));
    const QString text = QStringLiteral("Повторять один [вкл] — a rather long tooltip text");
    const QRect wide = hint.HintRect(text, {790, 590}, desktop);
    // Long text widens the hint to the text width plus 8 plus 2.
    EXPECT_EQ(wide.width(), QFontMetrics(hint.font()).size(0, text).width() + 8 + 2);
    EXPECT_EQ(wide.right(), 799);
    // Near the corner the hint is moved back so that its last pixel is the desktop's last pixel,
    // (799, 599).
    EXPECT_EQ(wide.bottom(), 599);
    hint.ActivateHint(QStringLiteral("Громкость"), {100, 100});
    EXPECT_FALSE(hint.mask().contains(QPoint(0, 0)));
    // The pixel coloured (255, 0, 255) in the background is cut from the mask, while its neighbour
    // stays.
    EXPECT_TRUE(hint.mask().contains(QPoint(1, 0)));
    EXPECT_EQ(hint.Composed().height(), 22);
}

TEST_F(ControlTest, ChooserListsBaseNamesAndAppliesOnlyASelection) {
    QTemporaryDir dir;
    for (const char* name : {"Default.vnsk", "Midnight.vnsk"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TSkinList chooser;
    chooser.SetSkinsFolder(dir.path());
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Выбор скина"));
    chooser.show();
    QStringList names;
    for (int i = 0; i < chooser.List()->count(); ++i)
        names << chooser.List()->item(i)->text();
    // The names are sorted because the folder's listing order is not relied on; each is the file
    // name without ".vnsk".
    names.sort();
    EXPECT_EQ(names, (QStringList{"Default", "Midnight"}));
    QSignalSpy chosen(&chooser, &TSkinList::skinChosen);
    chooser.ApplySelected();
    // Applying with no row selected emits nothing.
    EXPECT_EQ(chosen.count(), 0);
    chooser.List()->setCurrentRow(1);
    chooser.AcceptSelected();
    ASSERT_EQ(chosen.count(), 1);
    // The second signal argument is the full path, taken from the same row of SkinPaths.
    EXPECT_EQ(chosen[0][1].toString(), chooser.SkinPaths()[1]);
    EXPECT_FALSE(chooser.isVisible());
}

TEST_F(ControlTest, InstalledHintShowsTooltipsInTheSkinnedWindow) {
    TImgGraphicHintWindow hint;
    THintInstaller installer(&hint);
    QWidget target(&window);
    target.setGeometry(0, 0, 50, 50);
    target.setToolTip(QStringLiteral("Громкость"));
    target.installEventFilter(&installer);
    QHelpEvent help(QEvent::ToolTip, {5, 5}, target.mapToGlobal(QPoint(5, 5)));
    // Without a background the standard tooltip keeps the event.
    QApplication::sendEvent(&target, &help);
    // Without a background the installer lets the event through to the standard tooltip, so the
    // skinned hint stays hidden.
    EXPECT_FALSE(hint.isVisible());
    QImage background = Plain({40, 22}, Qt::darkGray);
    background.setPixel(0, 0, qRgb(255, 0, 255));
    hint.SetBackground(background);
    QApplication::sendEvent(&target, &help);
    EXPECT_TRUE(hint.isVisible());
    // The hint takes its text from the target's toolTip.
    EXPECT_EQ(hint.HintText(), QStringLiteral("Громкость"));
    QTest::mousePress(&target, Qt::LeftButton, {}, {5, 5});
    // A mouse press on the target hides the hint.
    EXPECT_FALSE(hint.isVisible());
}
