#pragma once

#include "desktop/file_type_choices.h"
#include "settings/options_model.h"
#include "ui/options/options_box.h"

#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The options window over a fresh model, with VORNEL_HOME and the XDG folders in a temporary
// folder; message boxes are recorded instead of shown.
class OptionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T> T* Find(const QString& name) {
        T* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QString IniPath() const { return home.filePath(QStringLiteral("vornel.ini")); }
    QByteArray IniText() const;

    QTemporaryDir home;
    OptionsModel model;
    std::unique_ptr<FileTypeChoices> fileTypes;
    std::unique_ptr<TOptions_BOX> window;
    QStringList messages;
    QString browseAnswer;
};
