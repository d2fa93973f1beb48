/*
 * Builds the VkWindowTest fixture on top of the signed-in session fixture. It seeds the fake with
 * two own records, three records of user 5678 and lyrics for id 110, signs in, creates the Cache
 * folder and constructs the window over it. The helpers pump the Qt event loop until the session
 * has no pending requests.
 */
#include "vk_window_fixture.h"

#include "playlist/track_list_model.h"
#include "skin/img_play_list.h"
#include "vk/vk_music_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

using nlohmann::json;

void VkWindowTest::SetUp() {
    VkSessionTest::SetUp();
    if (HasFatalFailure())
        return;
    json audio = {
        {"1234", json::array({AudioRecord(1, 1234, "Own", "One"), AudioRecord(2, 1234, "Own", "Two")})},
        {"5678", json::array({AudioRecord(11, 5678, "Bob", "A"), AudioRecord(12, 5678, "Bob", "B"),
                              AudioRecord(13, 5678, "Bob", "C")})}};
    ASSERT_TRUE(fake.Setup({{"audio", audio}, {"lyrics", {{"110", "line a\nline b"}}}}));
    SignIn();
    QDir().mkpath(home.path() + "/Cache");
    window = std::make_unique<TVK_MUS>(netvora, home.path() + "/Cache/", &prompts);
}

void VkWindowTest::TearDown() {
    window.reset();
    VkSessionTest::TearDown();
}

// Processes events in 10 ms slices for up to 20 s and checks Session().Pending() after each slice.
// So at least one slice always runs before it returns true.
bool VkWindowTest::WaitIdle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (window->Session().Pending() == 0)
            return true;
    }
    return false;
}

void VkWindowTest::OpenWindow() {
    window->UpdateVKList();
    ASSERT_TRUE(WaitIdle());
}

TPlayListModel& VkWindowTest::List() {
    return window->Model();
}

// ListClick after SetItemIndex lets the window react to the new row as it would to a click.
void VkWindowTest::SelectRow(int index) {
    window->Main_PlayList()->SetItemIndex(index);
    window->ListClick();
}
