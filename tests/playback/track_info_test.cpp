/*
 * Tests TLorvaneBinding, which loads a tag library module from a folder and keeps calls into it
 * from overlapping. It also tests GetTrackInfo, which combines the engine unit's figures for the
 * open file with a name from the binding. The fake module under FAKE_LORVANE_DIR comes as a "full"
 * and a "broken" build. The test against the real library is built only when VORNEL_HAVE_LORVANE
 * is defined. TrackInfo tests use the UnitTest fixture, so each one opens its files in a fresh
 * engine unit and temporary folder.
 */
#include "playback/lorvane_binding.h"
#include "playback/track_info.h"
#include "playback/unit_fixture.h"

#include <dlfcn.h>

#include <thread>
#include <vector>

namespace {

using TrackInfo = UnitTest;

// Load fails on an empty folder and on the broken module, and the error text names the export that
// module lacks. Loading the full module twice still reports success the second time.
TEST(LorvaneBinding, FailsWithoutTheModuleOrWithAnExportMissing) {
    TLorvaneBinding binding;
    QTemporaryDir empty;
    EXPECT_FALSE(binding.Load(empty.path()));
    QString error;
    EXPECT_FALSE(binding.Load(QStringLiteral(FAKE_LORVANE_DIR "/broken"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ShowTagDLGFromFile"))) << error.toStdString();
    EXPECT_FALSE(binding.IsLoaded());
    // An unloaded binding answers with no value and zero.
    EXPECT_FALSE(binding.GetTag2List(QStringLiteral("/x.mp3")).has_value());
    EXPECT_EQ(binding.ShowTagDLGFromFile(QStringLiteral("/x.mp3"), 5), 0u);
    EXPECT_TRUE(binding.Load(QStringLiteral(FAKE_LORVANE_DIR "/full")));
    EXPECT_TRUE(binding.Load(QStringLiteral(FAKE_LORVANE_DIR "/full"))); // bound already
}

// Four threads make 40 calls each, two threads per call kind. The odd threads make the 80 name
// lookups, and every one must return the fake's name. The fake module counts calls that ran inside
// it at the same time, and FakeLorvaneOverlaps exposes that count.
TEST(LorvaneBinding, CallsFromSeveralThreadsNeverOverlapInTheLibrary) {
    TLorvaneBinding binding;
    ASSERT_TRUE(binding.Load(QStringLiteral(FAKE_LORVANE_DIR "/full")));
    std::vector<std::thread> threads;
    std::atomic<int> named{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // Odd threads look names up; even threads call the dialog entry, which the test
                // expects to answer 42 for 41.
                if (t % 2)
                    named +=
                        binding.GetTag2List(QStringLiteral("/music/a.mp3")) == QStringLiteral("Fake- Name");
                else
                    EXPECT_EQ(binding.ShowTagDLGFromFile(QStringLiteral("/music/a.mp3"), 41), 42u);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(named, 80);
    // The fake gives no name for a .wav path.
    EXPECT_FALSE(binding.GetTag2List(QStringLiteral("/music/a.wav")).has_value());
    // RTLD_NOLOAD returns the module the binding already loaded without loading it again, so
    // dlclose only drops the reference this call added.
    void* handle = dlopen(FAKE_LORVANE_DIR "/full/Lorvane.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto overlaps = reinterpret_cast<int (*)()>(dlsym(handle, "FakeLorvaneOverlaps"));
    ASSERT_NE(overlaps, nullptr);
    EXPECT_EQ(overlaps(), 0);
    dlclose(handle);
}

// The mp3 is named by the binding, while the wav, for which the fake has no name, falls back to
// its base name. Time is whole seconds and matches the 2-second tone. A missing file gives an
// empty name and zero time, even with the wav still open in the unit.
TEST_F(TrackInfo, FiguresOfTheCurrentChannelWithTheLibrarysName) {
    TLorvaneBinding fake;
    ASSERT_TRUE(fake.Load(QStringLiteral(FAKE_LORVANE_DIR "/full")));
    const QString mp3 = Tone(QStringLiteral("x.mp3"), 2);
    ASSERT_TRUE(unit_->EngineOpen(mp3));
    TBaseInfo info = GetTrackInfo(*unit_, &fake, mp3);
    EXPECT_EQ(info.Name, QStringLiteral("Fake- Name"));
    EXPECT_EQ(info.Time, 2);
    EXPECT_EQ(info.SampleRate, 44100);
    EXPECT_GT(info.BitRate, 100);

    const QString wav = Tone(QStringLiteral("Band - Song.wav"), 1);
    ASSERT_TRUE(unit_->EngineOpen(wav));
    EXPECT_EQ(GetTrackInfo(*unit_, &fake, wav).Name, QStringLiteral("Band - Song"));
    const TBaseInfo missing = GetTrackInfo(*unit_, &fake, Path(QStringLiteral("gone.mp3")));
    EXPECT_TRUE(missing.Name.isEmpty());
    EXPECT_EQ(missing.Time, 0);
}

#ifdef VORNEL_HAVE_LORVANE
// With the real library, the mp3's ID3v2.3 artist and title form the name as "artist- title",
// while the wav keeps its base name.
TEST_F(TrackInfo, RealTagLibraryNamesAnMp3ByItsTagsAndAWavByItsFileName) {
    TLorvaneBinding lorvane;
    ASSERT_TRUE(lorvane.Load(enginetest::TestBinDir() + QStringLiteral("/Modules")));
    const QString mp3 = Path(QStringLiteral("file name.mp3"));
    ASSERT_TRUE(enginetest::MakeWithFfmpeg(QStringLiteral("sine=f=440:d=2"), mp3,
                                           {QStringLiteral("-id3v2_version"), QStringLiteral("3"),
                                            QStringLiteral("-metadata"), QStringLiteral("artist=A"),
                                            QStringLiteral("-metadata"), QStringLiteral("title=T")}));
    ASSERT_TRUE(unit_->EngineOpen(mp3));
    EXPECT_EQ(GetTrackInfo(*unit_, &lorvane, mp3).Name, QStringLiteral("A- T"));
    const QString wav = Tone(QStringLiteral("Keep Me.wav"), 1);
    ASSERT_TRUE(unit_->EngineOpen(wav));
    EXPECT_EQ(GetTrackInfo(*unit_, &lorvane, wav).Name, QStringLiteral("Keep Me"));
}
#endif

} // namespace
