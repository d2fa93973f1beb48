#include "app/vk_link_renewal.h"

namespace {

void Run(const std::function<void()>& step) {
    if (step)
        step();
}

} // namespace

bool RenewVkLinks(const VkLinkRenewal& steps) {
    Run(steps.pauseWatchdog);
    const bool signedIn = (steps.isLoggedIn && steps.isLoggedIn()) || (steps.login && steps.login() == 0);
    if (signedIn) {
        Run(steps.beginBusy);
        Run(steps.renewLinks);
        Run(steps.endBusy);
    }
    Run(steps.resumeWatchdog);
    return signedIn;
}
