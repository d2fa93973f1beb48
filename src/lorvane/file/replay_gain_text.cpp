#include "lorvane/file/replay_gain_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lorvane {
namespace {

constexpr double kMaxGainDb = 64;      // the reach of an ID3v2 RVA2 adjustment
constexpr double kMaxPeak = 15.848932; // +24 dB over full scale
constexpr double kR128Offset = 5;      // -18 LUFS less -23 LUFS

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The number of text with blanks dropped around it and between a sign and its digits, and an
// optional unit (compared without regard to case) after it; nullopt when anything else is left
// or the number is not finite. A decimal comma, as some localized taggers write, counts as a point.
std::optional<double> ParseNumber(const std::string& text, const char* unit) {
    std::string number;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number += '-';
        ++i;
        skipBlanks();
    }
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if ((c == '.' || c == ',') && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    skipBlanks();
    if (unit) {
        std::size_t k = 0;
        while (unit[k] && i + k < text.size() && (text[i + k] | 0x20) == (unit[k] | 0x20))
            ++k;
        if (!unit[k])
            i += k;
        skipBlanks();
    }
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ParseGainText(const std::string& text) {
    const std::optional<double> gain = ParseNumber(text, "db");
    if (!gain || std::fabs(*gain) > kMaxGainDb)
        return std::nullopt;
    return gain;
}

std::optional<double> PlausiblePeak(double peak) {
    if (!(peak >= 0 && peak <= kMaxPeak))
        return std::nullopt;
    return peak;
}

std::optional<double> ParsePeakText(const std::string& text) {
    const std::optional<double> peak = ParseNumber(text, nullptr);
    return peak ? PlausiblePeak(*peak) : std::nullopt;
}

std::optional<double> ParseR128GainText(const std::string& text) {
    std::size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    if (start < end && text[start] == '+')
        ++start;
    int q8 = 0;
    const auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, q8);
    if (start == end || error != std::errc() || stop != text.data() + end || q8 < -32768 || q8 > 32767)
        return std::nullopt;
    return q8 / 256.0 + kR128Offset;
}

namespace {

// Fixed-point text with a point whatever the process's locale (a Qt program runs in the user's,
// where printf would write a comma).
std::string Fixed(double value, int decimals) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

} // namespace

std::string FormatGainText(double gainDb) {
    // Rounded first so that a gain just below zero does not print as "-0.00 dB".
    const double rounded = std::round(gainDb * 100) / 100;
    return Fixed(rounded == 0 ? 0.0 : rounded, 2) + " dB";
}

std::string FormatPeakText(double peak) {
    return Fixed(peak, 6);
}

std::string FormatR128GainText(double gainDb) {
    const double q8 = std::round((gainDb - kR128Offset) * 256);
    return std::to_string(static_cast<int>(std::clamp(q8, -32768.0, 32767.0)));
}

} // namespace lorvane
