/*
 * Renews the download links of VK tracks. RenewVkLinks chains optional callbacks: pause the
 * watchdog, sign in when needed, renew inside a busy window, resume the watchdog, report.
 * WaitForVkLinkRenewal blocks the calling thread while that chain runs on the interface thread.
 * RenewVkLinksOf fetches links for a copy of a list on the VK worker and writes them back by
 * record key.
 */
#include "app/vk_link_renewal.h"

#include "playlist/track_list_model.h"
#include "vk/vk_requests.h"
#include "vk/vk_worker.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// A missing step is skipped, so every member of VkLinkRenewal is optional.
void Run(const std::function<void()>& step) {
    if (step)
        step();
}

QString RecordKey(const TTrackData& track) {
    // For example, owner_id "12" and aid "34" give "12_34".
    return track.owner_id + QLatin1Char('_') + track.aid;
}

} // namespace

void RenewVkLinks(const VkLinkRenewal& steps, std::function<void(bool)> done) {
    Run(steps.pauseWatchdog);
    // Every route ends here, so the watchdog is resumed whatever the outcome.
    auto finish = [steps, done](bool renewed) {
        Run(steps.resumeWatchdog);
        if (done)
            done(renewed);
    };
    auto renew = [steps, finish] {
        Run(steps.beginBusy);
        auto end = [steps, finish] {
            Run(steps.endBusy);
            finish(true);
        };
        if (steps.renewLinks)
            steps.renewLinks(end);
        else
            end();
    };
    if (steps.isLoggedIn && steps.isLoggedIn()) {
        renew();
        return;
    }
    if (!steps.login) {
        finish(false);
        return;
    }
    // Only result 0 counts as signed in.
    steps.login([renew, finish](int result) {
        if (result == 0)
            renew();
        else
            finish(false);
    });
}

void WaitForVkLinkRenewal(QObject* ui, const VkLinkRenewal& steps, const std::function<bool()>& cancelled) {
    struct Handover {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    // Shared, so a callback arriving after a cancelled wait still writes to live state.
    auto handover = std::make_shared<Handover>();
    auto start = [steps, handover] {
        RenewVkLinks(steps, [handover](bool) {
            std::lock_guard lock(handover->mutex);
            handover->finished = true;
            handover->done.notify_all();
        });
    };
    if (!ui) {
        start();
    } else if (!QMetaObject::invokeMethod(ui, start, Qt::QueuedConnection)) {
        // When the call cannot be queued, nothing runs and the wait is skipped.
        return;
    }
    std::unique_lock lock(handover->mutex);
    while (!handover->finished && !(cancelled && cancelled()))
        handover->done.wait_for(lock, std::chrono::milliseconds(10));
}

void RenewVkLinksOf(TPlayListModel& list, TVkWorker& worker, const TVkRequests& requests,
                    std::function<void()> done) {
    // The worker renews a copy, so its request never touches the live list.
    auto copy = std::make_shared<TPlayListModel>();
    for (int i = 0; i < list.Count(); ++i)
        copy->AddItem_(CopyTrack(*list.GetItem_(i)));
    const TVkRequests* asker = &requests;
    // The followed lists live as long as the player; the worker's answers end before them.
    TPlayListModel* target = &list;
    worker.Run(
        [asker, copy] {
            asker->UpdateVKLinks(*copy);
            auto links = std::make_shared<QHash<QString, QString>>();
            for (int i = 0; i < copy->Count(); ++i) {
                const PTrackData track = copy->GetItem_(i);
                if (track->VKFlag)
                    links->insert(RecordKey(*track), track->filename);
            }
            return links;
        },
        [target, done = std::move(done)](std::shared_ptr<QHash<QString, QString>>& links) {
            for (int i = 0; i < target->Count(); ++i) {
                const PTrackData track = target->GetItem_(i);
                if (!track->VKFlag)
                    continue;
                // Matching by key rather than by index survives tracks added or moved meanwhile;
                // unmatched tracks keep their old link.
                const auto found = links->constFind(RecordKey(*track));
                if (found != links->constEnd())
                    track->filename = *found;
            }
            if (done)
                done();
        });
}
