// Loads and saves a 100,000-track .vnpl and sets the load speed beside the floor of merely reading the
// file and splitting it into lines, measured in the same run. Goal: loading within 5x of that floor.
#include "playlist/list_text.h"
#include "playlist/track_list_model.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kTracks = 100000;
constexpr int kRounds = 3;

double BestSeconds(const std::function<void()>& run) {
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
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

    const double save = BestSeconds([&] { source.VNPL_Save(path, source.ListHeader(), TPlayListFormat::VNPL); });
    const qint64 bytes = QFileInfo(path).size();

    qsizetype lines = 0;
    const double floor = BestSeconds([&] {
        const auto data = ReadListFile(path);
        lines = data ? DecodeListLines(*data).size() : 0;
    });

    int loaded = 0;
    const double load = BestSeconds([&] {
        TPlayListModel list;
        list.VNPL_Load(path, true);
        loaded = list.Count();
    });

    if (loaded != kTracks || lines != kTracks + 3) {
        std::fprintf(stderr, "the list did not round-trip: %d tracks, %lld lines\n", loaded,
                     static_cast<long long>(lines));
        return 1;
    }
    std::printf("list file: %d tracks, %.1f MB\n", kTracks, bytes / 1e6);
    std::printf("save:  %8.0f tracks/s  (%.3f s)\n", kTracks / save, save);
    std::printf("load:  %8.0f tracks/s  (%.3f s)\n", kTracks / load, load);
    std::printf("floor: %8.0f lines/s   (%.3f s, read the file and split its lines)\n", kTracks / floor, floor);
    std::printf("load / floor: %.2fx (goal: within 5x)\n", load / floor);
    return 0;
}
