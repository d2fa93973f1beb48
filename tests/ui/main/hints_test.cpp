/*
 * Checks that the skinned hint window takes over tooltips only while hints are on, shows the
 * widget's own tooltip text, and uses the hint opacity only while transparency is on.
 */
#include "skin/img_graphic_hint.h"
#include "skin/skin.h"
#include "ui/main/skinned_hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool SendToolTip(QWidget& widget) {
    // Point (3, 3) lies inside the widget and is given both locally and on screen, as a real
    // tooltip event carries it.
    QHelpEvent event(QEvent::ToolTip, QPoint(3, 3), widget.mapToGlobal(QPoint(3, 3)));
    return QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(SkinnedHints, InstalledOnlyWhileTheOptionIsOnAndWithTheHintOpacity) {
    TSkin skin;
    skin.HintBack = QImage(40, 20, QImage::Format_RGB32);
    skin.HintBack.fill(Qt::yellow);
    SkinnedHints hints;
    hints.SkinLoaded(skin);
    QWidget widget;
    widget.setToolTip(QStringLiteral("Громкость"));
    widget.show();

    // The second flag decides whether the third value, out of 255, is used: 138 gives about 0.54
    // here, while the last call, with that flag off, gives full opacity.
    hints.Apply(true, true, 138);
    EXPECT_TRUE(hints.Installed());
    EXPECT_NEAR(hints.Window().windowOpacity(), 138 / 255.0, 0.01);
    SendToolTip(widget);
    EXPECT_TRUE(hints.Window().isVisible());
    EXPECT_EQ(hints.Window().HintText(), QStringLiteral("Громкость"));

    // Off: the skinned window hides and the standard tooltip takes the events again.
    hints.Apply(false, false, 138);
    EXPECT_FALSE(hints.Installed());
    EXPECT_FALSE(hints.Window().isVisible());
    SendToolTip(widget);
    EXPECT_FALSE(hints.Window().isVisible());

    hints.Apply(true, false, 138);
    EXPECT_NEAR(hints.Window().windowOpacity(), 1.0, 0.01);
}
