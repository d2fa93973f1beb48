#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// What became of one file of a scan (the scanner module's VornelLoudnessOutcome values).
enum class TLoudnessOutcome { Written = 0, MeasureFailed, Silent, NoTagForFormat, WriteFailed, Cancelled };

struct TLoudnessFileResult {
    QString path;
    TLoudnessOutcome outcome = TLoudnessOutcome::Cancelled;
    QString error; // the scanner's own words, in English
    bool measured = false;
    double integratedLufs = 0;
    double truePeak = 0;
    bool inAlbum = false;
    QString album;
    double albumLufs = 0;
    double albumPeak = 0;
};

// One loudness scan in the background: the scanner module (loaded at the first scan, kept for the
// rest of the run) measures and tags the files on a thread of this object's, and the figures come
// back as signals on the interface thread. Destroying the job cancels the scan and waits for it.
class TLoudnessJob : public QObject {
    Q_OBJECT
public:
    // modulePath: the scanner module, Modules/VornelLoudness.so of the program folder.
    explicit TLoudnessJob(QString modulePath, QObject* parent = nullptr);
    ~TLoudnessJob() override;

    // Starts measuring and tagging files; false (error says why, in English) when the module cannot
    // be loaded or a scan already runs.
    bool Start(const QStringList& files, QString* error);
    // Asks the scan to stop; Finished follows once it has.
    void Cancel();
    bool Running() const { return running_; }

signals:
    void Progress(int done, int total);
    void Finished(const std::vector<TLoudnessFileResult>& results, bool cancelled);

private:
    QString modulePath_;
    std::jthread thread_;
    std::int32_t cancel_ = 0; // read by the module atomically
    bool running_ = false;
};
