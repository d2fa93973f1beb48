#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// INI text with the semantics of the Windows private-profile calls, on UTF-8 bytes: "[Section]" and
// "key=value" lines, section and key names compared without regard to ASCII case and trimmed, the
// value trimmed, the first section of a name and the first key of a name in it the only ones that
// count. Lines starting with ";" or "#" are comments. Everything else on a line is kept as it is,
// so a file rewritten after one change differs from the old one in that line only.
namespace vornel::base {

class IniText {
public:
    IniText() = default;
    // Lines end at "\n"; every "\r" is dropped, so CR LF, LF and a stray CR read alike.
    explicit IniText(std::string_view text);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // False (nothing changed) for a name that would change the file's structure: an empty one, a
    // section holding "]", a key holding "=" or starting with "[", ";" or "#", either holding a line
    // break. Line breaks in a value become blanks, so a value cannot write keys of its own. A new key
    // goes after the section's last key, a new section at the end after a blank line.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // True when the key was there.
    bool Remove(std::string_view section, std::string_view key);

    // Every line followed by lineEnd.
    std::string Text(std::string_view lineEnd) const;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    struct Range {
        std::size_t header = 0;
        std::size_t end = 0; // one past the section's last non-blank line
        bool found = false;
    };
    Range FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key, std::string* value) const;

    std::vector<std::string> lines_;
};

// The value of key in the first [section] of text.
std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key);

// The value of key in "key=value" lines outside any section (an options text handed to a module),
// read by the same rules.
std::optional<std::string> KeyValue(std::string_view lines, std::string_view key);

// A whole decimal number or "0x" hexadecimal one (either may carry a sign), surrounded by blanks at
// most; nullopt for anything else, an empty text, or a number out of int's range.
std::optional<int> IniInteger(std::string_view value);
// Any non-zero integer is true, zero false; nullopt where IniInteger gives nullopt.
std::optional<bool> IniBool(std::string_view value);

// Blanks and control characters cut from both ends.
std::string_view TrimIni(std::string_view text);
bool SameIniName(std::string_view a, std::string_view b);

} // namespace vornel::base
