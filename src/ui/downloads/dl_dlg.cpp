/*
 * Drives one download window. The wrapped queue does the work, and a one-second timer calls
 * TimerStep, which advances the queue and copies its view into the bars and labels. The queue
 * starts on the first show, after the caller has added tasks with AddToList. Callers learn the
 * window is through from the shared end flag and the Ended signal. MarkEnded sets the flag on
 * every call but emits Ended only once.
 */
#include "ui/downloads/dl_dlg.h"

#include "vk/download_text.h"
#include "vk/download_threads.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kPauseText = QStringLiteral("Приостановить");
const QString kResumeText = QStringLiteral("Возобновить");

QProgressBar* MakeBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

// The minimum width fits a long size figure, so the label does not resize the window as the
// figures grow.
QLabel* MakeValue(QWidget* parent, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(
        label->fontMetrics().horizontalAdvance(QStringLiteral("8 888,8 Мб из 8 888,8 Мб")));
    return label;
}

} // namespace

TDL_DLG::TDL_DLG(TDownloadThreads& threads, QWidget* parent) : QDialog(parent), queue_(threads) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Загрузка 0%"));
    setMinimumWidth(420);

    fileLabel_ = new QLabel(this);
    fileLabel_->setTextFormat(Qt::PlainText);
    currentBar_ = MakeBar(this);
    currentPercent_ = new QLabel(QStringLiteral("0%"), this);
    totalBar_ = MakeBar(this);
    totalPercent_ = new QLabel(QStringLiteral("0%"), this);
    // Both percent labels get the width of "100%", so the bars keep one length as the text
    // changes.
    const int percentWidth = currentPercent_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8;
    currentPercent_->setMinimumWidth(percentWidth);
    totalPercent_->setMinimumWidth(percentWidth);
    loadedLabel_ = MakeValue(this, SizeText(0));
    speedLabel_ = MakeValue(this);
    elapsedLabel_ = MakeValue(this, QStringLiteral("00:00:00"));
    failureLabel_ = new QLabel(this);
    failureLabel_->setTextFormat(Qt::PlainText);
    failureLabel_->setWordWrap(true);
    failureLabel_->setStyleSheet(QStringLiteral("color: #b00000;"));
    failureLabel_->hide();
    pauseButton_ = new QPushButton(kPauseText, this);
    cancelButton_ = new QPushButton(QStringLiteral("Отмена"), this);

    auto* bars = new QGridLayout;
    bars->addWidget(new QLabel(QStringLiteral("Текущий файл:"), this), 0, 0, 1, 2);
    bars->addWidget(currentBar_, 1, 0);
    bars->addWidget(currentPercent_, 1, 1);
    bars->addWidget(new QLabel(QStringLiteral("Всего:"), this), 2, 0, 1, 2);
    bars->addWidget(totalBar_, 3, 0);
    bars->addWidget(totalPercent_, 3, 1);
    bars->setColumnStretch(0, 1);

    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Загружено:"), this), 0, 0);
    figures->addWidget(loadedLabel_, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Скорость:"), this), 1, 0);
    figures->addWidget(speedLabel_, 1, 1);
    figures->addWidget(new QLabel(QStringLiteral("Прошло времени:"), this), 2, 0);
    figures->addWidget(elapsedLabel_, 2, 1);
    figures->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pauseButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel_);
    layout->addLayout(bars);
    layout->addLayout(figures);
    layout->addWidget(failureLabel_);
    layout->addLayout(buttons);

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TDL_DLG::TimerStep);
    connect(pauseButton_, &QPushButton::clicked, this, &TDL_DLG::PauseClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TDL_DLG::CancelClick);
}

// Sets the flag also for a window deleted without being closed, as by the service's destructor, so
// anyone waiting on it stops.
TDL_DLG::~TDL_DLG() {
    *DLEnd = true;
}

void TDL_DLG::AddToList(const QString& url, const QString& name) {
    queue_.AddToList(url, name);
}

