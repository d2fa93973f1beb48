/*
 * Checks ReadFileTrackInfo against GetTrackInfo after EngineOpen on the same file. The files cover
 * several mp3 variants plus FLAC, Ogg Vorbis and WAV, each generated by ffmpeg. ReadHeaderFigures
 * is the header-only step: it yields figures for the compressed formats here but not for WAV, as
 * each fixture's fromHeaders flag records. ReadFileTrackInfo must give a value in every case.
 */
#include "playback/lorvane_binding.h"
#include "playback/track_info.h"
#include "playback/unit_fixture.h"
#include "support/qt_print.h"

#include <QFile>

namespace {

using FileTrackInfo = UnitTest;

// Holds a file name, the lavfi source to encode, the extra encoder arguments, and whether the
// headers alone give figures.
struct Fixture {
    const char* name;
    const char* lavfi;
    QStringList args;
    bool fromHeaders; // figures read from the headers, no decoding channel
};

// Every figure read without opening the file must equal what opening it gives: the open worker's
// own path (EngineOpen, then GetTrackInfo with the real tag library) is the reference.
TEST_F(FileTrackInfo, EqualsWhatOpeningTheFileGives) {
    TLorvaneBinding lorvane;
    ASSERT_TRUE(lorvane.Load(enginetest::TestBinDir() + QStringLiteral("/Modules")));
    const QStringList tags{QStringLiteral("-metadata"), QStringLiteral("artist=Ария"),
                           QStringLiteral("-metadata"), QStringLiteral("title=Штиль")};
    // The mp3 rows cover constant and variable bit rate, mono at 22.05 kHz, a file without a Xing
    // header, and one that also carries an ID3v1 tag. The mono row has no tags, so both paths must
    // name it from the file.
    const std::vector<Fixture> fixtures{
        {"cbr.mp3", "sine=f=440:d=3.3", QStringList{"-b:a", "128k"} + tags, true},
        {"vbr.mp3", "sine=f=440:d=7.6", QStringList{"-q:a", "2"} + tags, true},
        {"mono22k.mp3", "sine=f=440:d=2.2", QStringList{"-ac", "1", "-ar", "22050", "-b:a", "32k"}, true},
        {"noxing.mp3", "sine=f=440:d=4.4", QStringList{"-b:a", "192k", "-write_xing", "0"} + tags, true},
        {"v1.mp3", "sine=f=440:d=5.5", QStringList{"-b:a", "160k", "-write_id3v1", "1"} + tags, true},
        {"a.flac", "sine=f=440:d=2.7", QStringList{"-ar", "48000"} + tags, true},
        {"a.ogg", "sine=f=440:d=6.4", QStringList{"-c:a", "libvorbis"} + tags, true},
        {"a.wav", "sine=f=440:d=1.9", {}, false},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const QString path = Path(QString::fromLatin1(fixture.name));
        ASSERT_TRUE(enginetest::MakeWithFfmpeg(QString::fromLatin1(fixture.lavfi), path, fixture.args));
        EXPECT_EQ(ReadHeaderFigures(path).has_value(), fixture.fromHeaders);
        // Called before EngineOpen, so the unit has not opened this file when the figures are
        // read.
        const std::optional<TBaseInfo> read = ReadFileTrackInfo(*unit_, &lorvane, path);
        ASSERT_TRUE(unit_->EngineOpen(path));
        const TBaseInfo opened = GetTrackInfo(*unit_, &lorvane, path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Name, opened.Name);
        EXPECT_EQ(read->Time, opened.Time);
        EXPECT_EQ(read->SampleRate, opened.SampleRate);
        EXPECT_EQ(read->BitRate, opened.BitRate);
        EXPECT_GT(opened.Time, 0);
    }
}

// An mp3-named file of 4000 'x' bytes, a missing file and a network address all give no value,
// with a null tag library passed in.
TEST_F(FileTrackInfo, NothingForWhatCannotBePlayed) {
    QFile text(Path(QStringLiteral("notes.mp3")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4000, 'x'));
    text.close();
    EXPECT_FALSE(ReadHeaderFigures(text.fileName()).has_value());
    EXPECT_FALSE(ReadFileTrackInfo(*unit_, nullptr, text.fileName()).has_value());
    EXPECT_FALSE(ReadFileTrackInfo(*unit_, nullptr, Path(QStringLiteral("missing.mp3"))).has_value());
    EXPECT_FALSE(ReadFileTrackInfo(*unit_, nullptr, QStringLiteral("http://127.0.0.1:9/a.mp3")).has_value());
    // No tag library: the base name, as the open gives it.
    const QString wav = Tone(QStringLiteral("plain tone.wav"), 1);
    EXPECT_EQ(ReadFileTrackInfo(*unit_, nullptr, wav)->Name, QStringLiteral("plain tone"));
}

} // namespace
