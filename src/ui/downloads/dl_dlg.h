#pragma once

#include "vk/download_queue.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TDownloadThreads;

// The download window ("Загрузка 0%"): works through its list one task at a time and shows the
// current and the total progress once a second. It frees itself when closed; its tasks' workers
// belong to the threads object and may run on. When every task is through it closes by itself,
// unless one failed: it then stays open with what failed and why until the user closes it, while
// counting as ended for those who wait for it.
class TDL_DLG : public QDialog {
    Q_OBJECT
public:
    explicit TDL_DLG(TDownloadThreads& threads, QWidget* parent = nullptr);
    ~TDL_DLG() override;

    void AddToList(const QString& url, const QString& name);
    // Set when the window has closed; the flag outlives the window.
    std::shared_ptr<const bool> EndFlag() const { return DLEnd; }
    const TDownloadQueue& Queue() const { return queue_; }
    // The total percent of the last step.
    int TotalPercent() const { return queue_.View().totalPercent; }

    // The timer's step, also for a screenshot or a test that does not want to wait a second.
    void TimerStep();
    // "Ошибка: ..." lines of the failed tasks; empty while none failed.
    QString FailureText() const;

signals:
    void ProgressChanged(int percent);
    void Ended();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void PauseClick();
    void CancelClick();
    void ShowView();
    void MarkEnded();

    TDownloadQueue queue_;
    QTimer timer_;
    std::shared_ptr<bool> DLEnd = std::make_shared<bool>(false);
    bool begun_ = false;
    bool ended_ = false;

    QLabel* fileLabel_ = nullptr;
    QProgressBar* currentBar_ = nullptr;
    QLabel* currentPercent_ = nullptr;
    QLabel* loadedLabel_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QLabel* elapsedLabel_ = nullptr;
    QLabel* failureLabel_ = nullptr;
    QProgressBar* totalBar_ = nullptr;
    QLabel* totalPercent_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
