/*
 * Converts tag text between UTF-8, UTF-16 and a legacy 8-bit code page, and adds small trimming,
 * casing, cutting and track-number helpers. The code page name is one process-wide setting guarded
 * by a mutex; Decode8Bit and the encoders read it on each call through LegacyCodePage, and Convert
 * opens a fresh iconv descriptor for every conversion. Decoding passes ASCII and valid UTF-8
 * through unchanged, so only other bytes are taken as legacy text. Lossy paths write '?' for
 * whatever cannot be converted.
 */
#include "lorvane/toolkit/text.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace lorvane {
namespace {

struct CodePageSetting {
    std::mutex lock;
    std::string name = "windows-1251";
};

CodePageSetting& Setting() {
    static CodePageSetting setting;
    return setting;
}

// One conversion through iconv; nullopt when a character cannot be converted and lossy is false.
std::optional<std::string> Convert(const std::string& from, const std::string& to, const std::string& in,
                                   bool lossy) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    // Four output bytes per input byte plus slack covers most conversions in one pass; when it
    // does not, iconv reports E2BIG and the loop appends what was written and calls again.
    std::vector<char> buf(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buf.data();
        std::size_t outLeft = buf.size();
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Output is appended before the error check so that text converted before a stop is kept.
        out.append(buf.data(), buf.size() - outLeft);
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // Any error other than E2BIG ends a strict conversion with nullopt; a lossy one skips the
        // source character and writes '?'.
        if (!lossy) {
            ok = false;
            break;
        }
        // Skip one source character: for UTF-8 input the whole sequence, else one byte.
        std::size_t skip = 1;
        if (from == "UTF-8") {
            unsigned char c = static_cast<unsigned char>(*inPtr);
            // Example: a lead byte 0xE2 gives a skip of 3, and a stray continuation byte 0x80
            // gives 1; the clamp keeps a cut sequence at the end from stepping past the input.
            skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (skip > inLeft)
                skip = inLeft;
        }
        inPtr += skip;
        inLeft -= skip;
        out += '?';
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

// Example: 0xE9 takes the two-byte branch and gives 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

void SetLegacyCodePage(const std::string& name) {
    std::lock_guard guard(Setting().lock);
    Setting().name = name.empty() ? "windows-1251" : name;
}

// Returns a copy made under the lock, so a concurrent SetLegacyCodePage cannot change the string
// while it is read.
std::string LegacyCodePage() {
    std::lock_guard guard(Setting().lock);
    return Setting().name;
}

// Refuses bad lead or continuation bytes, overlong forms, surrogates and code points above
// 0x10FFFF; example: C0 80 builds 0 with length 2, below 0x80, so it is refused.
bool IsValidUtf8(const std::string& s) {
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Written as len > n - i, which cannot wrap because i < n here.
        if (len > n - i)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Bytes that already form valid UTF-8 are kept as UTF-8, so legacy text that happens to be valid
// UTF-8 is not converted.
std::string Decode8Bit(const std::string& bytes) {
    if (IsAscii(bytes) || IsValidUtf8(bytes))
        return bytes;
    if (auto text = Convert(LegacyCodePage(), "UTF-8", bytes, true))
        return *text;
    // An unknown code page name: keep the ASCII part rather than invalid UTF-8.
    std::string out;
    for (unsigned char c : bytes)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// nullopt when any character has no form in the code page or the code page cannot be opened.
std::optional<std::string> EncodeLegacy(const std::string& utf8) {
    if (IsAscii(utf8))
        return utf8;
    return Convert("UTF-8", LegacyCodePage(), utf8, false);
}

std::string EncodeLegacyLossy(const std::string& utf8) {
    if (IsAscii(utf8))
        return utf8;
    if (auto text = Convert("UTF-8", LegacyCodePage(), utf8, true))
        return *text;
    // Reached only when iconv cannot open the code page: one '?' per byte of the UTF-8 input, not
    // per character.
    return std::string(utf8.size(), '?');
}

// A leading byte order mark overrides bigEndian and is skipped; a zero unit ends the text, and an
// odd trailing byte is dropped.
std::string Utf16ToUtf8(ByteView bytes, bool bigEndian) {
    std::size_t i = 0;
    if (bytes.size() >= 2) {
        if (bytes.at(0) == 0xFF && bytes.at(1) == 0xFE) {
            bigEndian = false;
            i = 2;
        } else if (bytes.at(0) == 0xFE && bytes.at(1) == 0xFF) {
            bigEndian = true;
            i = 2;
        }
    }
    std::string out;
    for (; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u = bigEndian ? bytes.u16be(i) : bytes.u16le(i);
        if (u == 0)
            break;
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four UTF-8
        // bytes.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            std::uint32_t lo = bigEndian ? bytes.u16be(i + 2) : bytes.u16le(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A high surrogate without a following low one, or a lone low surrogate, becomes U+FFFD.
        if (u >= 0xD800 && u <= 0xDFFF)
            u = 0xFFFD;
        AppendUtf8(out, u);
    }
    return out;
}

std::string Utf8ToUtf16le(const std::string& utf8) {
    // Text that is not valid UTF-8 is first decoded as legacy text; the inner loop still stops at
    // the end of the string if a sequence is cut short.
    std::string in = IsValidUtf8(utf8) ? utf8 : Decode8Bit(utf8);
    std::string out;
    std::size_t i = 0;
    auto put = [&out](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        std::uint32_t cp;
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len && i + k < in.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        i += len;
        // Example: U+1F600 less 0x10000 is 0xF600, giving the units D83D and DE00, each written
        // low byte first.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

std::string TrimRight(const std::string& text) {
    std::size_t end = text.size();
    // Every byte up to 0x20 counts as space, NUL and control characters included; bytes of
    // multibyte UTF-8 are all 0x80 or above, so they are never cut.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    return text.substr(0, end);
}

std::string TrimLeft(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 0x20)
        ++start;
    return text.substr(start);
}

std::string Trim(const std::string& text) {
    return TrimLeft(TrimRight(text));
}

// Counts characters by their non-continuation bytes and cuts before the lead byte of character
// maxChars + 1, so a multibyte character is never split; maxChars 0 gives an empty string.
std::string Utf8Prefix(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::string ToUpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string ToLowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string CutAtNul(const std::string& text) {
    std::size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

// Reads the number before any '/', so "3/12" gives 3; at most nine digits keep the value within 32
// bits, and an empty part, a tenth digit or any non-digit gives nullopt.
std::optional<std::uint32_t> ParseTrackNumber(const std::string& text) {
    std::string part = Trim(text.substr(0, text.find('/')));
    if (part.empty() || part.size() > 9)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

} // namespace lorvane
