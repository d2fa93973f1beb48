/*
 * Maps names to files in the player's settings folder and keeps the module's legacy code page
 * equal to the player's setting. Refresh stats the settings file and re-reads the Options key
 * LegacyCodePage only when the path, modification time, size or inode differ from the last read.
 * It passes on a name only if iconv can open it, and uses the default otherwise.
 */
#include "lorvane/toolkit/player_settings.h"

#include <iconv.h>
#include <sys/stat.h>

#include "base/ini_file.h"
#include "base/settings_folder.h"
#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

constexpr const char* kDefaultCodePage = "windows-1251";

// A code page iconv cannot open would turn every 8-bit tag into question marks: keep the default.
bool KnownCodePage(const std::string& name) {
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

} // namespace

std::string PlayerFolderFile(const std::string& name) {
    return vornel::base::SettingsFile(name);
}

void LegacyCodePageFollower::Refresh(const std::string& settingsPath) {
    if (settingsPath != settingsPath_) {
        settingsPath_ = settingsPath;
        // A new path forces a read even when its stat values equal those of the old one.
        seen_ = false;
    }
    struct stat st {};
    if (::stat(settingsPath_.c_str(), &st) != 0) {
        // No settings file (yet): the default stands.
        SetLegacyCodePage(kDefaultCodePage);
        // Clearing seen_ makes the file be read as soon as it appears, even if its stat values
        // equal those kept from an earlier read.
        seen_ = false;
        return;
    }
    // All four values are compared: a rewrite within one timestamp tick can keep the time, and a
    // file renamed into place has a new inode.
    if (seen_ && st.st_mtim.tv_sec == modifiedSeconds_ && st.st_mtim.tv_nsec == modifiedNanoseconds_ &&
        static_cast<std::uint64_t>(st.st_size) == size_ && st.st_ino == inode_)
        return;
    seen_ = true;
    modifiedSeconds_ = st.st_mtim.tv_sec;
    modifiedNanoseconds_ = st.st_mtim.tv_nsec;
    size_ = static_cast<std::uint64_t>(st.st_size);
    inode_ = st.st_ino;
    const auto text = vornel::base::ReadIniFile(settingsPath_);
    const auto name = text ? vornel::base::IniValue(*text, "Options", "LegacyCodePage") : std::nullopt;
    SetLegacyCodePage(name && !name->empty() && KnownCodePage(*name) ? *name : kDefaultCodePage);
}

} // namespace lorvane
