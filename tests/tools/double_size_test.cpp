#include "settings/options_model.h"
#include "skin/img_button.h"
#include "skin/img_run_string.h"
#include "ui/main/main_window.h"
#include "window_art_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

void SpinFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The main window as the user sees it, title and times in place.
QImage Shot(const TSkin& skin, bool doubleSize) {
    OptionsModel options;
    PlayerOptions o = options.Values();
    o.DoubleSize = doubleSize;
    options.Load(o);
    TMain_Window window(options);
    EXPECT_TRUE(window.CallBackSkinLoad(skin));
    window.ShowRunString(QStringLiteral("Кино — Звезда по имени Солнце"));
    window.ShowTimeLabels(QStringLiteral("1:23"), QStringLiteral("[1:23/ 4:05]"));
    window.ShowBitRate(QStringLiteral("320 Kbps"));
    window.show();
    SpinFor(150);
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect Twice(const QRect& r) {
    return QRect(r.topLeft() * 2, r.size() * 2);
}

} // namespace

// The double size draws from the 2x art with fonts at twice the size: exactly twice the window,
// with glyph and text edges finer than the 1x window enlarged pixel by pixel.
TEST(DoubleSize, MainWindowIsTwiceTheSizeAndSharperThanPixelDoubling) {
    for (const char* name : {"Default.vnsk", "Midnight.vnsk"}) {
        TSkin skin;
        ASSERT_TRUE(LoadBuiltSkin(QString::fromLatin1(name), skin)) << name;
        const QImage one = Shot(skin, false);
        const QImage two = Shot(skin, true);
        ASSERT_EQ(two.size(), one.size() * 2) << name;
        const QImage doubled = one.scaled(one.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);

        // The transport and window buttons' glyphs, and the title with the time and bit rate.
        const QRect glyphs(14, 90, 204, 24);
        const QRect text(18, 30, 284, 36);
        for (const QRect& area : {glyphs, text}) {
            const QRect area2 = Twice(area);
            EXPECT_GT(EdgeColours(two, area2), EdgeColours(doubled, area2)) << name;
            EXPECT_EQ(MixedBlockShare(doubled, area2), 0.0) << name;
            EXPECT_GT(MixedBlockShare(two, area2), 0.03) << name;
        }
    }
}

// Hit areas follow the double size: a click at the doubled place of the repeat button reaches it.
TEST(DoubleSize, ControlsSitAtTheirDoubledPlacesAndTheShapeIsDoubled) {
    TSkin skin;
    ASSERT_TRUE(LoadBuiltSkin(QStringLiteral("Default.vnsk"), skin));
    OptionsModel options;
    PlayerOptions o = options.Values();
    options.Load(o);
    TMain_Window window(options);
    ASSERT_TRUE(window.CallBackSkinLoad(skin));
    window.show();
    auto* repeat = window.findChild<TImgButton*>(QStringLiteral("ImgButton5"));
    ASSERT_NE(repeat, nullptr);
    const QRect normal = repeat->geometry();
    const QRegion normalShape = window.mask();

    o.DoubleSize = true;
    options.Change(o);
    EXPECT_EQ(window.size(), QSize(320, 118) * 2);
    EXPECT_EQ(repeat->geometry(), Twice(normal));
    EXPECT_EQ(window.childAt(Twice(normal).center()), repeat);
    EXPECT_EQ(window.mask().boundingRect(), Twice(normalShape.boundingRect()));
    // The running title is as high as its doubled font needs.
    auto* title = window.findChild<TImgRunString*>();
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->height(), QFontMetrics(title->font()).height());

    o.DoubleSize = false;
    options.Change(o);
    EXPECT_EQ(window.size(), QSize(320, 118));
    EXPECT_EQ(repeat->geometry(), normal);
}
