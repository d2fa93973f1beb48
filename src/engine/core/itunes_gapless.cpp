/*
 * Reads the text of an iTunSMPB tag into encoder delay, padding and length. ParseITunSmpb splits
 * the text at spaces and tabs, converts the first four words with ParseHexWord and checks their
 * ranges.
 */
#include "engine/core/itunes_gapless.h"

#include <algorithm>
#include <array>

namespace {

std::optional<uint64_t> ParseHexWord(std::string_view word) {
    // Sixteen hex digits fill 64 bits exactly, so the shifts never lose bits. An empty word, a
    // sign or any other non-hex character is refused.
    if (word.empty() || word.size() > 16)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : word) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return value;
}

} // namespace

std::optional<ITunesGapless> ParseITunSmpb(std::string_view text) {
    std::array<uint64_t, 4> words{};
    size_t count = 0;
    size_t at = 0;
    while (count < words.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        // Text with fewer than four words fails.
        if (at == text.size())
            return std::nullopt;
        // At the last word find_first_of gives npos, which min turns into the end of the text.
        const size_t end = std::min(text.find_first_of(" \t", at), text.size());
        const std::optional<uint64_t> word = ParseHexWord(text.substr(at, end - at));
        if (!word)
            return std::nullopt;
        words[count++] = *word;
        at = end;
    }
    // Anything past 2^62 samples is no length a real file has; it would also overflow the sums.
    constexpr uint64_t kMost = uint64_t{1} << 62;
    // A zero length fails, as does any figure of 2^62 or more; words after the fourth are never
    // read.
    if (words[3] == 0 || words[1] >= kMost || words[2] >= kMost || words[3] >= kMost)
        return std::nullopt;
    return ITunesGapless{static_cast<int64_t>(words[1]), static_cast<int64_t>(words[2]),
                         static_cast<int64_t>(words[3])};
}
