#pragma once

#include "vk_session_fixture.h"

#include "ui/vk/vk_mus.h"
#include "ui/vk/vk_prompts.h"

#include <QStringList>

#include <deque>
#include <memory>

class TPlayListModel;

// Answers the VK window's questions the way a test says and remembers what it was told.
class FakeVkPrompts : public TVkPrompts {
public:
    void Message(QWidget*, const QString& text) override { messages << text; }
    bool ConfirmWarning(QWidget*, const QString& text) override {
        confirmations << text;
        return confirmAnswer;
    }
    void Question(QWidget*, const QString& text) override { questions << text; }
    bool InputQuery(QWidget*, const QString&, const QString&, QString& value) override {
        value = inputValue;
        return inputAccepted;
    }
    QString SaveFile(QWidget*, const QString& presetName, int& filterIndex) override {
        savePreset = presetName;
        filterIndex = saveFilter;
        return saveName;
    }

    QStringList messages, confirmations, questions;
    bool confirmAnswer = true;
    QString inputValue;
    bool inputAccepted = true;
    QString savePreset, saveName;
    int saveFilter = 0;
};

// A signed-in user 1234 (Ann Lee) with two friends, Bob (5678, three records) and Cid (9012, no
// records), two own records, and the VK window over it.
class VkWindowTest : public VkSessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets the event loop run until the window's requests are answered; false after 20 s.
    bool WaitIdle();
    // Opens the window's lists as the tray entry would and waits for them.
    void OpenWindow();
    TPlayListModel& List();
    // Selects row index of the window's list as a click does.
    void SelectRow(int index);

    FakeVkPrompts prompts;
    std::unique_ptr<TVK_MUS> window;
};
