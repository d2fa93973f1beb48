/*
 * Drives one download window's list. AddToList builds the tasks, Begin starts the clock and the
 * first task, and each timer Tick turns the current task's atomic figures into the bars and texts
 * of view_. Once a task reaches tsLoad or tsError, Tick records any failure and starts the next
 * task through StartDL. Finished tasks are summed in TotalInProc, in hundredths of a task, so the
 * total bar runs to 100 per task. Pause, Resume and Cancel change the current task's status while
 * its worker thread in TDownloadThreads may write it too, so they go through compare-exchange or
 * wait for the worker.
 */
#include "vk/download_queue.h"

#include "vk/download_names.h"
#include "vk/download_text.h"
#include "vk/download_threads.h"

#include <QFile>
#include <QStringList>

#include <cmath>

namespace {

// Range of the bar while the size is unknown: Tick cycles currentPos through 0..7 against a
// maximum of 8.
constexpr int kUnknownSizeSteps = 8;

// A finished caption wraps the name in parentheses and a running one in square brackets. For
// example, 37, a.mp3 and false give the percent followed by [a.mp3].
QString Caption(int percent, const QString& name, bool finished) {
    const QString open = finished ? QStringLiteral("% (") : QStringLiteral("% [");
    const QString close = finished ? QStringLiteral(")") : QStringLiteral("]");
    return QStringLiteral("Загрузка: ") + QString::number(percent) + open + name + close;
}

// More failures than this are counted, not listed.
constexpr int kListedFailures = 5;

// Each line gets the task's trimmed error text only when that text is not empty. With 7 failures
// there are five lines plus one line counting the other 2.
QString FailureText(const std::vector<std::shared_ptr<TTask>>& failed) {
    QStringList lines;
    for (std::size_t i = 0; i < failed.size() && i < kListedFailures; ++i) {
        const QString why = failed[i]->ErrorText().trimmed();
        lines << QStringLiteral("Ошибка: ") + failed[i]->FileName +
                     (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    if (failed.size() > kListedFailures)
        lines << QStringLiteral("... и ещё %1").arg(failed.size() - kListedFailures);
    return lines.join(u'\n');
}

} // namespace

// Both percent texts start as 0% so the window shows a figure before the first tick.
TDownloadQueue::TDownloadQueue(TDownloadThreads& threads) : threads_(threads) {
    view_.currentPercent = QStringLiteral("0%");
    view_.totalPercentText = QStringLiteral("0%");
}

// The name is split at its last slash: music/a.mp3 gives Directory music/ and file a.mp3. Without
// a slash lastIndexOf gives -1, so Directory is empty and the whole name is the file. totalMax is
// kept at 100 per task.
void TDownloadQueue::AddToList(const QString& url, const QString& name) {
    const QString target = name.trimmed();
    const qsizetype slash = target.lastIndexOf(u'/');
    auto task = std::make_shared<TTask>();
    task->LinkToFile = url.trimmed();
    task->Directory = target.left(slash + 1);
    QString file = target.mid(slash + 1).trimmed();
    // The dot count equals the length only when every character is a dot, as in "..". An empty
    // name also matches, since both counts are 0.
    if (file.isEmpty() || file.count(u'.') == file.size())
        file = kUntitledName;
    task->FileName = file;
    DlList_.push_back(std::move(task));
    view_.totalMax = static_cast<int>(DlList_.size()) * 100;
}

void TDownloadQueue::Begin(const QDateTime& now) {
    // The floor of 100 gives an empty list a nonzero bar range. With no tasks the queue ends here
    // and no worker starts.
    view_.totalMax = std::max<int>(static_cast<int>(DlList_.size()) * 100, 100);
    TimeBegin = now;
    if (DlList_.empty()) {
        finished_ = true;
        return;
    }
    StartDL(0);
}

void TDownloadQueue::StartDL(int ind) {
    if (ind < 0 || ind >= static_cast<int>(DlList_.size()))
        return;
    const std::shared_ptr<TTask>& task = DlList_[ind];
    // A finished task's bar counts a whole task whatever the bar's range was.
    if (Data_ && task != Data_ && view_.currentMax > 0)
        TotalInProc += static_cast<qint64>(view_.currentPos) * 100 / view_.currentMax;
    // The bar of the task being left is added to TotalInProc only when switching to another task,
    // so Resume on the same task adds nothing. After a successful end Tick sets currentPos to
    // currentMax, which adds 100 (8 of 8 also gives 100); a failure sets it to 0 and adds 0.
    CurInd_ = ind;
    Data_ = task;
    // A stopped worker may still be letting go of the file; it must see the stop, not the restart.
    threads_.Wait(task.get());
    // RunTask returns at once on tsStoped, so a stopped or failed task must be reset to tsReady,
    // or restarting it would do nothing.
    if (task->Status == tsStoped || task->Status == tsError)
        task->Status = tsReady;
    paused_ = false;
    threads_.Start(task);
    timerOn_ = true;
}

void TDownloadQueue::Tick(const QDateTime& now) {
    if (!Data_ || finished_)
        return;
    TTask& task = *Data_;
    // Elapsed time counts from the queue's Begin, not from the task. It is shown only once the
    // worker has set the task's own TimeBegin.
    if (task.TimeBegin().isValid())
        view_.elapsed = ElapsedText(TimeBegin.secsTo(now));
    const qint64 total = task.TotalSize;
    const qint64 loaded = task.LoadSize;
    if (total <= 0) {
        view_.currentMax = kUnknownSizeSteps;
        view_.currentPos = view_.currentPos + 1 >= kUnknownSizeSteps ? 0 : view_.currentPos + 1;
        view_.loaded = SizeText(loaded);
        view_.currentPercent.clear();
    } else {
        view_.currentMax = 100;
        // Percent of a known size, rounded and clamped. For example, 1,500,000 of 4,000,000 bytes
        // gives 37.5, which rounds to 38. The clamp keeps a file larger than the reported size at
        // 100.
        view_.currentPos = static_cast<int>(
            std::clamp<qint64>(std::llround(loaded / (static_cast<double>(total) / 100.0)), 0, 100));
        view_.loaded = SizeText(loaded) + QStringLiteral(" из ") + SizeText(total);
        view_.currentPercent = QString::number(view_.currentPos) + u'%';
    }
    view_.speed = SizeText(task.Speed) + QStringLiteral("/с");
    view_.totalMax = static_cast<int>(DlList_.size()) * 100;
    // Updated only when currentPos is above 0, so the marquee wrapping to 0 does not pull the
    // total back. For example, the second of three tasks at 40 with TotalInProc 100 gives totalPos
    // 140 of 300, which is 47%.
    if (view_.currentPos > 0)
        view_.totalPos =
            static_cast<int>(view_.currentPos * 100 / std::max(view_.currentMax, 1) + TotalInProc);
    const auto percentOf = [this](int pos) {
        return static_cast<int>(std::lround(pos * 100.0 / std::max(view_.totalMax, 1)));
    };
    view_.totalPercent = percentOf(view_.totalPos);
    view_.totalPercentText = QString::number(view_.totalPercent) + u'%';
    view_.caption = Caption(view_.totalPercent, task.FileName, false);

    const TTaskStatus status = task.Status;
    // Only tsLoad and tsError end the task's turn. On tsStoped the tick only redraws.
    if (status != tsLoad && status != tsError)
        return;
    timerOn_ = false;
    // A failed task counts nothing towards the total: the window must not claim a whole download.
    const bool failed = status == tsError;
    if (failed) {
        failed_.push_back(Data_);
        view_.failure = FailureText(failed_);
    }
    view_.currentPos = failed ? 0 : view_.currentMax;
    view_.totalPos = static_cast<int>((failed ? 0 : 100) + TotalInProc);
    if (status == tsLoad && total > 0)
        view_.currentPercent = QStringLiteral("100%");
    // On the last task a queue with no failures shows the full total. Otherwise totalPos keeps
    // only what loaded, so the percent stays below 100.
    if (CurInd_ + 1 >= static_cast<int>(DlList_.size())) {
        if (failed_.empty())
            view_.totalPos = view_.totalMax;
        view_.totalPercent = percentOf(view_.totalPos);
        view_.totalPercentText = QString::number(view_.totalPercent) + u'%';
        view_.caption = Caption(view_.totalPercent, task.FileName, true);
        view_.speed = SizeText(task.Speed) + QStringLiteral("/с");
        finished_ = true;
        return;
    }
    // StartDL adds this task's finished bar to TotalInProc before switching.
    StartDL(CurInd_ + 1);
}

void TDownloadQueue::Pause() {
    if (!Data_)
        return;
    TTaskStatus current = Data_->Status;
    // The stop is set only from tsLoading or tsReady. compare_exchange_weak reloads current on
    // failure, so if the worker meanwhile set tsLoad or tsError the loop ends without a stop.
    while ((current == tsLoading || current == tsReady) &&
           !Data_->Status.compare_exchange_weak(current, tsStoped)) {
    }
    // The task already ended: the timer stays on so the next Tick handles that end.
    if (Data_->Status != tsStoped)
        return;
    timerOn_ = false;
    paused_ = true;
}

void TDownloadQueue::Resume() {
    // Only a stopped task resumes. StartDL on the same index leaves TotalInProc unchanged.
    if (!Data_ || Data_->Status != tsStoped)
        return;
    StartDL(CurInd_);
}

bool TDownloadQueue::Busy() const {
    if (!Data_ || finished_)
        return false;
    const TTaskStatus status = Data_->Status;
    // A paused task still counts as under way, since its file is unfinished.
    return status == tsLoading || status == tsReady || status == tsStoped;
}

void TDownloadQueue::Cancel() {
    timerOn_ = false;
    if (!Data_)
        return;
    Pause();
    // Pause may not stop a task that already ended, and then the status is not tsStoped and the
    // file is kept. Joining the worker first means the file is closed before it is removed.
    threads_.Wait(Data_.get());
    if (Data_->Status == tsStoped && Data_->StartedFromNothing)
        QFile::remove(Data_->Path());
}
