#include "ui/playlist/loudness_job.h"

#include "core/module_loader.h"
#include "loudness/loudness_abi.h"

#include <QFile>
#include <QMetaObject>

namespace {

// The module's table once it checks out; null (error says why) when it does not.
const VornelLoudnessTable* LoadScanner(const QString& path, QString* error) {
    std::string why;
    LoadedModule module = LoadModule(QFile::encodeName(path).toStdString(), {VORNEL_LOUDNESS_ENTRY}, &why);
    if (!module.IsLoaded()) {
        *error = QString::fromStdString(why);
        return nullptr;
    }
    auto entry = reinterpret_cast<VornelLoudnessEntryFn>(module.Symbol(VORNEL_LOUDNESS_ENTRY));
    const VornelLoudnessTable* table = entry ? entry() : nullptr;
    if (!table || table->version != VORNEL_LOUDNESS_ABI_VERSION ||
        table->size < sizeof(VornelLoudnessTable) || !table->Scan) {
        *error = QStringLiteral("%1: not a scanner module of this version").arg(path);
        return nullptr;
    }
    // Never unloaded: FFmpeg, mapped with it, may keep threads and handlers of its own.
    module.Release();
    return table;
}

// Carries progress from the scan's threads to the job on the interface thread. The job outlives
// the scan (its destructor waits for it); an event still queued when it goes is dropped with it.
void OnProgress(void* user, size_t done, size_t total) {
    auto* job = static_cast<TLoudnessJob*>(user);
    QMetaObject::invokeMethod(
        job, [job, done, total] { emit job->Progress(static_cast<int>(done), static_cast<int>(total)); },
        Qt::QueuedConnection);
}

} // namespace

TLoudnessJob::TLoudnessJob(QString modulePath, QObject* parent)
    : QObject(parent), modulePath_(std::move(modulePath)) {
    qRegisterMetaType<std::vector<TLoudnessFileResult>>();
}

TLoudnessJob::~TLoudnessJob() {
    Cancel();
    if (thread_.joinable())
        thread_.join();
}

bool TLoudnessJob::Start(const QStringList& files, QString* error) {
    if (running_) {
        *error = QStringLiteral("a scan is already running");
        return false;
    }
    const VornelLoudnessTable* table = LoadScanner(modulePath_, error);
    if (!table)
        return false;
    if (thread_.joinable())
        thread_.join();
    __atomic_store_n(&cancel_, 0, __ATOMIC_RELAXED);
    running_ = true;
    thread_ = std::jthread([this, table, files] {
        std::vector<QByteArray> paths;
        for (const QString& file : files)
            paths.push_back(QFile::encodeName(file));
        std::vector<VornelLoudnessFile> entries(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i)
            entries[i].path = paths[i].constData();
        const int failed = table->Scan(entries.data(), entries.size(), 1, OnProgress, this, &cancel_);
        std::vector<TLoudnessFileResult> results(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const VornelLoudnessFile& in = entries[i];
            TLoudnessFileResult& out = results[i];
            out.path = files[static_cast<qsizetype>(i)];
            // A scan that could not run at all reports every file as unmeasured.
            out.outcome =
                failed < 0 ? TLoudnessOutcome::MeasureFailed : static_cast<TLoudnessOutcome>(in.outcome);
            out.error = failed < 0 ? QStringLiteral("the scanner failed") : QString::fromUtf8(in.error);
            out.measured = in.measured != 0;
            out.integratedLufs = in.integratedLufs;
            out.truePeak = in.truePeak;
            out.inAlbum = in.inAlbum != 0;
            out.album = QString::fromUtf8(in.album);
            out.albumLufs = in.albumLufs;
            out.albumPeak = in.albumPeak;
        }
        const bool cancelled = __atomic_load_n(&cancel_, __ATOMIC_RELAXED) != 0;
        QMetaObject::invokeMethod(
            this,
            [this, results = std::move(results), cancelled] {
                running_ = false;
                emit Finished(results, cancelled);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void TLoudnessJob::Cancel() {
    __atomic_store_n(&cancel_, 1, __ATOMIC_RELAXED);
}
