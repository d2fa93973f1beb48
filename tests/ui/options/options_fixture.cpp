/*
 * SetUp points VORNEL_HOME and both XDG folders into the fixture's temporary folder before it
 * builds the file-type choices and the window, so both see those paths. The hooks record message
 * texts instead of showing boxes and answer every folder choice with browseAnswer. TearDown
 * destroys the window before unsetting the XDG variables.
 */
#include "ui/options/options_fixture.h"

#include "desktop/file_types.h"

#include <QFile>

void OptionsWindowTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    qputenv("VORNEL_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    fileTypes = std::make_unique<FileTypeChoices>(PlayerFileTypeRegistrations());
    TOptions_BOX::Hooks hooks;
    hooks.message = [this](QMessageBox::Icon, const QString& text) { messages << text; };
    hooks.browseFolder = [this](const QString&) { return browseAnswer; };
    window = std::make_unique<TOptions_BOX>(model, *fileTypes, hooks);
}

void OptionsWindowTest::TearDown() {
    window.reset();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

QByteArray OptionsWindowTest::IniText() const {
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
