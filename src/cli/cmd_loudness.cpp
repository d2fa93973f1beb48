// vornelctl loudness: the loudness scanner from the command line.
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/commands.h"
#include "loudness/loudness_scan.h"
#include "loudness/track_meter.h"

namespace {

QString Fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// This is 20·log10 of the linear peak, so 1.0 gives 0.00 and 0.5 gives -6.02. Zero or less gives
// "-inf" instead of a log of zero.
QString DbOfPeak(double peak) {
    return peak > 0 ? Fixed(20 * std::log10(peak), 2) : QStringLiteral("-inf");
}

QString Figures(double lufs, double peak) {
    return QStringLiteral("%1 LUFS, true peak %2 (%3 dBTP), gain %4 dB")
        .arg(Fixed(lufs, 2), Fixed(peak, 6), DbOfPeak(peak), Fixed(loudness::kReferenceLufs - lufs, 2));
}

QString FailureText(const loudness::FileLoudness& file) {
    switch (file.outcome) {
    case loudness::FileOutcome::NoTagForFormat:
        return QStringLiteral("its format has no tag for ReplayGain values");
    case loudness::FileOutcome::Silent:
        return QStringLiteral("silent, nothing to measure");
    default:
        return QString::fromStdString(file.error);
    }
}

} // namespace

int CmdLoudness(const QStringList& args) {
    QStringList files = args;
    // removeAll returns how many it took out, so --no-write anywhere in the list, once or more,
    // turns writing off.
    const bool write = !files.removeAll(QStringLiteral("--no-write"));
    // A file named twice would count twice in its album.
    files.removeDuplicates();
    if (files.isEmpty() ||
        std::any_of(files.begin(), files.end(), [](const QString& a) { return a.startsWith("--"); }))
        return CliFail(QStringLiteral("usage: vornelctl loudness [--no-write] FILE..."));
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());

    loudness::QuietDecoderLog();
    loudness::ScanOptions options;
    options.writeTags = write;
    const loudness::ScanReport report =
        loudness::LoudnessScanner(options).Run(paths, nullptr, [] { return false; });

    for (const loudness::FileLoudness& file : report.files) {
        const QString name = QFile::decodeName(file.path.c_str());
        // Only measured files print figures on stdout. Albums follow, each with its own integrated
        // loudness and true peak.
        if (file.measured)
            CliPrint(QStringLiteral("%1: %2").arg(name, Figures(file.integratedLufs, file.truePeak)));
    }
    for (const loudness::AlbumLoudness& album : report.albums)
        CliPrint(QStringLiteral("album \"%1\" in %2 (%3 files): %4")
                     .arg(QString::fromStdString(album.album), QFile::decodeName(album.folder.c_str()))
                     .arg(album.files.size())
                     .arg(Figures(album.integratedLufs, album.truePeak)));

    const std::size_t failed = report.Failed();
    // Every file whose outcome is not Written goes to stderr with its reason, while the exit
    // status rests on report.Failed() alone.
    for (const loudness::FileLoudness& file : report.files)
        if (file.outcome != loudness::FileOutcome::Written)
            std::fprintf(stderr, "vornelctl: %s: %s\n", file.path.c_str(),
                         FailureText(file).toUtf8().constData());
    if (failed)
        return CliFail(QStringLiteral("%1 of %2 files failed").arg(failed).arg(report.files.size()));
    return 0;
}
