#pragma once

#include <optional>
#include <string>

namespace lorvane {

// The display names Get_Tag2List gives, read through the file registry (each file opened as the
// format it is).
class TagNamer {
public:
    // The display name of a local file, or nullopt for a stream address, a missing file, a format
    // without a name rule, or a read that failed.
    std::optional<std::string> NameOf(const std::string& path);
};

} // namespace lorvane
