/*
 * Exercises the engine wrapper against the modules in enginetest::EngineModulesFolder(). Loading
 * must fail if any module is absent or a function table is incomplete or of another ABI, and
 * rounding must send exact halves to the even neighbour. Most tests use the UnitTest fixture,
 * which supplies unit_, core_, dir_ and the Tone and Path helpers. With it they cover the figures
 * of an opened file, failed opens, stopping, cue tracks that share one file, and the ten-band
 * equalizer kept across opens. They also cover setter calls racing with opens on another thread,
 * and device selection.
 */
#include "playback/eq_bands.h"
#include "playback/unit_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

using EngineUnit = UnitTest;

TEST(EngineLoader, FailsWhenAnyModuleIsMissing) {
    const QString built = enginetest::EngineModulesFolder();
    // Each round leaves out one module and copies only the other two into a fresh temporary
    // folder, so the failure can only come from that module and the error text has to name it.
    for (const char* left : {"VornelEngine.so", "VornelMidi.so", "VornelCd.so"}) {
        SCOPED_TRACE(left);
        QTemporaryDir dir;
        for (const QString& file : {QStringLiteral("VornelEngine.so"), QStringLiteral("VornelMidi.so"),
                                    QStringLiteral("VornelCd.so")}) {
            if (file != QLatin1String(left)) {
                ASSERT_TRUE(QFile::copy(built + file, dir.filePath(file)));
            }
        }
        TEngineModules modules;
        QString error;
        EXPECT_FALSE(modules.EngineLoad(dir.path(), &error));
        EXPECT_TRUE(error.contains(QLatin1String(left))) << error.toStdString();
        EXPECT_FALSE(modules.IsLoaded());
    }
}

