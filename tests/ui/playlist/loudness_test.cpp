// "Рассчитать громкость" of the playlist window: which rows a scan covers, its progress window with
// the real scanner module, cancelling, and the summary.
#include "lorvane/file/replay_gain.h"
#include "playlist/list_opener.h"
#include "playlist/playlist_session.h"
#include "support/fake_user_prompts.h"
#include "support/test_files.h"
#include "ui/playlist/loudness_summary.h"
#include "ui/playlist/loudness_targets.h"
#include "ui/playlist/loudness_window.h"
#include "ui/playlist/play_list.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TTrackData> Track(const QString& file, bool vk = false, bool cue = false) {
    // Any name containing "://" becomes a stream track, and anything else becomes a file track.
    auto track = file.contains(QStringLiteral("://")) ? MakeStreamTrack(file) : MakeFileTrack(file);
    track->VKFlag = vk;
    track->CUEFlag = cue;
    return track;
}

TEST(LoudnessTargets, TheSelectedFileWithItsFolderAndNeverStreamsVkCdOrCue) {
    TPlayListModel model;
    model.AddItem_(Track(QStringLiteral("/music/a/1.mp3")));
    model.AddItem_(Track(QStringLiteral("/music/b/x.flac")));
    model.AddItem_(Track(QStringLiteral("/music/a/2.flac")));
    model.AddItem_(Track(QStringLiteral("/music/a/1.mp3")));
    model.AddItem_(Track(QStringLiteral("http://radio.example/live")));
    model.AddItem_(Track(QStringLiteral("https://vk.example/a.mp3"), true));
    model.AddItem_(Track(QStringLiteral("/music/a/Track01.cda")));
    model.AddItem_(Track(QStringLiteral("/music/a/image.flac"), false, true));

    // Row 2 is in /music/a, so its plain-file neighbours there are chosen in list order. The
    // repeated 1.mp3 appears once, and the .cda row and the CUE image are left out without
    // counting as skipped.
    const TLoudnessTargets first = LoudnessTargetsFor(model, 2);
    EXPECT_EQ(first.files, (QStringList{"/music/a/1.mp3", "/music/a/2.flac"}));
    EXPECT_EQ(first.skipped, 0);
    EXPECT_EQ(LoudnessTargetsFor(model, 1).files, QStringList{"/music/b/x.flac"});
    // Rows 4 to 7 are a stream, a VK track, a CD track and a CUE entry. Each selected alone gives
    // no files and one skipped row.
    for (int row : {4, 5, 6, 7}) {
        const TLoudnessTargets none = LoudnessTargetsFor(model, row);
        EXPECT_TRUE(none.files.isEmpty()) << row;
        EXPECT_EQ(none.skipped, 1) << row;
    }
    // No selection, index -1, gives no files and nothing skipped.
    EXPECT_TRUE(LoudnessTargetsFor(model, -1).files.isEmpty());
    EXPECT_EQ(LoudnessTargetsFor(model, -1).skipped, 0);
}

TEST(LoudnessSummary, CountsWrittenNamesFailuresAndSkippedRows) {
    std::vector<TLoudnessFileResult> results(4);
    const std::pair<const char*, TLoudnessOutcome> files[] = {{"/m/a.flac", TLoudnessOutcome::Written},
                                                              {"/m/b.wav", TLoudnessOutcome::NoTagForFormat},
                                                              {"/m/c.mp3", TLoudnessOutcome::MeasureFailed},
                                                              {"/m/d.ogg", TLoudnessOutcome::Written}};
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i].path = QString::fromLatin1(files[i].first);
        results[i].outcome = files[i].second;
    }
    // The second and third arguments are the cancel flag and the skipped-row count. Failures list
    // each file by its bare name with the reason.
    EXPECT_EQ(LoudnessSummary(results, false, 0), QStringLiteral("Записано файлов: 2 из 4.\nНе удалось: 2\n"
                                                                 "b.wav — формат не хранит теги ReplayGain\n"
                                                                 "c.mp3 — не удалось прочитать звук"));
    // Cancelled rows count neither as written nor as failures; cancelling adds the leading line,
    // and skipped=3 adds the last one.
    results[1].outcome = results[2].outcome = results[3].outcome = TLoudnessOutcome::Cancelled;
    EXPECT_EQ(LoudnessSummary(results, true, 3),
              QStringLiteral("Расчёт отменён.\nЗаписано файлов: 1 из 4.\n"
                             "Пропущено записей не с диска (потоки, VK, CD): 3"));
}

class LoudnessWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The module path is built only from VORNEL_BIN_DIR.
        window.SetLoudnessModule(qEnvironmentVariable("VORNEL_BIN_DIR") + "/Modules/VornelLoudness.so");
    }

    // A tone of the given peak level and length in the scratch folder, made by ffmpeg.
    QString Tone(const QString& name, double amplitude, int seconds = 2) {
        // The aevalsrc expression makes a stereo 1 kHz sine at 44100 Hz with the given peak and
        // length. "-y" overwrites an existing file. Every tone gets the same album tag, so the
        // tones share one album gain.
        const QString path = scratch.Path(name);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("aevalsrc=%1*sin(2*PI*1000*t)|%1*sin(2*PI*1000*t):s=44100:d=%2")
                          .arg(amplitude)
                          .arg(seconds),
                      "-metadata", "album=Live", path});
        EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << path.toStdString();
        return path;
    }

    // Picks the menu entry by its name, as a user picks it by its caption.
    void ChooseLoudness(int row) {
        // The menu acts on the current item, so the row must be set before the menu is built.
        window.Model().SetItemIndex(row);
        QMenu* menu = window.PrepareContextMenu();
        ASSERT_TRUE(menu);
        QAction* entry = menu->findChild<QAction*>(QStringLiteral("LoudnessAction"));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->text(), QStringLiteral("Рассчитать громкость"));
        entry->trigger();
    }

    bool WaitForSummary(int ms = 60000) {
        // The progress window may not exist yet, so its pointer is checked before its summary is
        // read.
        return QTest::qWaitFor(
            [this] { return window.LoudnessWindow() && !window.LoudnessWindow()->Summary().isEmpty(); }, ms);
    }

    TScratch scratch;
    FakeUserPrompts prompts;
    TPlaylistSession session;
    // Members are built in declaration order, so session and prompts already exist when the
    // window's initializer uses them.
    TPlay_List window{session, &prompts};
};

TEST_F(LoudnessWindowTest, WritesTheTagsInTheBackgroundAndSumsUp) {
    const QString loud = Tone(QStringLiteral("a.flac"), 0.1), quiet = Tone(QStringLiteral("b.flac"), 0.01);
    const QString text = scratch.Write(QStringLiteral("c.mp3"), "no audio");
    for (const QString& file : {loud, quiet, text})
        window.Model().AddItem_(Track(file));

    // Row 1 is selected, but all three files share the scratch folder, so all three are scanned.
    // The text file fails, giving 2 of 3.
    ChooseLoudness(1);
    TLoudnessWindow* progress = window.LoudnessWindow();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    ASSERT_TRUE(WaitForSummary());
    EXPECT_EQ(progress->Summary(),
              QStringLiteral("Записано файлов: 2 из 3.\nНе удалось: 1\nc.mp3 — не удалось прочитать звук"));
    EXPECT_TRUE(progress->findChild<QPushButton*>(QStringLiteral("CloseButton"))->isVisible());
    // With VORNEL_SCREENSHOT_DIR set, the summary is also saved as a picture.
    if (const QString shots = qEnvironmentVariable("VORNEL_SCREENSHOT_DIR"); !shots.isEmpty())
        progress->grab().save(shots + QStringLiteral("/loudness-summary.png"));
    EXPECT_FALSE(progress->findChild<QPushButton*>(QStringLiteral("CancelButton"))->isVisible());

    const lorvane::ReplayGainValues a = lorvane::ReadReplayGain(loud.toStdString());
    const lorvane::ReplayGainValues b = lorvane::ReadReplayGain(quiet.toStdString());
    // A tenfold drop in amplitude is 20 dB, which matches the gap between the expected gains: 22 −
    // 2 = 20.
    EXPECT_NEAR(a.trackGainDb.value_or(0), 2.0, 0.1);
    EXPECT_NEAR(b.trackGainDb.value_or(0), 22.0, 0.1);
    // Both tones carry album=Live, so they get one album gain, and it must be present.
    EXPECT_TRUE(a.albumGainDb && a.albumGainDb == b.albumGainDb);

    progress->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    // Closing clears the window's pointer to the progress window, which the poll waits for.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window.LoudnessWindow(); }, 5000));
}

TEST_F(LoudnessWindowTest, CancelStopsTheScanAndWritesNothing) {
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        // Sixty-second tones make the scan long enough to still be running when Cancel is pressed.
        files << Tone(QStringLiteral("long%1.flac").arg(i), 0.1, 60);
        window.Model().AddItem_(Track(files.last()));
    }
    // The bytes taken here are compared after the cancel to show that no file was changed.
    QList<QByteArray> before;
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before << f.readAll();
    }
    ChooseLoudness(0);
    TLoudnessWindow* progress = window.LoudnessWindow();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->Running()) << "the menu entry returns while the scan goes on";
    progress->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    ASSERT_TRUE(WaitForSummary());
    EXPECT_TRUE(progress->Summary().startsWith(QStringLiteral("Расчёт отменён.\nЗаписано файлов: 0 из 4.")))
        << progress->Summary().toStdString();
    for (int i = 0; i < files.size(); ++i) {
        QFile f(files[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before[i]) << files[i].toStdString();
    }
}

TEST_F(LoudnessWindowTest, AStreamRowGetsANoteAndAMissingModuleAClearMessage) {
    window.Model().AddItem_(Track(QStringLiteral("http://radio.example/live")));
    ChooseLoudness(0);
    // A stream row alone opens no progress window; one information prompt names the skipped kind
    // instead.
    EXPECT_FALSE(window.LoudnessWindow());
    ASSERT_EQ(prompts.informations.size(), 1);
    EXPECT_TRUE(prompts.informations[0].contains(QStringLiteral("потоки")));

    window.Model().AddItem_(Track(scratch.Write(QStringLiteral("a.flac"), "x")));
    // Points at a path in the scratch folder where no module was written. A window still opens,
    // and its summary starts with the unavailable message.
    window.SetLoudnessModule(scratch.Path(QStringLiteral("Modules/VornelLoudness.so")));
    ChooseLoudness(1);
    ASSERT_TRUE(window.LoudnessWindow());
    EXPECT_TRUE(
        window.LoudnessWindow()->Summary().startsWith(QStringLiteral("Расчёт громкости недоступен: ")))
        << window.LoudnessWindow()->Summary().toStdString();
}

} // namespace
