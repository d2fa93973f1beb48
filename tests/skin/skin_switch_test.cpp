/*
 * Tests SwitchSkin, which loads a chosen skin into a TSkin and applies it through the callbacks in
 * TSkinSwitchSteps, turning to Default.vnsk when the chosen file cannot be read or is refused. The
 * fixture writes a good default, a good chosen skin and a broken one into a temporary folder. Its
 * apply step records the name of the skin loaded at that moment and refuses names listed in
 * refused. Its fallingBack step records a marker, so the order of events can be compared.
 * KeepInsideWorkArea is checked separately.
 */
#include "skin/skin_switch.h"
#include "skin_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SkinSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
        Write("Default.vnsk", BuildSkinPackage(MakeTestPackage(QStringLiteral("Default"))));
        Write("Chosen.vnsk", BuildSkinPackage(MakeTestPackage(QStringLiteral("Chosen"))));
        // Only the first 200 bytes are kept, which ends inside the header, so this package cannot
        // decode.
        Write("Broken.vnsk", BuildSkinPackage(MakeTestPackage(QStringLiteral("Broken"))).left(200));
        // The step reads the fixture's skin, so SwitchSkin must load into that same object before
        // applying.
        steps.apply = [this](const QString&) {
            applied << skin.Header.SkinName;
            return !refused.contains(skin.Header.SkinName);
        };
        steps.fallingBack = [this] { applied << QStringLiteral("falling back"); };
    }
    void Write(const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString Folder() const { return dir.path() + u'/'; }

    QTemporaryDir dir;
    TSkin skin;
    QStringList applied;
    QStringList refused;
    TSkinSwitchSteps steps;
};

} // namespace

TEST_F(SkinSwitchTest, ChosenSkinIsLoadedWithoutFallingBack) {
    EXPECT_TRUE(SwitchSkin(dir.filePath("Chosen.vnsk"), skin, Folder(), steps));
    EXPECT_EQ(applied, QStringList{"Chosen"});
    EXPECT_EQ(skin.Header.SkinName, "Chosen");
}

TEST_F(SkinSwitchTest, UnreadableOrRefusedSkinFallsBackToTheDefaultAfterTellingTheUser) {
    EXPECT_FALSE(SwitchSkin(dir.filePath("Broken.vnsk"), skin, Folder(), steps));
    // The broken skin never reaches apply, and the user is told before the default is applied.
    EXPECT_EQ(applied, QStringList({"falling back", "Default"}));
    EXPECT_EQ(skin.Header.SkinName, "Default");

    applied.clear();
    refused << QStringLiteral("Chosen");
    // A skin that loads but is refused also falls back. SwitchSkin still returns false even though
    // the default was applied.
    EXPECT_FALSE(SwitchSkin(dir.filePath("Chosen.vnsk"), skin, Folder(), steps));
    EXPECT_EQ(applied, QStringList({"Chosen", "falling back", "Default"}));
    EXPECT_EQ(skin.Header.SkinName, "Default");
}

TEST(KeepInsideWorkArea, PullsBackOnlyPastTheRightOrBottomEdge) {
    const QRect area(0, 0, 1000, 800);
    const struct {
        QRect place;
        QPoint expected;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100}}, // fits
        {{900, 100, 300, 200}, {700, 100}}, // past the right edge
        {{100, 700, 300, 200}, {100, 600}}, // past the bottom edge
        {{950, 750, 300, 200}, {700, 600}}, // past both
        {{-50, -20, 300, 200}, {-50, -20}}, // left and top are not this step's business
    };
    // 900 + 300 passes 1000, so x becomes 1000 − 300 = 700. 700 + 200 passes 800, so y becomes
    // 600.
    for (const auto& c : cases)
        EXPECT_EQ(KeepInsideWorkArea(c.place, area), c.expected) << c.place.x() << "," << c.place.y();
}
