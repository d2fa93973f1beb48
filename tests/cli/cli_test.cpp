// vornelctl as a user runs it: a separate process, its exit status, its stdout and stderr.
#include "support/file_io.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// exitCode stays -1 unless the process ends normally, so a hang or a crash can never look like
// exit status 0 or 1.
struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vornelctl from the folder named by VORNEL_BIN_DIR, waits up to 60 seconds and collects both
// output streams after it ends.
CliResult RunCli(const QStringList& args) {
    QProcess process;
    process.start(qEnvironmentVariable("VORNEL_BIN_DIR") + "/vornelctl", args);
    CliResult result;
    // If the process failed to start or timed out, the default result is returned, with -1 and
    // empty output.
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

TEST(Vornelctl, VersionAndHelpSucceedUnknownCommandFails) {
    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("vornelctl "));

    CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"list-info", "tags", "probe", "render", "skin-info", "vk"})
        EXPECT_TRUE(help.out.contains(command)) << command;

    CliResult unknown = RunCli({"no-such-command"});
    EXPECT_EQ(unknown.exitCode, 1);
    // An error is one line on stderr that starts with the program name prefix.
    EXPECT_TRUE(unknown.err.startsWith("vornelctl: ")) << unknown.err.constData();
    EXPECT_EQ(unknown.err.count('\n'), 1);
}

TEST(Vornelctl, ListInfoReadsAnM3uListAsJson) {
    QTemporaryDir dir;
    const QString list = dir.filePath("mix.m3u");
    // The list has CRLF line ends. It holds one entry with an #EXTINF line (205 seconds, a title)
    // and one stream URL with no info line, so two tracks are expected.
    WriteAll(list, "#EXTM3U\r\n#EXTINF:205,Band - Song\r\n/music/song.mp3\r\nhttp://radio.example/live\r\n");

    CliResult result = RunCli({"list-info", list});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // The output is a JSON object whose "tracks" array holds one object per entry, with the field
    // names spelled as below.
    const QJsonArray tracks = QJsonDocument::fromJson(result.out).object()["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0]["Name"].toString(), "Band - Song");
    EXPECT_EQ(tracks[0]["filename"].toString(), "/music/song.mp3");
    EXPECT_EQ(tracks[0]["time"].toInt(), 205);
    EXPECT_EQ(tracks[0]["Format"].toString(), "MP3");
    EXPECT_EQ(tracks[1]["filename"].toString(), "http://radio.example/live");
}

// The list is converted to .vnpl and list-info is run on both files. The "tracks" arrays must be
// equal, so titles (the Cyrillic one included), paths and times survive the conversion.
TEST(Vornelctl, ListConvertRoundTripsThroughVnpl) {
    QTemporaryDir dir;
    const QString m3u = dir.filePath("in.m3u");
    WriteAll(m3u, "#EXTM3U\r\n#EXTINF:61,Первая\r\n/music/a.flac\r\n#EXTINF:62,Second\r\n/music/b.ogg\r\n");
    const QString vnpl = dir.filePath("out.vnpl");

    ASSERT_EQ(RunCli({"list-convert", m3u, vnpl}).exitCode, 0);
    CliResult fromM3u = RunCli({"list-info", m3u});
    CliResult fromVnpl = RunCli({"list-info", vnpl});
    ASSERT_EQ(fromVnpl.exitCode, 0) << fromVnpl.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(fromVnpl.out)["tracks"],
              QJsonDocument::fromJson(fromM3u.out)["tracks"]);
}

TEST(Vornelctl, ListCommandsRejectBadArguments) {
    QTemporaryDir dir;
    const QString m3u = dir.filePath("in.m3u");
    WriteAll(m3u, "/music/a.mp3\r\n");
    struct Case {
        QStringList args;
    };
    // The rows are: a missing list argument, a list file that does not exist, a missing
    // destination, and a destination with a .txt extension. Each must exit with 1 and a prefixed
    // message.
    const Case cases[] = {
        {{"list-info"}},
        {{"list-info", dir.filePath("missing.vnpl")}},
        {{"list-convert", m3u}},
        {{"list-convert", m3u, dir.filePath("out.txt")}},
    };
    for (const Case& c : cases) {
        CliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.startsWith("vornelctl: ")) << c.args.join(' ').toStdString();
    }
    // The refused conversion must not leave even a partial out.txt behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
}

