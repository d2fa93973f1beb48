/*
 * Lock-guarded accessors for the texts and times the worker thread fills while the window reads
 * them. Each getter returns a copy taken under the task's mutex.
 */
#include "vk/download_task.h"

void TTask::SetErrorText(const QString& text) {
    std::lock_guard lock(mutex_);
    errorText_ = text;
}

QString TTask::ErrorText() const {
    std::lock_guard lock(mutex_);
    return errorText_;
}

void TTask::SetLastModified(const QDateTime& when) {
    std::lock_guard lock(mutex_);
    lastModified_ = when;
}

QDateTime TTask::LastModified() const {
    std::lock_guard lock(mutex_);
    return lastModified_;
}

void TTask::SetTimeBegin(const QDateTime& when) {
    std::lock_guard lock(mutex_);
    timeBegin_ = when;
}

QDateTime TTask::TimeBegin() const {
    std::lock_guard lock(mutex_);
    return timeBegin_;
}

void TTask::SetTimeEnd(const QDateTime& when) {
    std::lock_guard lock(mutex_);
    timeEnd_ = when;
    // The total is computed under the same lock as timeEnd_, so a reader never sees one without
    // the other. It is 0 when no begin was recorded.
    timeTotalMs_ = timeBegin_.isValid() ? timeBegin_.msecsTo(when) : 0;
}

QDateTime TTask::TimeEnd() const {
    std::lock_guard lock(mutex_);
    return timeEnd_;
}

qint64 TTask::TimeTotalMs() const {
    std::lock_guard lock(mutex_);
    return timeTotalMs_;
}
