// Seconds to measure 200 short files: the loudness scanner (every core, one process) beside
// `ffmpeg -af ebur128=peak=true` run on the same files one by one, same run; and how far the
// scanner's integrated loudness and true peak lie from ffmpeg's for each file.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "loudness/loudness_scan.h"
#include "loudness/track_meter.h"

namespace fs = std::filesystem;

namespace {

// The largest allowed distances from ffmpeg for one file, in LU for loudness and dB for true peak.
constexpr int kFiles = 200;
constexpr double kGoalLu = 0.1, kGoalPeakDb = 0.1;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Single-quotes text for the shell. Each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads the child's standard output to the end, appending it when out is given, so the child never
// blocks on a full pipe. pclose gives the wait status, which is 0 only for a normal exit with code
// 0.
bool Run(const std::string& command, std::string* out = nullptr) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        if (out)
            out->append(buffer, n);
    return pclose(pipe) == 0;
}

// Short files of the kinds a library holds: music-like noise and tones at different levels, as
// FLAC, MP3 and Ogg Vorbis, 44.1 or 48 kHz, stereo or mono.
bool MakeFiles(const fs::path& dir, std::vector<std::string>& paths) {
    const char* formats[] = {".flac", ".mp3", ".ogg"};
    const char* sources[] = {"anoisesrc=color=pink:amplitude=%a:duration=4:seed=%i",
                             "sine=frequency=%f:beep_factor=3:duration=4,volume=%a",
                             "anoisesrc=color=brown:amplitude=%a:duration=4:seed=%i,highpass=f=60"};
    for (int i = 0; i < kFiles; ++i) {
        std::string source = sources[i % 3];
        // Replaces only the first occurrence of key, and key must be present: %a is in all three
        // sources, %i only in the noise ones, %f only in the tone.
        const auto put = [&source](const std::string& key, const std::string& value) {
            source.replace(source.find(key), key.size(), value);
        };
        // The amplitude runs from 0.05 to 0.941 in steps of 0.009. For i = 3: 111 % 100 = 11,
        // giving 0.05 + 0.099 = 0.149.
        put("%a", std::to_string(0.05 + 0.9 * ((i * 37) % 100) / 100.0));
        if (source.find("%i") != std::string::npos)
            put("%i", std::to_string(i + 1));
        if (source.find("%f") != std::string::npos)
            put("%f", std::to_string(200 + 17 * i));
        // The format changes every third file, so each source cycles through all three formats:
        // files 0 to 2 are FLAC, 3 to 5 MP3, 6 to 8 Ogg. Every fifth file is mono and odd ones are
        // 48 kHz, so file 5 is brown noise, MP3, mono at 48 kHz.
        const std::string path = (dir / ("f" + std::to_string(i) + formats[(i / 3) % 3])).string();
        const std::string layout = i % 5 == 0 ? " -ac 1" : " -ac 2";
        const std::string rate = i % 2 ? " -ar 48000" : " -ar 44100";
        if (!Run("ffmpeg -nostdin -loglevel error -y -f lavfi -i " + Quote(source) + layout + rate + " " +
                 Quote(path)))
            return false;
        paths.push_back(path);
    }
    return true;
}

struct Figures {
    double lufs = 0, peakDb = 0;
};

bool FfmpegFigures(const std::string& path, Figures& f) {
    std::string out;
    // ffmpeg writes the filter's report to standard error, hence 2>&1 into the captured text.
    if (!Run("ffmpeg -nostdin -hide_banner -nostats -i " + Quote(path) +
                 " -af ebur128=peak=true -f null - 2>&1",
             &out))
        return false;
    // The last "Summary:" block holds the whole-file figures. Both regexes search only from there,
    // and a missing summary or figure fails the file.
    const std::size_t summary = out.rfind("Summary:");
    if (summary == std::string::npos)
        return false;
    const std::string text = out.substr(summary);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(I:\s+(-?[0-9.]+) LUFS)")))
        return false;
    f.lufs = std::stod(m[1]);
    if (!std::regex_search(text, m, std::regex(R"(Peak:\s+(-?[0-9.]+) dBFS)")))
        return false;
    f.peakDb = std::stod(m[1]);
    return true;
}

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("vornel-loudness-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> paths;
    if (!MakeFiles(dir, paths)) {
        std::fprintf(stderr, "loudness_bench: ffmpeg could not make the files\n");
        fs::remove_all(dir);
        return 1;
    }
    loudness::QuietDecoderLog();

    loudness::ScanOptions options;
    options.writeTags = false;
    double start = Now();
    // One Run call measures every path and is timed as a whole.
    const loudness::ScanReport report =
        loudness::LoudnessScanner(options).Run(paths, nullptr, [] { return false; });
    const double ours = Now() - start;

    std::vector<Figures> theirs(paths.size());
    start = Now();
    bool ok = true;
    for (std::size_t i = 0; i < paths.size(); ++i)
        ok = FfmpegFigures(paths[i], theirs[i]) && ok;
    const double ffmpeg = Now() - start;

    double worstLu = 0, worstPeak = 0;
    int outside = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Pairs the i-th scan result with the i-th ffmpeg result, so report.files must follow the
        // order of paths.
        const loudness::FileLoudness& f = report.files[i];
        // A file the scanner did not measure counts as outside and is left out of the worst
        // distances.
        if (!f.measured) {
            std::printf("  %s: not measured (%s)\n", f.path.c_str(), f.error.c_str());
            ++outside;
            continue;
        }
        const double lu = std::fabs(f.integratedLufs - theirs[i].lufs);
        // The true peak is compared in dB: a linear 0.5 gives -6.02 dB. A peak of 0 gives minus
        // infinity, hence an infinite distance, and puts the file outside.
        const double peak = std::fabs(20 * std::log10(f.truePeak) - theirs[i].peakDb);
        worstLu = std::max(worstLu, lu);
        worstPeak = std::max(worstPeak, peak);
        if (lu > kGoalLu || peak > kGoalPeakDb) {
            ++outside;
            std::printf("  %s: %.2f LUFS / %.2f dBTP, ffmpeg %.1f LUFS / %.1f dBFS\n", f.path.c_str(),
                        f.integratedLufs, 20 * std::log10(f.truePeak), theirs[i].lufs, theirs[i].peakDb);
        }
    }
    // The files are removed before the ffmpeg check, so a failed summary still leaves no directory
    // behind.
    fs::remove_all(dir);
    if (!ok) {
        std::fprintf(stderr, "loudness_bench: ffmpeg's ebur128 filter gave no summary\n");
        return 1;
    }
    // hardware_concurrency may return 0 when the count is unknown; std::max then prints 1.
    std::printf("loudness scan of %d short files on %u threads %.2f s; ffmpeg -af ebur128=peak=true one by "
                "one %.2f s; ratio %.2f (goal < 1)%s\n",
                kFiles, std::max(1u, std::thread::hardware_concurrency()), ours, ffmpeg, ours / ffmpeg,
                ours < ffmpeg ? "" : "  MISSED");
    std::printf("largest distance from ffmpeg: integrated %.3f LU (goal <= %.1f), true peak %.3f dB (goal <= "
                "%.1f); files outside: %d (goal 0)%s\n",
                worstLu, kGoalLu, worstPeak, kGoalPeakDb, outside, outside == 0 ? "" : "  MISSED");
    // Missed goals are only printed; the status stays 0.
    return 0;
}
