/*
 * Parses INI text into lines and finds, sets and removes key values in it. IniText splits on '\n'
 * and drops every '\r'. FindSection marks the first section whose trimmed name matches ignoring
 * ASCII case. FindKey searches only that section's lines. Set and Remove edit the lines in place,
 * and Text joins them again. IniValue and KeyValue are one-off lookups, and IniInteger and IniBool
 * parse single values.
 */
#include "base/ini_text.h"

#include <charconv>
#include <limits>

namespace vornel::base {
namespace {

// Only A–Z are lowered; bytes outside ASCII compare as they are.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Text after the first ']' is ignored and the name is trimmed, so "[ Options ] ;x" names
// "Options".
bool SectionHeader(std::string_view line, std::string_view* name) {
    const std::string_view trimmed = TrimIni(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return false;
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos)
        return false;
    *name = TrimIni(trimmed.substr(1, close - 1));
    return true;
}

// Lines starting with ';' or '#' are comments. The split is at the first '=', so "a=b=c" gives key
// "a" and value "b=c". A line starting with '=' is rejected.
bool KeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
    const std::string_view trimmed = TrimIni(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return false;
    const std::size_t equals = trimmed.find('=');
    if (equals == 0 || equals == std::string_view::npos)
        return false;
    *key = TrimIni(trimmed.substr(0, equals));
    *value = TrimIni(trimmed.substr(equals + 1));
    return true;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A ']' or a line break would make the written header unreadable as the same section.
bool ValidSection(std::string_view section) {
    return !TrimIni(section).empty() && section.find(']') == std::string_view::npos && !HasLineBreak(section);
}

// Refuses names that would read back as a header, a comment, or a key split at a different '='.
bool ValidKey(std::string_view key) {
    const std::string_view trimmed = TrimIni(key);
    return !trimmed.empty() && trimmed.front() != '[' && trimmed.front() != ';' && trimmed.front() != '#' &&
           key.find('=') == std::string_view::npos && !HasLineBreak(key);
}

bool IsBlank(std::string_view line) {
    return TrimIni(line).empty();
}

} // namespace

// Every byte up to ' ' is trimmed, tabs and other control bytes included.
std::string_view TrimIni(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// Lengths are compared after trimming, so " Key" and "key" match.
bool SameIniName(std::string_view a, std::string_view b) {
    a = TrimIni(a);
    b = TrimIni(b);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// A last line without '\n' is kept only when not empty, so "a=1\n" gives one line and no empty
// last line.
IniText::IniText(std::string_view text) {
    std::string current;
    for (const char c : text) {
        if (c == '\n') {
            lines_.push_back(std::move(current));
            current.clear();
        } else if (c != '\r') {
            current += c;
        }
    }
    if (!current.empty())
        lines_.push_back(std::move(current));
}

// Only the first matching section is used; the loop stops at the next header after it. For "[A]",
// "x=1", "", "[B]", header is 0 and end is 2, just past the last non-blank line.
IniText::Range IniText::FindSection(std::string_view section) const {
    Range range;
    std::string_view name;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!SectionHeader(lines_[i], &name))
            continue;
        if (range.found)
            break;
        if (SameIniName(name, section)) {
            range.found = true;
            range.header = i;
            range.end = i + 1;
        }
    }
    if (!range.found)
        return range;
    for (std::size_t i = range.header + 1; i < lines_.size() && !SectionHeader(lines_[i], &name); ++i) {
        if (!IsBlank(lines_[i]))
            range.end = i + 1;
    }
    return range;
}

// An unfound range searches nothing, and the first matching key wins.
std::optional<std::size_t> IniText::FindKey(const Range& range, std::string_view key,
                                            std::string* value) const {
    std::string_view name, text;
    for (std::size_t i = range.header + 1; range.found && i < range.end; ++i) {
        if (KeyLine(lines_[i], &name, &text) && SameIniName(name, key)) {
            if (value)
                *value = std::string(text);
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
    std::string value;
    if (FindKey(FindSection(section), key, &value))
        return value;
    return std::nullopt;
}

// Line breaks in the value become spaces, so the value stays on one line.
bool IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!ValidSection(section) || !ValidKey(key))
        return false;
    std::string line = std::string(TrimIni(key)) + '=';
    for (const char c : value)
        line += c == '\r' || c == '\n' ? ' ' : c;
    const Range range = FindSection(section);
    // A missing section is added at the end, after a blank line when the last line is not blank.
    if (!range.found) {
        if (!lines_.empty() && !IsBlank(lines_.back()))
            lines_.emplace_back();
        lines_.push_back('[' + std::string(TrimIni(section)) + ']');
        lines_.push_back(std::move(line));
        return true;
    }
    // A new key goes at range.end, right after the section's last non-blank line, so blank lines
    // before the next header stay where they were.
    if (const auto at = FindKey(range, key, nullptr))
        lines_[*at] = std::move(line);
    else
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(range.end), std::move(line));
    return true;
}

// Only the first matching key in the first matching section is removed. The header stays even when
// the section becomes empty.
bool IniText::Remove(std::string_view section, std::string_view key) {
    const auto at = FindKey(FindSection(section), key, nullptr);
    if (!at)
        return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

// Every line, the last one included, ends with lineEnd.
std::string IniText::Text(std::string_view lineEnd) const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += lineEnd;
    }
    return text;
}

std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key) {
    return IniText(text).Value(section, key);
}

// Only the lines before the first section header are searched.
std::optional<std::string> KeyValue(std::string_view lines, std::string_view key) {
    std::string_view name, value, header;
    const IniText text(lines);
    for (const std::string& line : text.Lines()) {
        if (SectionHeader(line, &header))
            break;
        if (KeyLine(line, &name, &value) && SameIniName(name, key))
            return std::string(value);
    }
    return std::nullopt;
}

// One sign, then an optional "0x" prefix for hexadecimal. "-0x10" gives -16, "+5" gives 5, and
// "12a" gives nullopt. A result outside int gives nullopt, so "2147483648" fails while
// "-2147483648" fits.
std::optional<int> IniInteger(std::string_view value) {
    value = TrimIni(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    int base = 10;
    // "0x" alone is too short for the prefix; it is read in base 10 and fails at the 'x'.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        value.remove_prefix(2);
    }
    // from_chars takes no sign of its own here: one after the one taken above is no number.
    if (value.empty() || value.front() == '-' || value.front() == '+')
        return std::nullopt;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), magnitude, base);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(signedValue);
}

// Any nonzero integer is true, and text that is not an integer gives nullopt.
std::optional<bool> IniBool(std::string_view value) {
    const auto number = IniInteger(value);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

} // namespace vornel::base
