#pragma once

// Inputs made at test time (ffmpeg, sox, byte builders) and small signal measurements.

#include "support/file_io.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace enginetest {

// The test environment's folders; the build's own paths when the environment lacks them. Sound
// always goes to SDL's dummy driver.
inline QString TestBinDir() {
    qputenv("SDL_AUDIODRIVER",
            qgetenv("SDL_AUDIODRIVER").isEmpty() ? QByteArray("dummy") : qgetenv("SDL_AUDIODRIVER"));
    const QString fromEnv = qEnvironmentVariable("VORNEL_BIN_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VORNEL_TEST_BIN_DIR) : fromEnv;
}

inline QString TestSourceDir() {
    const QString fromEnv = qEnvironmentVariable("VORNEL_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VORNEL_TEST_SOURCE_DIR) : fromEnv;
}

inline QString EngineModulesFolder() {
    return TestBinDir() + QStringLiteral("/Modules/Engine/");
}

inline bool Run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000))
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// ffmpeg -f lavfi -i SOURCE [extra] OUT
inline bool MakeWithFfmpeg(const QString& lavfi, const QString& out, const QStringList& extra = {}) {
    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     lavfi};
    args << extra << out;
    return Run(QStringLiteral("ffmpeg"), args);
}

// Interleaved stereo float at 44100 Hz as ffmpeg decodes the file.
inline std::vector<float> FfmpegDecode(const QString& path) {
    QByteArray raw;
    Run(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-f"),
         QStringLiteral("f32le"), QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-ar"),
         QStringLiteral("44100"), QStringLiteral("-")},
        &raw);
    std::vector<float> samples(static_cast<size_t>(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}

// ffprobe's value of one entry ("format=duration", "stream=sample_rate").
inline QString Ffprobe(const QString& path, const QString& entry) {
    QByteArray out;
    Run(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
         QStringLiteral("a:0"), QStringLiteral("-show_entries"), entry, QStringLiteral("-of"),
         QStringLiteral("default=nw=1:nk=1"), path},
        &out);
    return QString::fromLatin1(out).split(QLatin1Char('\n')).value(0).trimmed();
}

inline double Rms(const float* interleaved, size_t frames, int channel = 0) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i)
        sum += double(interleaved[i * 2 + channel]) * interleaved[i * 2 + channel];
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

inline double Db(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Frequency of a clean tone from its rising zero crossings.
inline double ToneFrequency(const float* interleaved, size_t frames) {
    int crossings = 0;
    for (size_t i = 1; i < frames; ++i)
        if (interleaved[(i - 1) * 2] < 0 && interleaved[i * 2] >= 0)
            ++crossings;
    return crossings * 44100.0 / double(frames);
}

inline std::vector<uint8_t> Bytes(const QByteArray& data) {
    return {data.begin(), data.end()};
}

inline void Be(QByteArray* out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out->append(char((v >> (8 * i)) & 0xff));
}

inline void Le(QByteArray* out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->append(char((v >> (8 * i)) & 0xff));
}

// A format-0 MIDI file at 96 ticks a quarter: notes of 0.5 s at 120 bpm, then a tempo change to 60
// bpm and the same again; seconds = notes * 0.5 + notes * 1.0.
inline QByteArray MakeMidi(int notes) {
    QByteArray track;
    auto event = [&](uint32_t delta, std::initializer_list<int> bytes) {
        // variable-length delta
        uint32_t buffer = delta & 0x7f;
        while ((delta >>= 7)) {
            buffer <<= 8;
            buffer |= ((delta & 0x7f) | 0x80);
        }
        while (true) {
            track.append(char(buffer & 0xff));
            if (buffer & 0x80)
                buffer >>= 8;
            else
                break;
        }
        for (int b : bytes)
            track.append(char(b));
    };
    event(0, {0xff, 0x51, 0x03, 0x07, 0xa1, 0x20}); // 500000 us a quarter
    event(0, {0xc0, 0x00});
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < notes; ++i) {
            event(0, {0x90, 60 + i % 12, 100});
            event(96, {0x80, 60 + i % 12, 0});
        }
        if (half == 0)
            event(0, {0xff, 0x51, 0x03, 0x0f, 0x42, 0x40}); // 1000000 us a quarter
    }
    event(0, {0xff, 0x2f, 0x00});
    QByteArray smf("MThd");
    Be(&smf, 6, 4);
    Be(&smf, 0, 2);
    Be(&smf, 1, 2);
    Be(&smf, 96, 2);
    smf.append("MTrk");
    Be(&smf, uint32_t(track.size()), 4);
    smf.append(track);
    return smf;
}

