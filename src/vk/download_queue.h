#pragma once

#include "vk/download_task.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class TDownloadThreads;

// What the download window shows after a step of its timer.
struct TDownloadView {
    int currentMax = 100;
    int currentPos = 0;
    QString currentPercent; // "37%", empty while the size is unknown
    int totalMax = 100;
    int totalPos = 0;
    int totalPercent = 0;
    QString totalPercentText;
    QString loaded;  // "1,2 Мб из 4,0 Мб"
    QString speed;   // "350,0 Кб/с"
    QString elapsed; // "00:01:05", empty until the transfer began
    QString caption; // "Загрузка: 37% [name]"
    // "Ошибка: name: why" for each task that failed so far, one a line; empty when none did.
    QString failure;
};

// The list of a download window and its once-a-second step: which task runs, the bars and texts,
// pause, resume and cancel. The window only shows what this says and runs its timer.
class TDownloadQueue {
public:
    explicit TDownloadQueue(TDownloadThreads& threads);

    // A task for url into name (folder and file name); the texts are trimmed, an empty or dots-only
    // file name becomes "Без названия".
    void AddToList(const QString& url, const QString& name);
    const std::vector<std::shared_ptr<TTask>>& DlList() const { return DlList_; }
    int CurInd() const { return CurInd_; }
    const std::shared_ptr<TTask>& Data() const { return Data_; }

    // The window was shown: the clock starts and the first task with it.
    void Begin(const QDateTime& now);
    // Starts the task at ind (ignored out of range) and switches the timer on.
    void StartDL(int ind);
    // The timer's step. Starts the next task when the current one ended.
    void Tick(const QDateTime& now);
    const TDownloadView& View() const { return view_; }
    bool TimerOn() const { return timerOn_; }
    // Every task had its turn: the window closes, unless one failed.
    bool Finished() const { return finished_; }
    // Tasks that ended with an error; a finished queue with failures does not count as complete.
    int Failed() const { return static_cast<int>(failed_.size()); }

    bool Paused() const { return paused_; }
    // Stops the running task; the timer stops with it.
    void Pause();
    // Continues the stopped task from what its file holds.
    void Resume();
    // Stops the running task and, once its worker let go of the file, deletes the file when this
    // window created it where none was. A file that was there before is never deleted.
    void Cancel();
    // Whether cancelling needs the user's word: a task is under way.
    bool Busy() const;

private:
    TDownloadThreads& threads_;
    std::vector<std::shared_ptr<TTask>> DlList_;
    int CurInd_ = 0;
    std::shared_ptr<TTask> Data_;
    qint64 TotalInProc = 0;
    QDateTime TimeBegin;
    TDownloadView view_;
    bool timerOn_ = false;
    bool finished_ = false;
    bool paused_ = false;
    std::vector<std::shared_ptr<TTask>> failed_;
};
