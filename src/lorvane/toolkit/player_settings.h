#pragma once

#include <cstdint>
#include <string>

namespace lorvane {

// A file in the player's own folder (vornel::base::SettingsFolder).
std::string PlayerFolderFile(const std::string& name);

// Keeps the module's legacy code page equal to the player's Options key LegacyCodePage: read when
// the module loads and again whenever the settings file has changed since (the player writes it
// when its options change), so Lorvane decodes and writes 8-bit tags as the player does.
class LegacyCodePageFollower {
public:
    // Re-reads the setting when the file (or its path) changed; a cheap stat otherwise.
    void Refresh(const std::string& settingsPath);

private:
    std::string settingsPath_;
    bool seen_ = false;
    std::int64_t modifiedSeconds_ = 0, modifiedNanoseconds_ = 0;
    std::uint64_t size_ = 0, inode_ = 0;
};

} // namespace lorvane