// A four-channel ProTracker module ("M.K.") with one looped square-wave sample playing a note on
// every row of one pattern.
inline QByteArray MakeMod() {
    QByteArray mod(20, '\0');
    mod.replace(0, 4, "test");
    const int sampleWords = 32;
    for (int s = 0; s < 31; ++s) {
        QByteArray header(22, '\0');
        if (s == 0) {
            Be(&header, sampleWords, 2);
            header.append(char(0));  // finetune
            header.append(char(64)); // volume
            Be(&header, 0, 2);       // loop start
            Be(&header, sampleWords, 2);
        } else {
            Be(&header, 0, 2);
            header.append(char(0));
            header.append(char(0));
            Be(&header, 0, 2);
            Be(&header, 1, 2);
        }
        mod.append(header);
    }
    mod.append(char(1));   // song length
    mod.append(char(127)); // restart
    QByteArray orders(128, '\0');
    mod.append(orders);
    mod.append("M.K.");
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 4; ++channel) {
            if (channel == 0 && row % 4 == 0) {
                const int period = 428;
                mod.append(char(((1 & 0xf0)) | (period >> 8)));
                mod.append(char(period & 0xff));
                mod.append(char((1 & 0x0f) << 4));
                mod.append(char(0));
            } else {
                mod.append(QByteArray(4, '\0'));
            }
        }
    }
    for (int i = 0; i < sampleWords * 2; ++i)
        mod.append(char(i < sampleWords ? 100 : -100));
    return mod;
}

// A 44-byte ".cda" file naming track.
inline QByteArray MakeCda(int track) {
    QByteArray cda("RIFF");
    Le(&cda, 36, 4);
    cda.append("CDDAfmt ");
    Le(&cda, 24, 4);
    Le(&cda, 1, 2);
    Le(&cda, uint32_t(track), 2);
    Le(&cda, 0x0a1b2c3d, 4);
    Le(&cda, 0, 4);
    Le(&cda, 0, 4);
    Le(&cda, 0, 4);
    Le(&cda, 0, 4);
    return cda;
}

// A CUE/BIN disc image in folder: track 1 a tone of freq1 for seconds1, track 2 of freq2 for
// seconds2 (whole seconds, so each track is whole sectors). Returns the .cue path, empty on failure.
inline QString MakeDiscImage(const QString& folder, int freq1, int seconds1, int freq2, int seconds2) {
    const QString one = folder + QStringLiteral("/t1.raw"), two = folder + QStringLiteral("/t2.raw");
    auto tone = [](const QString& out, int freq, int seconds) {
        return Run(QStringLiteral("sox"),
                   {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                    QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
                    QStringLiteral("signed"), QStringLiteral("-L"), QStringLiteral("-t"),
                    QStringLiteral("raw"), out, QStringLiteral("synth"), QString::number(seconds),
                    QStringLiteral("sine"), QString::number(freq)});
    };
    if (!tone(one, freq1, seconds1) || !tone(two, freq2, seconds2))
        return {};
    QFile a(one), b(two);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return {};
    if (!WriteFile(folder + QStringLiteral("/disc.bin"), a.readAll() + b.readAll()))
        return {};
    const QString cue =
        QStringLiteral("FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                       "  TRACK 02 AUDIO\r\n    INDEX 01 %1:%2:00\r\n")
            .arg(seconds1 / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds1 % 60, 2, 10, QLatin1Char('0'));
    const QString path = folder + QStringLiteral("/disc.cue");
    return WriteFile(path, cue.toUtf8()) ? path : QString();
}

} // namespace enginetest
