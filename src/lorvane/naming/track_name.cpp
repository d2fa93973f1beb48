/*
 * Splits paths into display name, base name and extension, and builds "artist- title" display
 * names from ID3 fields. Where a field is missing, the parts of the base name around its first
 * dash stand in.
 */
#include "lorvane/naming/track_name.h"

#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

std::size_t NameStart(const std::string& path) {
    // For addresses containing "://", the name starts after the last '/' or ':'; local paths split
    // only at '/'.
    std::size_t cut = IsLink(path) ? path.find_last_of("/:") : path.find_last_of('/');
    return cut == std::string::npos ? 0 : cut + 1;
}

// "Band - Song" splits into "Band " and " Song"; without a dash the part before is empty and the
// part after is the whole name.
std::string PartBeforeDash(const std::string& base) {
    std::size_t dash = base.find('-');
    return dash == std::string::npos ? std::string() : base.substr(0, dash);
}

std::string PartAfterDash(const std::string& base) {
    std::size_t dash = base.find('-');
    return dash == std::string::npos ? base : base.substr(dash + 1);
}

} // namespace

bool IsLink(const std::string& path) {
    return path.find("://") != std::string::npos;
}

std::string ExtractDisplayName(const std::string& path) {
    return path.substr(NameStart(path));
}

std::string ExtractBaseName(const std::string& path) {
    std::string name = ExtractDisplayName(path);
    // Only the last dot is cut, so "a.b.mp3" gives "a.b"; ExtractLowerExtension keeps the dot and
    // gives ".mp3".
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtractLowerExtension(const std::string& path) {
    std::string name = path.substr(NameStart(path));
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : ToLowerAscii(name.substr(dot));
}

std::string BuildTrackName(const TID3v1& id3v1, const TID3v2& id3v2, const std::string& path) {
    const std::string base = ExtractBaseName(path);
    std::string result = base;
    // An empty ID3v1 field is filled from the base name, so "Band - Song" gives "Band " + "- " + "
    // Song" = "Band -  Song". With no dash, kUnknownArtist becomes the artist.
    if (id3v1.Exists()) {
        const TagFields& v1 = id3v1.Fields();
        std::string artist = !v1.artist.empty() ? v1.artist : PartBeforeDash(base);
        if (artist.empty())
            artist = kUnknownArtist;
        result = artist + "- " + (!v1.title.empty() ? v1.title : PartAfterDash(base));
    }
    const TagFields& v2 = id3v2.Fields();
    // ID3v2 replaces the result only when it has both an artist and a title.
    if (id3v2.Exists() && !v2.artist.empty() && !v2.title.empty())
        result = v2.artist + "- " + v2.title;
    // A result starting with a NUL byte counts as empty and falls back to the base name.
    if (result.empty() || result[0] == '\0')
        result = base;
    return result;
}

std::string FieldRuleName(const std::string& artist, const std::string& title, const std::string& path) {
    const std::string base = ExtractBaseName(path);
    std::string who = !artist.empty() ? artist : PartBeforeDash(base);
    if (who.empty())
        who = kUnknownArtist;
    return who + "- " + (!title.empty() ? title : PartAfterDash(base));
}

} // namespace lorvane
