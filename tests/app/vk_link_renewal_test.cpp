#include "app/vk_link_renewal.h"
#include "support/qt_print.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The sign-in and the renewal answer when the test says so (held), else at once.
struct Recording {
    QStringList ran;
    std::function<void()> held;
    bool hold = false;

    VkLinkRenewal Steps(bool loggedIn, int loginResult) {
        VkLinkRenewal steps;
        steps.pauseWatchdog = [this] { ran << "pause"; };
        steps.resumeWatchdog = [this] { ran << "resume"; };
        steps.isLoggedIn = [this, loggedIn] { return ran << "signed in?", loggedIn; };
        steps.login = [this, loginResult](std::function<void(int)> done) {
            ran << "login";
            Later([done, loginResult] { done(loginResult); });
        };
        steps.beginBusy = [this] { ran << "busy"; };
        steps.endBusy = [this] { ran << "busy closed"; };
        steps.renewLinks = [this](std::function<void()> done) {
            ran << "renew";
            Later(done);
        };
        return steps;
    }
    void Later(std::function<void()> step) {
        if (hold)
            held = std::move(step);
        else
            step();
    }
};

} // namespace

// The renewal runs with the watchdog paused and signs in first when signed out; it used to do
// nothing while signed out and the watchdog could fire in the middle of it.
TEST(VkLinkRenewal, SignsInFirstWhenSignedOutWithTheWatchdogPaused) {
    Recording r;
    std::vector<bool> results;
    RenewVkLinks(r.Steps(false, 0), [&](bool renewed) { results.push_back(renewed); });
    EXPECT_EQ(r.ran, QStringList({"pause", "signed in?", "login", "busy", "renew", "busy closed", "resume"}));

    r.ran.clear();
    RenewVkLinks(r.Steps(true, -1), [&](bool renewed) { results.push_back(renewed); });
    EXPECT_EQ(r.ran, QStringList({"pause", "signed in?", "busy", "renew", "busy closed", "resume"}));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

TEST(VkLinkRenewal, ARefusedSignInEndsTheRenewalAndRestartsTheWatchdog) {
    Recording r;
    bool renewed = true;
    RenewVkLinks(r.Steps(false, -1), [&](bool result) { renewed = result; });
    EXPECT_EQ(r.ran, QStringList({"pause", "signed in?", "login", "resume"}));
    EXPECT_FALSE(renewed);
}

// VK answers later: nothing after the request runs until it came, and the watchdog stays paused.
TEST(VkLinkRenewal, TheStepsAfterARequestWaitForItsAnswer) {
    Recording r;
    r.hold = true;
    int finished = 0;
    RenewVkLinks(r.Steps(false, 0), [&](bool) { ++finished; });
    EXPECT_EQ(r.ran.last(), "login");
    std::exchange(r.held, {})();
    EXPECT_EQ(r.ran.last(), "renew");
    EXPECT_EQ(finished, 0);
    std::exchange(r.held, {})();
    EXPECT_EQ(r.ran.mid(r.ran.indexOf("renew")), QStringList({"renew", "busy closed", "resume"}));
    EXPECT_EQ(finished, 1);
}