TEST(EngineLoader, RefusesTablesWithAnEmptyEntryOrAnotherVersion) {
    TEngineModules modules;
    ASSERT_TRUE(modules.EngineLoad(enginetest::EngineModulesFolder()));
    const VornelEngineCoreApi good = *modules.Core();
    EXPECT_TRUE(CoreTableIsComplete(&good, nullptr));

    // Each copy below breaks exactly one thing in an otherwise valid core table; the checker must
    // reject every one and fill in a non-empty reason.
    VornelEngineCoreApi noTag = good;
    noTag.tag_read = nullptr; // the last entry of ABI 1.0
    VornelEngineCoreApi noNotice = good;
    noNotice.channel_set_end_notice = nullptr; // the first entry of ABI 1.1
    VornelEngineCoreApi noCreate = good;
    noCreate.engine_create = nullptr; // the first entry
    VornelEngineCoreApi otherMajor = good;
    otherMajor.abi_major = VORNEL_ENGINE_ABI_MAJOR + 1;
    VornelEngineCoreApi newerMinor = good;
    newerMinor.abi_minor = VORNEL_ENGINE_ABI_MINOR + 1;
    VornelEngineCoreApi shortTable = good;
    // Every entry is still filled here, yet a table_size one pointer short of the struct must be
    // refused.
    shortTable.table_size = sizeof(VornelEngineCoreApi) - sizeof(void*);
    for (const VornelEngineCoreApi* bad :
         {&noTag, &noNotice, &noCreate, &otherMajor, &newerMinor, &shortTable}) {
        QString why;
        EXPECT_FALSE(CoreTableIsComplete(bad, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // Addon tables have their own checker; clearing source_ops alone is enough to fail it, and a
    // null core table must be refused too.
    VornelEngineAddonApi addon = *modules.Addons().front().api;
    EXPECT_TRUE(AddonTableIsComplete(&addon, nullptr));
    addon.source_ops = nullptr;
    EXPECT_FALSE(AddonTableIsComplete(&addon, nullptr));
    EXPECT_FALSE(CoreTableIsComplete(nullptr, nullptr));
}

TEST(EngineRounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        double in;
        int out;
    } cases[] = {{0.5, 0},    {1.5, 2},  {2.5, 2},   {3.5, 4}, {2.4999, 2},
                 {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {7.0, 7}};
    // 2.4999 and 2.5001 show that only exact halves go to the even side, and -0.5 and -1.5 show
    // negatives mirror positives.
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST_F(EngineUnit, OpenGivesTheFiguresOfTheFile) {
    const QString wav = Tone(QStringLiteral("a.wav"), 4.5);
    ASSERT_TRUE(unit_->EngineOpen(wav));
    EXPECT_EQ(unit_->EngineLength(), 4); // 4.5 rounds to the even 4
    EXPECT_EQ(unit_->EngineFrequency(), 44100);
    EXPECT_EQ(unit_->EngineFileSize(), QFileInfo(wav).size());
    EXPECT_EQ(unit_->EngineLoaded(), QFileInfo(wav).size());
    EXPECT_EQ(unit_->EngineBitRate(), 1411);
    EXPECT_EQ(unit_->EnginePosition(), 0);
    EXPECT_FALSE(unit_->EngineAtEnd());
    EXPECT_FALSE(unit_->IsUrlChannel());
}

TEST_F(EngineUnit, FailedOpenLeavesTheUnitStopped) {
    ASSERT_TRUE(unit_->EngineOpen(Tone(QStringLiteral("a.wav"), 1)));
    // The bad inputs are a missing file, an empty path, a folder and an ftp URL; each follows a
    // good open, so the failure must also drop the channel that was there before.
    for (const QString& bad : {Path(QStringLiteral("missing.mp3")), QString(), dir_.path(),
                               QStringLiteral("ftp://127.0.0.1/x.mp3")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(unit_->EngineOpen(bad));
        EXPECT_FALSE(unit_->HasChannel());
        EXPECT_EQ(unit_->EngineLength(), 0);
        EXPECT_EQ(unit_->EngineFrequency(), 0);
        EXPECT_FALSE(unit_->EngineAtEnd());
        unit_->EnginePlay(); // harmless without a channel
        unit_->EngineSeek(3);
    }
}

TEST_F(EngineUnit, StopKeepsTheChannelRewoundAndFreeingStopReleasesIt) {
    ASSERT_TRUE(unit_->EngineOpen(Tone(QStringLiteral("a.wav"), 5)));
    unit_->EngineSeek(3);
    EXPECT_EQ(unit_->EnginePosition(), 3);
    unit_->EngineStop(TStopMode::KeepChannel);
    EXPECT_TRUE(unit_->HasChannel());
    EXPECT_EQ(unit_->EnginePosition(), 0);
    unit_->EngineStop(TStopMode::FreeChannel);
    EXPECT_FALSE(unit_->HasChannel());
}

TEST_F(EngineUnit, TracksOfOneSingleFileSheetOnlySeekAndStopMakesTheNextOpenReopen) {
    const QString file = Tone(QStringLiteral("album.flac"), 8);
    // As the checks below show, the second and third fields are the track's length and its start
    // in the file, in seconds: the second track starts 3 s into the 8 s file and runs 5 s.
    const TCueStruct first{file, 3, 0, true};
    const TCueStruct second{file, 5, 3, true};
    ASSERT_TRUE(unit_->EngineOpenCue(first));
    VornelChannel* channel = unit_->CurrentChannel();
    ASSERT_TRUE(unit_->EngineOpenCue(second));
    EXPECT_EQ(unit_->CurrentChannel(), channel); // same channel: only a seek
    EXPECT_TRUE(unit_->CueMode());
    EXPECT_EQ(unit_->EngineLength(), 5);
    EXPECT_EQ(unit_->EnginePosition(), 0);
    // Positions are relative to the track, so track position 0 is the byte offset of 3 s in the
    // file.
    EXPECT_EQ(core_->channel_position(channel), core_->seconds_to_bytes(channel, 3));
    unit_->EngineSeek(4);
    EXPECT_EQ(unit_->EnginePosition(), 4);
    // Seeking to 4 lands at 3 + 4 = 7 s in the file while the unit reports 4.
    EXPECT_EQ(core_->channel_position(channel), core_->seconds_to_bytes(channel, 7));
    EXPECT_FALSE(unit_->EngineAtEnd());
    unit_->EngineSeek(5);
    // Seeking to the track length, 5, counts as the end even though the file runs on to 8 s.
    EXPECT_TRUE(unit_->EngineAtEnd());

    unit_->EngineStop(TStopMode::KeepChannel); // back to the track start, paused
    EXPECT_EQ(unit_->EnginePosition(), 0);
    EXPECT_TRUE(unit_->HasChannel());
    // After a stop the same track is not just a seek: a channel is made again and placed at the
    // track's 3 s start.
    ASSERT_TRUE(unit_->EngineOpenCue(second)); // play again: the file is opened anew
    EXPECT_NE(unit_->CurrentChannel(), nullptr);
    EXPECT_EQ(unit_->EnginePosition(), 0);
    EXPECT_EQ(core_->channel_position(unit_->CurrentChannel()),
              core_->seconds_to_bytes(unit_->CurrentChannel(), 3));

    // A sheet whose tracks are separate files plays each file whole.
    ASSERT_TRUE(unit_->EngineOpenCue(TCueStruct{Tone(QStringLiteral("t2.wav"), 2), 2, 0, false}));
    EXPECT_FALSE(unit_->CueMode());
    EXPECT_EQ(unit_->EngineLength(), 2);
}

// Reads the equalizer back from the channel by probing effect handles 1 to 16, counting every
// handle that answers as a peaking filter and filing its gain under the band whose centre and
// bandwidth match exactly. Bands with no matching filter stay at 0.
std::array<float, 10> GainsOnChannel(const VornelEngineCoreApi* core, VornelChannel* channel, int* filters) {
    std::array<float, 10> gains{};
    *filters = 0;
    for (uint32_t handle = 1; handle <= 16; ++handle) {
        VornelPeqParams params{};
        if (!core->fx_get_peq(channel, handle, &params))
            continue;
        ++*filters;
        for (size_t band = 0; band < kEqBands.size(); ++band)
            if (params.center == kEqBands[band].center && params.bandwidth == kEqBands[band].bandwidth)
                gains[band] = params.gain;
    }
    return gains;
}

TEST_F(EngineUnit, EqualizerCurveIsStoredWhileOffAppliedWhenOnAndKeptAcrossTracks) {
    ASSERT_TRUE(unit_->EngineOpen(Tone(QStringLiteral("a.wav"), 1)));
    unit_->EngineSetBand(1, EqValueFromSlider(0));   // +15 dB
    unit_->EngineSetBand(10, EqValueFromSlider(30)); // -15 dB
    // Band 11 lies past the ten bands and must be ignored.
    unit_->EngineSetBand(11, 30);                    // no such band
    int filters = 0;
    GainsOnChannel(core_, unit_->CurrentChannel(), &filters);
    EXPECT_EQ(filters, 0); // off: no sound changes

    // Turning it on puts one filter per band on the channel with the stored gains; untouched bands
    // still get a filter, at 0 dB.
    unit_->EngineEqualizer(true);
    std::array<float, 10> gains = GainsOnChannel(core_, unit_->CurrentChannel(), &filters);
    EXPECT_EQ(filters, 10);
    EXPECT_EQ(gains[0], 15.f);
    EXPECT_EQ(gains[9], -15.f);
    EXPECT_EQ(gains[4], 0.f);

    unit_->EngineSetBand(5, EqValueFromSlider(10)); // +5 dB while playing
    // The new file gets a new channel, and its filters are rebuilt from the kept curve, including
    // the band 5 change made on the old channel.
    ASSERT_TRUE(unit_->EngineOpen(Tone(QStringLiteral("b.wav"), 1)));
    gains = GainsOnChannel(core_, unit_->CurrentChannel(), &filters);
    EXPECT_EQ(filters, 10);
    EXPECT_EQ(gains[0], 15.f);
    EXPECT_EQ(gains[4], 5.f);

    unit_->EngineEqualizer(true); // pressing on twice never doubles the filters
    GainsOnChannel(core_, unit_->CurrentChannel(), &filters);
    EXPECT_EQ(filters, 10);
    // Switching off removes every filter but keeps the stored curve, so BandGain(5) still reads 5.
    unit_->EngineEqualizer(false);
    GainsOnChannel(core_, unit_->CurrentChannel(), &filters);
    EXPECT_EQ(filters, 0);
    EXPECT_EQ(unit_->BandGain(5), 5.f);
}

TEST_F(EngineUnit, EqualizerSwitchedOnWithoutAChannelAttachesAtTheNextOpen) {
    // Band 3 with the value 20 reads back at index 2 as +5 dB: bands count from 1, and an
    // equalizer switched on before any channel exists is put on the channel when the file opens.
    unit_->EngineSetBand(3, 20);
    unit_->EngineEqualizer(true);
    EXPECT_TRUE(unit_->EqualizerOn());
    ASSERT_TRUE(unit_->EngineOpen(Tone(QStringLiteral("a.wav"), 1)));
    int filters = 0;
    EXPECT_EQ(GainsOnChannel(core_, unit_->CurrentChannel(), &filters)[2], 5.f);
    EXPECT_EQ(filters, 10);
}

TEST_F(EngineUnit, VolumeAndEqualizerCallsAreSafeWhileAnotherThreadOpens) {
    ASSERT_TRUE(unit_->EngineInit(1, 44100));
    const QString a = Tone(QStringLiteral("a.flac"), 2), b = Tone(QStringLiteral("b.mp3"), 2);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        // The worker alternates two files for up to 30 rounds, playing each one that opens and
        // then opening a one-file cue track, while the main thread keeps calling setters and
        // getters until the worker sets stop.
        for (int i = 0; i < 30 && !stop; ++i) {
            if (unit_->EngineOpen(i % 2 ? a : b))
                unit_->EnginePlay();
            unit_->EngineOpenCue(TCueStruct{a, 1, 1, true});
        }
        stop = true;
    });
    int round = 0;
    while (!stop) {
        // The modulo steps sweep the volume over 0 to 100, the band index over 1 to 10 and the
        // band value over 0 to 30.
        unit_->EngineSetVolume(round % 101, round % 3 == 0);
        unit_->EngineSetBand(round % 10 + 1, round % 31);
        // Every 50th round switches the equalizer, on at multiples of 100 and off in between, so
        // filters are added and removed while opens run.
        if (round % 50 == 0)
            unit_->EngineEqualizer(round % 100 == 0);
        unit_->EnginePosition();
        unit_->EngineAtEnd();
        unit_->EngineLoaded();
        ++round;
    }
    worker.join();
    EXPECT_GT(round, 0);
    // After the race the unit must still hold a channel.
    EXPECT_TRUE(unit_->HasChannel());
}

TEST_F(EngineUnit, DeviceListAndInitOnTheDummyDriver) {
    const QStringList devices = unit_->EngineDeviceList();
    ASSERT_FALSE(devices.isEmpty());
    EXPECT_EQ(devices.first(), "Default");
    EXPECT_TRUE(unit_->EngineInit(1, 44100));
    EXPECT_TRUE(unit_->EngineInit(0, 44100));
    EXPECT_TRUE(unit_->EngineInit(int(devices.size()) + 5, 44100)); // beyond the list: the default
    // The same device refused at 48000 Hz shows that init can fail on the rate alone.
    EXPECT_FALSE(unit_->EngineInit(1, 48000));
}

} // namespace
