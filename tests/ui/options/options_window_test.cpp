/*
 * Tests TOptions_BOX over the fixture. It checks the pages and title, that each kind of control
 * reaches the model and the saved file, that bad input never reaches the model, the device choice,
 * reset, the download folder check, the skin and password fields, Escape, and the numeric ranges
 * against the option table. The window itself writes nothing to disk. SaveOnClose connects Closed
 * to SaveOptions, so a test that reads IniText must call it before closing the window.
 */
#include "ui/options/options_fixture.h"

#include "core/ini_store.h"
#include "settings/options_table.h"
#include "settings/settings_reset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// The model is captured by reference and the path by value. The window is the connection's
// context, so the save runs only while the window exists.
void SaveOnClose(TOptions_BOX& window, OptionsModel& model, const QString& path) {
    QObject::connect(&window, &TOptions_BOX::Closed, &window,
                     [&model, path] { SaveOptions(IniStore(path), model.Values()); });
}

} // namespace

TEST_F(OptionsWindowTest, HasTheFivePagesInOrder) {
    QTabWidget* pages = window->Pages();
    ASSERT_EQ(pages->count(), 5);
    const QStringList titles{"Системные", "Проводник", "Внешний вид", "Список", "Модуль VK"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pages->tabText(i), titles[i]);
    EXPECT_EQ(window->windowTitle(), "Настройки");
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // fixed size
}

TEST_F(OptionsWindowTest, EachPagesControlsReachTheModelAndTheSavedKeys) {
    SaveOnClose(*window, model, IniPath());
    window->SetDeviceNames({"Default", "Card A"});
    window->ShowOptions();
    QSignalSpy buffer(&model, &OptionsModel::BufferChanged);
    QSignalSpy numbering(&model, &OptionsModel::NumberingChanged);
    QSignalSpy listOpacity(&model, &OptionsModel::ListOpacityChanged);
    QSignalSpy order(&model, &OptionsModel::PlayOrderChanged);

    // An ASSERT inside these helpers returns only from the lambda, so the test goes on after a
    // missing control.
    const auto click = [this](const QString& name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        button->click();
    };
    const auto spin = [this](const QString& name, int value) {
        auto* box = Find<QSpinBox>(name);
        ASSERT_NE(box, nullptr);
        box->setValue(value);
    };
    // One control of every kind on every page; each line is what the saved file must then hold.
    const struct {
        std::function<void()> act;
        const char* line;
    } cases[] = {
        {[&] { spin("BufferSize", 300); }, "BufferSize=300"},
        {[&] { click("CangeSysVol"); }, "CangeSysVol=1"},
        {[&] { click("CloseMode2"); }, "CloseMode=2"},
        {[&] { click("RunPlay"); }, "RunPlay=0"},
        {[&] { click("CheckExt"); }, "CheckExt=0"},
        {[&] { click("OpenFromParams"); }, "OpenFromParams=0"},
        {[&] { click("AutoMin"); }, "AutoMin=0"},
        {[&] { spin("MinimizeTime", 2500); }, "MinimizeTime=2500"},
        {[&] { spin("TranspValMain2", 40); }, "TranspValMain2=40"},
        {[&] { spin("TranspvalPl", 50); }, "TranspvalPl=50"},
        {[&] { spin("RunstrSpeed1", 40); }, "RunstrSpeed1=40"},
        {[&] { click("UseSkinHint"); }, "UseSkinHint=0"},
        {[&] { click("NoLeaveDeskEQ"); }, "NoLeaveDeskEQ=0"},
        {[&] { click("top2down0"); }, "top2down=0"},
        {[&] { click("FileAddMode0"); }, "FileAddMode=0"},
        {[&] { click("PlayListAddMode2"); }, "PlayListAddMode=2"},
        {[&] { click("VKReadFromTeg"); }, "VKReadFromTeg=1"},
        {[&] { click("AddNum"); }, "AddNum=0"},
        {[&] { click("DefVkLoad"); }, "DefVkLoad=1"},
        {[&] { click("OutText"); }, "OutText=1"},
    };
    // All acts run before the close, so one save must hold every line at once.
    for (const auto& c : cases)
        c.act();
    window->close();
    const QByteArray saved = IniText();
    for (const auto& c : cases)
        EXPECT_TRUE(saved.contains(QByteArray(c.line) + "\r\n")) << c.line << "\n" << saved.toStdString();

    // Each spied effect fires once for the single case that changes it. For example, list opacity
    // carries OpacityFromPercent(50), which is 156 by the model test's table.
    ASSERT_EQ(buffer.count(), 1);
    EXPECT_EQ(buffer.at(0).at(0).toInt(), 300);
    ASSERT_EQ(numbering.count(), 1);
    EXPECT_FALSE(numbering.at(0).at(0).toBool());
    ASSERT_EQ(listOpacity.count(), 1);
    EXPECT_EQ(listOpacity.at(0).at(1).toInt(), OpacityFromPercent(50));
    ASSERT_EQ(order.count(), 1);
    EXPECT_FALSE(order.at(0).at(0).toBool());
    // A transparency switched off disables its value field.
    click("UseTranspEQ");
    // MinimizeTime is expected to be disabled too, with AutoMin unticked by the cases above.
    EXPECT_FALSE(Find<QSpinBox>("TranspvalEQ")->isEnabled());
    EXPECT_FALSE(Find<QSpinBox>("MinimizeTime")->isEnabled());
}

