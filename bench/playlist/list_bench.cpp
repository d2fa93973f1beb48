// Loads and saves a 100,000-track .vnpl and sets the load speed beside the floor of merely reading the
// file and splitting it into text lines, measured in the same run. Goal: loading within 5x of that
// floor. The raw byte split (no decoding) is printed too, as the lowest conceivable figure.
#include "playlist/track_list_model.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kTracks = 100000;
// The machine may be shared: the best of several rounds, with load and floor taking turns, keeps
// both figures under the same conditions.
constexpr int kRounds = 7;

// Processor time of this thread: on a busy machine wall time mostly measures the other processes.
double CpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double Seconds(const std::function<void()>& run) {
    const double start = CpuNow();
    run();
    return CpuNow() - start;
}

void FillList(TPlayListModel& list) {
    for (int i = 0; i < kTracks; ++i) {
        auto t = std::make_unique<TTrackData>();
        t->filename = QStringLiteral("/home/user/Музыка/Исполнитель %1/Альбом %2/%3 - Песня.flac")
                          .arg(i % 300)
                          .arg(i % 40)
                          .arg(i % 20);
        t->Name = QStringLiteral("Исполнитель %1 - Песня номер %2").arg(i % 300).arg(i);
        t->OrigName = QStringLiteral("%1 - Песня").arg(i % 20);
        t->time = 120 + i % 400;
        t->Format = QStringLiteral("FLAC");
        t->BitRate = 900 + i % 100;
        t->Freq = 44100;
        t->InBest = i % 50 == 0;
        t->VKFlag = i % 10 == 0;
        if (t->VKFlag) {
            t->aid = QString::number(100000 + i);
            t->owner_id = QString::number(5000 + i % 77);
        }
        list.AddItem_(std::move(t));
    }
}

} // namespace

int main() {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("bench.vnpl"));
    TPlayListModel source;
    FillList(source);

    double save = 1e30, load = 1e30, byteFloor = 1e30, textFloor = 1e30;
    qsizetype byteLines = 0, textLines = 0;
    int loaded = 0;
    // Results stay alive until the next round, so freeing them is not counted as reading.
    QList<QByteArray> byteResult;
    QStringList textResult;
    std::optional<TPlayListModel> list;
    for (int round = 0; round < kRounds; ++round) {
        save = std::min(save, Seconds([&] { source.VNPL_Save(path, source.ListHeader(), TPlayListFormat::VNPL); }));

        byteResult.clear();
        byteFloor = std::min(byteFloor, Seconds([&] {
                                 QFile file(path);
                                 if (file.open(QIODevice::ReadOnly))
                                     byteResult = file.readAll().split('\n');
                             }));
        byteLines = byteResult.size() - 1;

        textResult.clear();
        textFloor = std::min(textFloor, Seconds([&] {
                                 QFile file(path);
                                 if (file.open(QIODevice::ReadOnly))
                                     textResult = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
                             }));
        textLines = textResult.size() - 1;

        list.reset();
        load = std::min(load, Seconds([&] {
                            list.emplace();
                            list->VNPL_Load(path, true);
                        }));
        loaded = list->Count();
    }
    const qint64 bytes = QFileInfo(path).size();

    if (loaded != kTracks || byteLines != kTracks + 3 || textLines != kTracks + 3) {
        std::fprintf(stderr, "the list did not round-trip: %d tracks, %lld/%lld lines\n", loaded,
                     static_cast<long long>(byteLines), static_cast<long long>(textLines));
        return 1;
    }
    std::printf("list file: %d tracks, %.1f MB\n", kTracks, bytes / 1e6);
    std::printf("processor time per operation, best of %d rounds\n", kRounds);
    std::printf("save:  %8.0f tracks/s  (%.3f s)\n", kTracks / save, save);
    std::printf("load:  %8.0f tracks/s  (%.3f s)\n", kTracks / load, load);
    std::printf("floor: %8.0f lines/s   (%.3f s: read the file, decode it, split it into text lines)\n",
                kTracks / textFloor, textFloor);
    std::printf("bytes: %8.0f lines/s   (%.3f s: read the file, split its bytes at line ends)\n",
                kTracks / byteFloor, byteFloor);
    std::printf("load / floor: %.2fx (goal: within 5x); load / bytes: %.2fx\n", load / textFloor,
                load / byteFloor);
    return 0;
}
