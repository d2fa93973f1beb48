// Two screens, of ratio 1 and 2: a skinned window moved between them chooses its art again.
#include "settings/options_model.h"
#include "ui/main/main_window.h"
#include "window_art_support.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

TEST(ScreenMove, MainWindowTakesTheArtOfEachScreen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    // Screens are told apart by ratio, not by their place in the list.
    QScreen* plain = screens[0]->devicePixelRatio() == 1 ? screens[0] : screens[1];
    QScreen* dense = plain == screens[0] ? screens[1] : screens[0];
    ASSERT_EQ(dense->devicePixelRatio(), 2);

    TSkin skin;
    ASSERT_TRUE(LoadBuiltSkin(QStringLiteral("Default.vnsk"), skin));
    OptionsModel options;
    TMain_Window window(options);
    // winId creates the native window so windowHandle is not null and a screen can be set before
    // the skin loads.
    window.winId();
    window.windowHandle()->setScreen(plain);
    ASSERT_TRUE(window.CallBackSkinLoad(skin));
    window.show();
    EXPECT_EQ(window.grab().toImage().size(), QSize(320, 118));

    // Device-pixel rectangle of the button glyphs: the double-size test's (14,90,204,24) at twice
    // the size.
    const QRect glyphs(28, 180, 408, 48);
    window.windowHandle()->setScreen(dense);
    // Lets the window react to the screen change before the grab.
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(640, 236));
    // Logical size and shape stay 320x118; only the grab, in device pixels, doubles to 640x236.
    EXPECT_EQ(window.size(), QSize(320, 118));
    EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 320, 118));
    const QImage doubled = SkinPicture(skin, spMainBack, TSkinScale{1, 1})
                               .scaled(QSize(640, 236), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_GT(MixedBlockShare(shot, glyphs), 0.03);
    // The 1x art enlarged pixel by pixel has no mixed blocks, so a share above 0.03 in the grab
    // shows the 2x art was used.
    EXPECT_EQ(MixedBlockShare(doubled, glyphs), 0.0);

    window.windowHandle()->setScreen(plain);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.grab().toImage().size(), QSize(320, 118));
}

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // Two 1024x768 screens side by side, of ratio 1 and 2, for the offscreen platform to read
    // through its configfile option.
    file.write(R"({"screens": [
        {"name": "plain", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1},
        {"name": "dense", "x": 1024, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 2}]})");
    file.close();
    // Set before QApplication is built, since the platform is chosen then; this is why the test
    // has its own main.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
