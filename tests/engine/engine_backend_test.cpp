// The engine modules map their heavy back-ends (FFmpeg, FluidSynth) only at the first open that
// needs them. Its own executable: the test reads which libraries this process has mapped.
#include "engine/engine_test_support.h"
#include "playback/engine_loader.h"
#include "playback/engine_unit.h"
#include "support/mapped_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace enginetest;

namespace {

// Resident KiB of every mapping whose file name holds name.
long ResidentKib(const std::string& name) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    long kib = 0;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            if (inside)
                kib += std::stol(line.substr(4));
        } else if (line.find(' ') != std::string::npos && line.find(':') > line.find(' ')) {
            inside = line.find(name) != std::string::npos; // a mapping's header line
        }
    }
    return kib;
}

// Opens name decode-only; true when a channel came out (it is released at once).
bool Opens(const TEngineModules& modules, const QString& name) {
    TEngineUnit unit(modules);
    TEngineUnit::TStream stream = unit.EngineCreateStream(name, VORNEL_CHANNEL_DECODE);
    if (!stream.handle)
        return false;
    modules.Core()->channel_free(stream.handle);
    return true;
}

TEST(EngineBackends, HeavyLibrariesAreMappedByTheFirstOpenThatNeedsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=frequency=440:duration=1"), wav));
    const QString junk = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteFile(junk, QByteArray("neither audio nor MIDI\n").repeated(40)));
    const QString mid = dir.filePath(QStringLiteral("song.mid"));
    ASSERT_TRUE(WriteFile(mid, MakeMidi(2)));

    TEngineModules modules;
    QString error;
    ASSERT_TRUE(modules.EngineLoad(EngineModulesFolder(), &error)) << error.toStdString();
    VornelEngine* engine = modules.Core()->engine_create();
    ASSERT_NE(engine, nullptr);
    modules.Core()->engine_destroy(engine);
    for (const char* heavy :
         {"VornelDecode.so", "libavcodec", "libavformat", "libcurl", "VornelMidiSynth.so", "libfluidsynth"})
        EXPECT_FALSE(Mapped(heavy)) << heavy << " is mapped before any open";

    // A file nobody decodes maps the decoder, but its header keeps the synthesiser away.
    EXPECT_FALSE(Opens(modules, junk));
    EXPECT_TRUE(Mapped("VornelDecode.so"));
    EXPECT_TRUE(Mapped("libavcodec"));
    EXPECT_FALSE(Mapped("libfluidsynth"));

    EXPECT_TRUE(Opens(modules, wav));
    EXPECT_TRUE(Opens(modules, mid));
    EXPECT_TRUE(Mapped("VornelMidiSynth.so"));
    EXPECT_TRUE(Mapped("libfluidsynth"));
}

// Front modules copied to a folder of their own, with each back-end missing or replaced by junk.
TEST(EngineBackends, MissingOrBrokenBackEndFailsTheOpenLikeAnUndecodableFile) {
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    const QString wav = source.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=frequency=440:duration=1"), wav));
    const QString mid = source.filePath(QStringLiteral("song.mid"));
    ASSERT_TRUE(WriteFile(mid, MakeMidi(2)));

    for (const bool junk : {false, true}) {
        SCOPED_TRACE(junk ? "junk back-ends" : "missing back-ends");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QStringList fronts{QString::fromLatin1(TEngineModules::kCoreFile)};
        for (const char* file : TEngineModules::kAddonFiles)
            fronts << QString::fromLatin1(file);
        for (const QString& file : fronts) {
            ASSERT_TRUE(QFile::copy(EngineModulesFolder() + file, folder.filePath(file)))
                << file.toStdString();
        }
        for (const char* file : {"VornelDecode.so", "VornelMidiSynth.so"}) {
            if (junk) {
                ASSERT_TRUE(
                    WriteFile(folder.filePath(QString::fromLatin1(file)), QByteArray("not a module")));
            }
        }

        TEngineModules modules;
        QString error;
        ASSERT_TRUE(modules.EngineLoad(folder.path(), &error)) << error.toStdString();
        EXPECT_FALSE(Opens(modules, wav));
        EXPECT_FALSE(Opens(modules, mid));
        EXPECT_FALSE(Opens(modules, wav)); // a failed back-end stays failed, quietly
        EXPECT_FALSE(Opens(modules, QStringLiteral("http://127.0.0.1:9/none.mp3")));
    }
}

} // namespace

// Mapping FFmpeg and probing a file read much of it once; a few seconds after each open that ran
// FFmpeg's format probe those pages go back, and decoding still works on the pages faulted in again.
// A file whose first bytes name its format opens without the probe and touches far less.
TEST(EngineBackends, PagesTouchedByAnOpenGoBackAfterItAndDecodingStillWorks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    const QString aiff = dir.filePath(QStringLiteral("tone.aiff")); // no signature the engine knows
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=frequency=440:duration=2"), mp3));
    ASSERT_TRUE(MakeWithFfmpeg(QStringLiteral("sine=frequency=440:duration=2"), aiff));
    TEngineModules modules;
    QString error;
    ASSERT_TRUE(modules.EngineLoad(EngineModulesFolder(), &error)) << error.toStdString();
    const auto dropsBelow = [](long kib) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResidentKib("libavformat") >= kib && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return ResidentKib("libavformat") < kib;
    };

    long probeTouched = 0; // by the later open that probes
    for (const auto& [what, file] :
         {std::pair{"the open that maps FFmpeg", mp3}, {"a later open that probes", aiff}}) {
        SCOPED_TRACE(what);
        TEngineUnit unit(modules);
        const long beforeOpen = ResidentKib("libavformat");
        TEngineUnit::TStream stream = unit.EngineCreateStream(file, VORNEL_CHANNEL_DECODE);
        ASSERT_NE(stream.handle, nullptr);
        const long afterOpen = ResidentKib("libavformat");
        probeTouched = afterOpen - beforeOpen;
        EXPECT_TRUE(dropsBelow(afterOpen / 2)) << afterOpen << " KiB after the open";

        std::vector<float> block(4096 * 2);
        int64_t frames = 0;
        double energy = 0;
        for (int64_t got; (got = modules.Core()->channel_read(stream.handle, block.data(), 4096)) > 0;) {
            frames += got;
            energy += Rms(block.data(), static_cast<size_t>(got));
        }
        modules.Core()->channel_free(stream.handle);
        EXPECT_NEAR(static_cast<double>(frames), 2.0 * 44100, 2000);
        EXPECT_GT(energy, 0);
    }

    TEngineUnit unit(modules);
    const long before = ResidentKib("libavformat");
    TEngineUnit::TStream stream = unit.EngineCreateStream(mp3, VORNEL_CHANNEL_DECODE);
    ASSERT_NE(stream.handle, nullptr);
    const long touched = ResidentKib("libavformat") - before;
    modules.Core()->channel_free(stream.handle);
    EXPECT_LT(touched, probeTouched / 2)
        << touched << " KiB touched without the probe, " << probeTouched << " KiB with it";
}
