#pragma once

#include <cstddef>
#include <string>

namespace lorvane {

inline constexpr std::size_t kGenreCount = 148;
// The ID3v1 genre name of an index, or "" for an index outside the list (255 = none).
std::string GenreName(unsigned index);
// The index of a genre name (compared without regard to ASCII case), or 255 when it has none.
unsigned GenreIndex(const std::string& name);

} // namespace lorvane
