#pragma once

#include "vk_session_fixture.h"

#include "support/fake_user_prompts.h"
#include "ui/vk/vk_mus.h"

#include <QStringList>

#include <deque>
#include <memory>

class TPlayListModel;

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

    FakeUserPrompts prompts;
    std::unique_ptr<TVK_MUS> window;
};
