#pragma once

#include <functional>

// Renewing the VK links of the followed list after a VK track failed to open. The worker waits on
// the interface thread meanwhile; the open watchdog is paused for the whole renewal, so a slow
// sign-in or a long list does not count against the open.
struct VkLinkRenewal {
    std::function<void()> pauseWatchdog;
    std::function<void()> resumeWatchdog;
    std::function<bool()> isLoggedIn;
    std::function<int()> login; // Netvora's result code, 0 on success
    std::function<void()> beginBusy;
    std::function<void()> endBusy;
    std::function<void()> renewLinks;
};

// Signs in first when signed out (a refusal ends the renewal), then renews the links under the busy
// window. False when nothing was renewed.
bool RenewVkLinks(const VkLinkRenewal& steps);
