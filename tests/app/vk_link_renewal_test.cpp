#include "app/vk_link_renewal.h"
#include "support/qt_print.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

VkLinkRenewal Recording(QStringList& ran, bool loggedIn, int loginResult) {
    VkLinkRenewal steps;
    steps.pauseWatchdog = [&ran] { ran << "pause"; };
    steps.resumeWatchdog = [&ran] { ran << "resume"; };
    steps.isLoggedIn = [&ran, loggedIn] { return ran << "signed in?", loggedIn; };
    steps.login = [&ran, loginResult] { return ran << "login", loginResult; };
    steps.beginBusy = [&ran] { ran << "busy"; };
    steps.endBusy = [&ran] { ran << "busy closed"; };
    steps.renewLinks = [&ran] { ran << "renew"; };
    return steps;
}

} // namespace

// The renewal runs with the watchdog paused and signs in first when signed out; it used to do
// nothing while signed out and the watchdog could fire in the middle of it.
TEST(VkLinkRenewal, SignsInFirstWhenSignedOutWithTheWatchdogPaused) {
    QStringList ran;
    EXPECT_TRUE(RenewVkLinks(Recording(ran, false, 0)));
    EXPECT_EQ(ran, QStringList({"pause", "signed in?", "login", "busy", "renew", "busy closed", "resume"}));

    ran.clear();
    EXPECT_TRUE(RenewVkLinks(Recording(ran, true, -1)));
    EXPECT_EQ(ran, QStringList({"pause", "signed in?", "busy", "renew", "busy closed", "resume"}));
}

TEST(VkLinkRenewal, ARefusedSignInEndsTheRenewalAndRestartsTheWatchdog) {
    QStringList ran;
    EXPECT_FALSE(RenewVkLinks(Recording(ran, false, -1)));
    EXPECT_EQ(ran, QStringList({"pause", "signed in?", "login", "resume"}));
}
