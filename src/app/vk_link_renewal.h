#pragma once

#include <functional>

class QObject;
class TPlayListModel;
class TVkRequests;
class TVkWorker;

// Renewing the VK links of the followed list after a VK track failed to open. The open watchdog is
// paused for the whole renewal, so a slow sign-in or a long list does not count against the open.
// Every step runs on the interface thread; the sign-in and the renewal answer later (they run on
// the VK worker), so the interface thread never waits for VK.
struct VkLinkRenewal {
    std::function<void()> pauseWatchdog;
    std::function<void()> resumeWatchdog;
    std::function<bool()> isLoggedIn;
    std::function<void(std::function<void(int result)> done)> login; // Netvora's result, 0 on success
    std::function<void()> beginBusy;
    std::function<void()> endBusy;
    std::function<void(std::function<void()> done)> renewLinks;
};

// Signs in first when signed out (a refusal ends the renewal), then renews the links under the busy
// window. done(renewed) follows the last step.
void RenewVkLinks(const VkLinkRenewal& steps, std::function<void(bool renewed)> done);

// For the track-opening thread: runs the renewal on ui's thread and waits for its end, or until
// cancelled() (the open was ended meanwhile; the renewal then finishes on its own).
void WaitForVkLinkRenewal(QObject* ui, const VkLinkRenewal& steps, const std::function<bool()>& cancelled);

// The list's VK links renewed: the records are asked for on the worker from a copy of the list, and
// the new links go into the rows that still hold those records once the answer came.
void RenewVkLinksOf(TPlayListModel& list, TVkWorker& worker, const TVkRequests& requests,
                    std::function<void()> done);
