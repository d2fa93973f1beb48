#include "vk/download_transfer.h"

#include "vk/download_head.h"
#include "vk/download_names.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

#include <algorithm>

namespace {

const QString kNoErrors = QStringLiteral("Ошибок нет");

// A task the user stopped stays stopped: its failure is only the stop taking effect.
void SetStatusUnlessStopped(TTask& task, TTaskStatus status) {
    TTaskStatus current = task.Status;
    while (current != tsStoped && !task.Status.compare_exchange_weak(current, status)) {
    }
}

void Fail(TTask& task, const QString& reason) {
    task.SetErrorText(reason);
    SetStatusUnlessStopped(task, tsError);
}

// Why a request failed, in words the download window can show.
QString CurlFailureText(CURLcode rc, CURL* handle) {
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Сервер не найден");
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Сервер недоступен");
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        return QStringLiteral("Сервер ответил ошибкой HTTP ") + QString::number(status);
    }
    default:
        return QStringLiteral("Ошибка сети (") + QString::fromUtf8(curl_easy_strerror(rc)) + u')';
    }
}

// Why the target file could not be made.
QString CannotCreateText(const QString& path, const QString& systemText) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return QStringLiteral("Нет папки ") + folder.filePath();
    if (!CanWriteFilesInto(folder.filePath()))
        return QStringLiteral("Нет прав на запись в папку ") + folder.filePath();
    return QStringLiteral("Не удалось создать файл (") + systemText + u')';
}

// The state one GET shares with curl's callbacks.
struct Transfer {
    TTask* task = nullptr;
    QFile* file = nullptr;
    ResponseHead head;
    qint64 requestedStart = 0;
    qint64 start = 0;    // where this response's body lands in the file
    qint64 received = 0; // body bytes of this transfer
    bool bodyBegun = false;
    QString failure;
    QElapsedTimer clock;
};

size_t WriteBody(char* data, size_t size, size_t count, void* target) {
    auto* t = static_cast<Transfer*>(target);
    const size_t length = size * count;
    // The bodies of redirects and error pages are not the file.
    if (t->head.status >= 300)
        return length;
    if (!t->bodyBegun) {
        t->bodyBegun = true;
        if (t->head.status == 206) {
            if (RangeStart(t->head.contentRange) != t->requestedStart) {
                t->failure = QStringLiteral("Сервер прислал не ту часть файла");
                return 0;
            }
        } else if (t->requestedStart > 0) {
            // The whole file came instead of its rest: write it again from the start, appending
            // it would corrupt the file.
            if (!t->file->resize(0) || !t->file->seek(0)) {
                t->failure = t->file->errorString();
                return 0;
            }
            t->start = 0;
        }
    }
    const qint64 written = t->file->write(data, static_cast<qint64>(length));
    if (written != static_cast<qint64>(length)) {
        t->failure = t->file->errorString();
        return 0;
    }
    t->received += written;
    t->task->LoadSize = t->start + t->received;
    return length;
}

// The size query has no body to count; it only has to notice a stop.
int StopCheck(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TTask*>(target)->Status == tsStoped ? 1 : 0;
}

int Progress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(target);
    const qint64 seconds = t->clock.elapsed() / 1000;
    // Bytes of this transfer only: counting a resumed file's earlier part would inflate the speed.
    if (t->received > 0 && seconds > 0)
        t->task->Speed = t->received / seconds;
    return t->task->Status == tsStoped ? 1 : 0;
}

} // namespace

qint64 AvailableBytes(const QString& folder) {
    struct statvfs info {};
    if (statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}

void QueryTaskSize(TTask& task, const TTransferOptions& options) {
    task.TotalSize = 0;
    task.SetLastModified({});
    DownloadCurl curl;
    if (!curl.Open(task.LinkToFile, options.limits))
        return Fail(task, curl.Handle() ? QString::fromUtf8(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL))
                                        : QStringLiteral("curl недоступен"));
    CURL* h = curl.Handle();
    ResponseHead head;
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &head);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, StopCheck);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &task);
    QString refused;
    const CURLcode rc = curl.Perform(refused);
    if (rc != CURLE_OK)
        return Fail(task, refused.isEmpty() ? CurlFailureText(rc, h) : refused);
    curl_off_t length = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_off_t modified = -1;
    curl_easy_getinfo(h, CURLINFO_FILETIME_T, &modified);
    task.TotalSize = length;
    if (modified >= 0)
        task.SetLastModified(QDateTime::fromSecsSinceEpoch(modified));
    task.SetErrorText(kNoErrors);
    SetStatusUnlessStopped(task, tsReady);
}