TEST_F(OptionsWindowTest, TypedTextAndOutOfRangeNumbersNeverReachTheModel) {
    window->ShowOptions();
    auto* buffer = Find<QSpinBox>("BufferSize");
    ASSERT_NE(buffer, nullptr);
    buffer->selectAll();
    QTest::keyClicks(buffer, "abc");
    // Letters are not accepted into the spin box, so the buffer keeps 2000.
    EXPECT_EQ(model.Values().BufferSize, 2000);
    buffer->selectAll();
    QTest::keyClicks(buffer, "99999");
    // Whatever the box takes from 99999, the model's value stays within 1 to 5000.
    EXPECT_GE(model.Values().BufferSize, 1);
    EXPECT_LE(model.Values().BufferSize, 5000);
    buffer->selectAll();
    QTest::keyClick(buffer, Qt::Key_Backspace); // an empty field changes nothing
    EXPECT_LE(model.Values().BufferSize, 5000);
    EXPECT_GE(model.Values().BufferSize, 1);
}

TEST_F(OptionsWindowTest, ChoosingAnotherDeviceOnlyAnnouncesTheNextStart) {
    window->SetDeviceNames({"Default", "Card A", "Card B"});
    auto* devices = Find<QComboBox>("DevUse");
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->itemText(0), "Default");
    EXPECT_EQ(devices->currentIndex(), 0);
    QSignalSpy reopen(&model, &OptionsModel::DeviceSelected);
    devices->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's choice
    // would.
    emit devices->activated(2);
    EXPECT_EQ(model.Values().DevUse, 2);
    // No DeviceSelected is emitted. The only effect besides the stored index is the one recorded
    // message.
    EXPECT_EQ(reopen.count(), 0);
    EXPECT_EQ(messages, QStringList{"Изменения вступят в силилу при следующим запуске"});
}

TEST_F(OptionsWindowTest, ResetShowsTheDefaultsAgain) {
    // Reset is wired to ResetSettings on the fixture's ini path with empty window settings.
    QObject::connect(window.get(), &TOptions_BOX::ResetRequested, window.get(), [this] {
        ResetSettings(IniStore(IniPath()), model, home.path(), [] { return WindowSettings{}; });
    });
    window->ShowOptions();
    Find<QAbstractButton>("AutoMin")->click();
    Find<QSpinBox>("RunstrSpeed2")->setValue(10);
    Find<QAbstractButton>("Reset")->click();
    // After the reset, the controls show the defaults again: AutoMin ticked and RunstrSpeed2 at
    // 24. The file holds AutoMin=1.
    EXPECT_TRUE(Find<QCheckBox>("AutoMin")->isChecked());
    EXPECT_EQ(Find<QSpinBox>("RunstrSpeed2")->value(), 24);
    EXPECT_TRUE(IniText().contains("AutoMin=1\r\n"));
}

