#pragma once

#include "vk/download_curl.h"
#include "vk/download_task.h"

#include <functional>

struct TTransferOptions {
    TTransferLimits limits;
    // Bytes this user may still write in a folder; negative when unknown. Empty: statvfs.
    std::function<qint64(const QString& folder)> availableBytes;
};

// Bytes the calling user may still write in folder (statvfs f_bavail: the space root keeps back is
// not ours to fill). -1 when the folder cannot be asked.
qint64 AvailableBytes(const QString& folder);

// The size query: a HEAD request on the task's link. Ready with the size (negative when the server
// names none) or tsError with the reason in ErrorText.
void QueryTaskSize(TTask& task, const TTransferOptions& options);

// The transfer: a GET of the task's link into its file, continuing a file the task already began.
// Ends tsLoad, tsError, or tsStoped when the user stopped it.
void FetchTaskFile(TTask& task, const TTransferOptions& options);

// One whole task: size query, the checks, then the transfer. Runs on a worker thread.
void RunTask(TTask& task, const TTransferOptions& options);