void FetchTaskFile(TTask& task, const TTransferOptions& options) {
    const QString path = task.Path();
    const qint64 total = task.TotalSize;
    const QFileInfo info(path);
    if (task.Status == tsStoped)
        return;
    if (info.isDir())
        return Fail(task, QStringLiteral("На месте файла папка"));
    if (info.exists() && info.size() >= total) {
        // Already whole (or larger): kept untouched.
        task.LoadSize = info.size();
        task.SetErrorText(kNoErrors);
        SetStatusUnlessStopped(task, tsLoad);
        return;
    }
    QFile file(path);
    bool opened = false;
    if (info.exists() && task.LoadSize <= 0 && info.size() < total) {
        // A fresh task does not trust a shorter file it did not write itself.
        opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    } else if (info.exists()) {
        opened = file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    } else {
        opened = file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
        if (opened)
            task.StartedFromNothing = true;
    }
    if (!opened)
        return Fail(task, CannotCreateText(path, file.errorString()));
    // The file's own length, not the last progress figure, says where it goes on: bytes written after
    // the last report would otherwise come twice.
    const qint64 start = file.size();
    task.LoadSize = start;
    if (start >= total) {
        task.SetErrorText(kNoErrors);
        SetStatusUnlessStopped(task, tsLoad);
        return;
    }
    if (!file.seek(start))
        return Fail(task, file.errorString());

    DownloadCurl curl;
    if (!curl.Open(task.LinkToFile, options.limits))
        return Fail(task, curl.Handle() ? QString::fromUtf8(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL))
                                        : QStringLiteral("curl недоступен"));
    CURL* h = curl.Handle();
    Transfer t;
    t.task = &task;
    t.file = &file;
    t.requestedStart = start;
    t.start = start;
    const QByteArray range = QByteArray::number(start) + '-';
    if (start > 0)
        curl_easy_setopt(h, CURLOPT_RANGE, range.constData());
    // No CURLOPT_FAILONERROR: a 416 answer's Content-Range is needed below.
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t.head);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);

    // Paused before it began: leave the file as it is.
    TTaskStatus current = task.Status;
    do {
        if (current == tsStoped)
            return;
    } while (!task.Status.compare_exchange_weak(current, tsLoading));
    task.Speed = 0;
    task.SetTimeBegin(QDateTime::currentDateTime());
    t.clock.start();
    QString refused;
    const CURLcode rc = curl.Perform(refused);
    task.SetTimeEnd(QDateTime::currentDateTime());
    const bool flushed = file.flush();
    file.close();
    if (task.Status == tsStoped)
        return;
    if (rc == CURLE_OK && t.head.status == 416) {
        // Nothing left to send: done when the server's length is what the file already holds.
        qint64 complete = -1;
        RangeStart(t.head.contentRange, &complete);
        if (complete >= 0 && start >= complete) {
            task.SetErrorText(kNoErrors);
            SetStatusUnlessStopped(task, tsLoad);
            return;
        }
    }
    if (rc == CURLE_OK && t.head.status >= 300)
        return Fail(task, QStringLiteral("Сервер ответил ошибкой HTTP ") + QString::number(t.head.status));
    if (rc != CURLE_OK) {
        QString reason = !refused.isEmpty() ? refused : t.failure;
        if (reason.isEmpty())
            reason = CurlFailureText(rc, h);
        return Fail(task, reason);
    }
    if (!flushed)
        return Fail(task, file.errorString());
    if (task.LoadSize < total)
        return Fail(task, QStringLiteral("Передача оборвалась"));
    // The folder may have gone while the file was written into it.
    if (!QFileInfo::exists(path))
        return Fail(task, QStringLiteral("Файл пропал"));
    SetStatusUnlessStopped(task, tsLoad);
}

void RunTask(TTask& task, const TTransferOptions& options) {
    if (task.Status == tsStoped)
        return;
    QueryTaskSize(task, options);
    if (task.Status == tsError || task.Status == tsStoped)
        return;
    const qint64 total = task.TotalSize;
    if (total < 0)
        return Fail(task, QStringLiteral("Сервер не сообщил размер файла"));
    // A folder that takes no files would read as one without space below.
    const QString folder = QFileInfo(task.Path()).absolutePath();
    if (QFileInfo(folder).isDir() && !CanWriteFilesInto(folder))
        return Fail(task, QStringLiteral("Нет прав на запись в папку ") + folder);
    if (total > 0) {
        const qint64 have = QFileInfo(task.Path()).isFile() ? QFileInfo(task.Path()).size() : 0;
        const qint64 available =
            options.availableBytes ? options.availableBytes(task.Directory) : AvailableBytes(task.Directory);
        if (available >= 0 && available < total - std::min(have, total))
            return Fail(task, QStringLiteral("Недостаточно места на диске"));
    }
    FetchTaskFile(task, options);
}