namespace {

// Runs a program to its end; its exit status, or -1 when it did not run.
int RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    // Unlike RunCli, output is read only on request. Failure to start, a timeout and a crash all
    // give -1.
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitCode();
}

} // namespace

TEST(Vornelctl, LoudnessPrintsFiguresWritesTagsAndNamesFailures) {
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.flac"), other = dir.filePath("other.mp3"),
                  junk = dir.filePath("junk.flac");
    // ffmpeg's lavfi source makes two 3-second stereo 1 kHz sine files at 44100 Hz, with
    // amplitudes 0.1 and 0.05. Both carry the album tag "Demo", so they form one album.
    for (const auto& [path, level] : {std::pair{tone, "0.1"}, std::pair{other, "0.05"}})
        ASSERT_EQ(
            RunTool("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                               QStringLiteral("aevalsrc=%1*sin(2*PI*1000*t)|%1*sin(2*PI*1000*t):s=44100:d=3")
                                   .arg(QLatin1String(level)),
                               "-metadata", "album=Demo", path}),
            0);
    WriteAll(junk, "no audio in here");

    // One unreadable file makes the exit status 1, but the two good files are still measured and
    // reported on stdout.
    CliResult result = RunCli({"loudness", tone, other, junk});
    EXPECT_EQ(result.exitCode, 1);
    const QString out = QString::fromUtf8(result.out);
    const QRegularExpressionMatch figures =
        QRegularExpression(QRegularExpression::escape(tone) + ": (-[0-9.]+) LUFS, true peak ([0-9.]+)")
            .match(out);
    ASSERT_TRUE(figures.hasMatch()) << out.toStdString();
    // The tone is expected at about -20 LUFS within 0.1. Its true peak is expected to equal the
    // 0.1 amplitude within 0.002.
    EXPECT_NEAR(figures.captured(1).toDouble(), -20.0, 0.1);
    EXPECT_NEAR(figures.captured(2).toDouble(), 0.1, 0.002);
    // Half the amplitude is about 6 dB quieter, so near -26 LUFS, which the ": -2" prefix accepts.
    EXPECT_TRUE(out.contains(other + ": -2")) << out.toStdString();
    EXPECT_TRUE(out.contains("album \"Demo\"")) << out.toStdString();
    // Only the failing file is named on stderr.
    EXPECT_TRUE(result.err.contains(junk.toUtf8())) << result.err.constData();
    EXPECT_FALSE(result.err.contains(tone.toUtf8())) << result.err.constData();

    // An independent reader finds the values under their standard names.
    QByteArray tags;
    // Python's mutagen reads the ID3 TXXX frames that the command wrote into the mp3. It prints
    // the track gain and then the album peak, one per line.
    ASSERT_EQ(RunTool("/usr/bin/python3",
                      {"-c",
                       "import sys, mutagen\nf = mutagen.File(sys.argv[1])\n"
                       "print(f.tags['TXXX:REPLAYGAIN_TRACK_GAIN'].text[0])\nprint(f.tags['TXXX:REPLAYGAIN_"
                       "ALBUM_PEAK'].text[0])",
                       other},
                      &tags),
              0);
    const QList<QByteArray> lines = tags.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" dB")) << tags.constData();
    // chopped(3) strips the " dB" suffix before the gain is compared with about +8 dB.
    EXPECT_NEAR(lines[0].chopped(3).toDouble(), 8.0, 0.5) << tags.constData();
    // The album peak is 0.1 even though this file's own peak is 0.05, because the album also
    // includes the louder tone file.
    EXPECT_NEAR(lines[1].toDouble(), 0.1, 0.01) << tags.constData();

    // With --no-write it only measures, so a single good file exits with 0. No files at all exits
    // with 1.
    CliResult good = RunCli({"loudness", "--no-write", tone});
    EXPECT_EQ(good.exitCode, 0) << good.err.constData();
    EXPECT_EQ(RunCli({"loudness"}).exitCode, 1);
}