TEST_F(OptionsWindowTest, DownloadFolderMustBeWritable) {
    window->ShowOptions();
    const QString before = model.Values().DlPath;
    auto* browse = Find<QPushButton>("DlPathBrowse");
    ASSERT_NE(browse, nullptr);

    // An empty answer stands for a cancelled chooser. The path stays as it was and no message is
    // recorded.
    browseAnswer.clear(); // cancelled
    browse->click();
    EXPECT_EQ(model.Values().DlPath, before);
    EXPECT_TRUE(messages.isEmpty());

    QFile plain(home.filePath("not-a-folder"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // A path through a plain file cannot be a folder, so it is refused with one message.
    browseAnswer = plain.fileName() + "/";
    browse->click();
    EXPECT_EQ(model.Values().DlPath, before);
    ASSERT_EQ(messages.size(), 1);

    QDir().mkpath(home.filePath("Music"));
    browseAnswer = home.filePath("Music") + "/";
    browse->click();
    // The accepted path is stored and shown as given, trailing slash included.
    EXPECT_EQ(model.Values().DlPath, browseAnswer);
    EXPECT_EQ(Find<QLineEdit>("DlPath")->text(), browseAnswer);
}

TEST_F(OptionsWindowTest, SkinBrowseAsksForTheChooserAndTheNameIsShown) {
    QSignalSpy browse(window.get(), &TOptions_BOX::SkinBrowseRequested);
    window->SetSkinName("Midnight");
    // The button only emits SkinBrowseRequested, and the label shows the name SetSkinName set.
    Find<QPushButton>("SkinBrowse")->click();
    EXPECT_EQ(browse.count(), 1);
    EXPECT_EQ(Find<QLabel>("SkinName")->text(), "Midnight");
}

TEST_F(OptionsWindowTest, PasswordShowsAsStars) {
    auto* password = Find<QLineEdit>("Password");
    ASSERT_NE(password, nullptr);
    window->ShowOptions();
    password->setText("abc");
    // Each typed character is shown as a star, so three characters show as three stars.
    EXPECT_EQ(password->displayText(), "***");
}

TEST_F(OptionsWindowTest, EscapeClosesAndAsksForTheSave) {
    QSignalSpy closed(window.get(), &TOptions_BOX::Closed);
    window->ShowOptions();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Escape counts as a close: Closed is emitted once and the window hides.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

// Every numeric option's control offers exactly the table's range: a spin box its bounds, a radio
// group one button per value. Only the device has neither, its list being the system's.
TEST_F(OptionsWindowTest, NumericControlsOfferTheTablesRanges) {
    int checked = 0;
    for (const OptionRow& row : OptionRows()) {
        // Only int members are checked, and DevUse is skipped because its list comes from the
        // system.
        if (!std::holds_alternative<int PlayerOptions::*>(row.member) || row.key == SettingsKeys::kDevUse)
            continue;
        // A spin box named by the row's key must match both bounds. Otherwise a button group must
        // hold one button per value from 0 to the maximum, e.g. maximum 2 needs three buttons.
        if (auto* spin = window->findChild<QSpinBox*>(row.key)) {
            EXPECT_EQ(spin->minimum(), row.minimum) << row.key.data();
            EXPECT_EQ(spin->maximum(), row.maximum) << row.key.data();
        } else {
            auto* group = window->findChild<QButtonGroup*>(row.key);
            ASSERT_NE(group, nullptr) << row.key.data();
            EXPECT_EQ(row.minimum, 0) << row.key.data();
            EXPECT_EQ(group->buttons().size(), row.maximum + 1) << row.key.data();
        }
        ++checked;
    }
    // Fifteen int rows besides DevUse. Adding or removing an int row changes this count.
    EXPECT_EQ(checked, 15);
}

TEST_F(OptionsWindowTest, ReplayGainGroupSetsItsThreeOptionsWithTheTablesRanges) {
    SaveOnClose(*window, model, IniPath());
    window->ShowOptions();
    auto* group = Find<QWidget>("ReplayGainGroup");
    ASSERT_NE(group, nullptr);
    // The group's parent must be page 0, the playback page.
    EXPECT_EQ(window->Pages()->indexOf(group->parentWidget()), 0) << "on the page of the playback options";
    auto* mode = window->findChild<QButtonGroup*>("RGMode");
    auto* preamp = Find<QSpinBox>("RGPreamp");
    auto* untagged = Find<QSpinBox>("RGPreampUntagged");
    ASSERT_TRUE(mode && preamp && untagged);
    const QStringList captions{"Выкл.", "По треку", "По альбому", "Автоматически"};
    ASSERT_EQ(mode->buttons().size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mode->button(i)->text(), captions[i]);
    // Button 3 is the default mode.
    EXPECT_TRUE(mode->button(3)->isChecked());
    for (QSpinBox* spin : {preamp, untagged}) {
        const OptionRow& row =
            OptionRowOf(spin == preamp ? &PlayerOptions::RGPreamp : &PlayerOptions::RGPreampUntagged);
        EXPECT_EQ(spin->minimum(), row.minimum);
        EXPECT_EQ(spin->maximum(), row.maximum);
    }

    mode->button(1)->click();
    EXPECT_EQ(model.Values().RGMode, 1);
    preamp->setValue(6);
    untagged->setValue(-4);
    // Mode 0 disables both preamp boxes, and mode 2 enables them again. The values set before stay
    // and are saved.
    mode->button(0)->click();
    EXPECT_FALSE(preamp->isEnabled());
    EXPECT_FALSE(untagged->isEnabled());
    mode->button(2)->click();
    EXPECT_TRUE(preamp->isEnabled());
    window->close();
    const QByteArray saved = IniText();
    for (const char* line : {"RGMode=2\r\n", "RGPreamp=6\r\n", "RGPreampUntagged=-4\r\n"})
        EXPECT_TRUE(saved.contains(line)) << line << saved.toStdString();

    // Change with a fresh PlayerOptions in which only RGMode is 3. The window must tick button 3
    // though no control was clicked.
    model.Change([] {
        PlayerOptions v;
        v.RGMode = 3;
        return v;
    }());
    EXPECT_TRUE(mode->button(3)->isChecked()) << "the window follows the model";
}
