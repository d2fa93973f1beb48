/*
 * Tests OptionsModel's numeric ranges: the percent-to-opacity formula, and the clamping Change
 * applies to out-of-range values before their signals go out.
 */
#include "settings/options_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Known pairs across the range, from 1 percent giving 61 to 100 giving 253. Each one is checked
// through OpacityFromPercent, AlphaNorm, and the second argument of EQOpacityChanged.
TEST(OptionsModelRanges, OpacityFollowsTheFormulaOverTheWholeRange) {
    const struct {
        int percent;
        int opacity;
    } cases[] = {{1, 61}, {50, 156}, {60, 175}, {65, 185}, {75, 204}, {84, 222}, {92, 237}, {100, 253}};
    OptionsModel model;
    for (const auto& c : cases) {
        EXPECT_EQ(OpacityFromPercent(c.percent), c.opacity) << c.percent;
        PlayerOptions v = model.Values();
        v.TranspValMain1 = c.percent;
        v.TranspvalEQ = c.percent;
        // The spy is made anew on each pass, so its count covers only this case's change.
        QSignalSpy eq(&model, &OptionsModel::EQOpacityChanged);
        model.Change(v);
        EXPECT_EQ(model.AlphaNorm(), c.opacity) << c.percent;
        // Every case changes the value, so its effect runs once each time.
        ASSERT_EQ(eq.count(), 1) << c.percent;
        EXPECT_EQ(eq.at(0).at(1).toInt(), c.opacity) << c.percent;
    }
}

// Each field is set past one end of its range: BufferSize 9000 becomes 5000, RunstrSpeed1 2
// becomes 6, and FileAddMode -1 becomes 0. BufferChanged carries the clamped value, and one Change
// emits a single ValuesChanged.
TEST(OptionsModelRanges, ChangedValuesOutOfRangeAreClampedBeforeTheirEffect) {
    OptionsModel model;
    QSignalSpy buffer(&model, &OptionsModel::BufferChanged);
    QSignalSpy changed(&model, &OptionsModel::ValuesChanged);
    PlayerOptions v = model.Values();
    v.BufferSize = 9000;
    v.TranspvalPl = 0;
    v.RunstrSpeed1 = 2;
    v.RunstrSpeed2 = 90;
    v.CloseMode = 7;
    v.FileAddMode = -1;
    v.MinimizeTime = -5;
    model.Change(v);
    const PlayerOptions& o = model.Values();
    EXPECT_EQ(o.BufferSize, 5000);
    EXPECT_EQ(o.TranspvalPl, 1);
    EXPECT_EQ(o.RunstrSpeed1, 6);
    EXPECT_EQ(o.RunstrSpeed2, 42);
    EXPECT_EQ(o.CloseMode, 2);
    EXPECT_EQ(o.FileAddMode, 0);
    EXPECT_EQ(o.MinimizeTime, 0);
    ASSERT_EQ(buffer.count(), 1);
    EXPECT_EQ(buffer.at(0).at(0).toInt(), 5000);
    EXPECT_EQ(changed.count(), 1);
}