void TDL_DLG::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing again after a hide must not restart the queue, so only the first show begins it and
    // sizes the total bar.
    if (begun_)
        return;
    begun_ = true;
    queue_.Begin(QDateTime::currentDateTime());
    totalBar_->setRange(0, queue_.View().totalMax);
    if (queue_.Data())
        fileLabel_->setText(queue_.Data()->FileName);
    if (queue_.TimerOn())
        timer_.start();
    // A queue that is through at once, such as an empty list, closes the window through the event
    // loop after showEvent has returned, rather than inside it.
    if (queue_.Finished())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

QString TDL_DLG::FailureText() const {
    return queue_.View().failure;
}

void TDL_DLG::MarkEnded() {
    *DLEnd = true;
    // std::exchange returns the old ended_, so only the first call emits Ended; later calls just
    // set the flag again.
    if (!std::exchange(ended_, true))
        emit Ended();
}

void TDL_DLG::TimerStep() {
    queue_.Tick(QDateTime::currentDateTime());
    ShowView();
    if (queue_.Finished()) {
        timer_.stop();
        // With no failure the window closes, which ends it through closeEvent. With a failure it
        // stays open as a report, but is marked ended at once so waiters and the total progress
        // stop counting it.
        if (queue_.Failed() == 0) {
            close();
            return;
        }
        // Nothing runs any more; the window stays to say what failed.
        pauseButton_->setEnabled(false);
        cancelButton_->setText(QStringLiteral("Закрыть"));
        MarkEnded();
        return;
    }
    // A step that started the next task switched the timer on again.
    if (!queue_.TimerOn())
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

void TDL_DLG::ShowView() {
    const TDownloadView& view = queue_.View();
    currentBar_->setRange(0, view.currentMax);
    currentBar_->setValue(view.currentPos);
    currentPercent_->setText(view.currentPercent);
    totalBar_->setRange(0, view.totalMax);
    // totalPos is capped at totalMax so the bar is never given a value past its range.
    totalBar_->setValue(std::min(view.totalPos, view.totalMax));
    totalPercent_->setText(view.totalPercentText);
    loadedLabel_->setText(view.loaded);
    speedLabel_->setText(view.speed);
    if (!view.elapsed.isEmpty())
        elapsedLabel_->setText(view.elapsed);
    if (!view.caption.isEmpty())
        setWindowTitle(view.caption);
    if (queue_.Data())
        fileLabel_->setText(queue_.Data()->FileName);
    failureLabel_->setText(view.failure);
    failureLabel_->setVisible(!view.failure.isEmpty());
    emit ProgressChanged(view.totalPercent);
}

void TDL_DLG::PauseClick() {
    // The queue may refuse to resume or to pause, so the button text and the timer change only
    // when Paused actually flipped.
    if (queue_.Paused()) {
        queue_.Resume();
        if (queue_.Paused())
            return;
        pauseButton_->setText(kPauseText);
        timer_.start();
        return;
    }
    queue_.Pause();
    if (!queue_.Paused())
        return;
    timer_.stop();
    pauseButton_->setText(kResumeText);
}

void TDL_DLG::CancelClick() {
    // Only a busy queue asks for confirmation; an idle one, or a finished one whose button reads
    // Закрыть, closes directly. Answering No leaves everything running.
    if (queue_.Busy()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("WARNING"),
                        QStringLiteral("Идет загрузка.\nВы действильно хотите завершить ее ?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (box.exec() != QMessageBox::Yes)
            return;
        timer_.stop();
        queue_.Cancel();
    }
    close();
}

void TDL_DLG::reject() {
    // Escape closes the way the window's close button does: the running transfer finishes on its
    // own, the tasks after it are not loaded.
    close();
}

// Every way out passes here: the timer stops so no step runs on a closing window, and the window
// is marked ended before WA_DeleteOnClose deletes it.
void TDL_DLG::closeEvent(QCloseEvent* event) {
    timer_.stop();
    MarkEnded();
    event->accept();
}
