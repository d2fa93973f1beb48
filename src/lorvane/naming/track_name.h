#pragma once

#include <string>

namespace lorvane {

class TID3v1;
class TID3v2;

// The artist placeholder of a track name when neither tags nor the file name give one.
inline constexpr const char* kUnknownArtist = "Неизвестный артист ";

// True for a stream address (any text with "://" inside), false for a file path.
bool IsLink(const std::string& path);
// For a stream address the text after its last '/' or ':'; for a path, the file name after the
// last '/'.
std::string ExtractDisplayName(const std::string& path);
// ExtractDisplayName without the extension (from the last '.' of the file name, dot included).
std::string ExtractBaseName(const std::string& path);
// The extension of the path's file name ('.' included, "" when none), lower-cased in ASCII.
std::string ExtractLowerExtension(const std::string& path);

// The display name from two tag readers that have read the file, with the base name as fallback.
std::string BuildTrackName(const TID3v1& id3v1, const TID3v2& id3v2, const std::string& path);
// The display name from a format's own artist and title; never empty.
std::string FieldRuleName(const std::string& artist, const std::string& title, const std::string& path);

} // namespace lorvane
