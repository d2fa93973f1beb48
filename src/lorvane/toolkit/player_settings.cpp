#include "lorvane/toolkit/player_settings.h"

#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <sys/stat.h>

#include "lorvane/toolkit/text.h"

namespace lorvane {
namespace {

constexpr const char* kDefaultCodePage = "windows-1251";
constexpr off_t kMaxSettingsBytes = 4 << 20;

bool SameName(const std::string& a, const std::string& b) {
    return ToLowerAscii(Trim(a)) == ToLowerAscii(Trim(b));
}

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
    if (const char* home = std::getenv("VORNEL_HOME"); home && *home)
        return std::string(home) + "/" + name;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/vornel/" + name;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/vornel/" + name;
}

std::optional<std::string> IniValue(const std::string& text, const std::string& section,
                                    const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    bool inSection = false, sectionSeen = false;
    while (std::getline(lines, line)) {
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (sectionSeen)
                return std::nullopt; // only the first section of that name counts
            const std::size_t close = trimmed.find(']');
            inSection = close != std::string::npos && SameName(trimmed.substr(1, close - 1), section);
            sectionSeen = inSection;
            continue;
        }
        const std::size_t equals = trimmed.find('=');
        if (inSection && equals != std::string::npos && SameName(trimmed.substr(0, equals), key))
            return Trim(trimmed.substr(equals + 1));
    }
    return std::nullopt;
}

void LegacyCodePageFollower::Refresh(const std::string& settingsPath) {
    if (settingsPath != settingsPath_) {
        settingsPath_ = settingsPath;
        seen_ = false;
    }
    struct stat st {};
    if (::stat(settingsPath_.c_str(), &st) != 0) {
        // No settings file (yet): the default stands.
        SetLegacyCodePage(kDefaultCodePage);
        seen_ = false;
        return;
    }
    if (seen_ && st.st_mtim.tv_sec == modifiedSeconds_ && st.st_mtim.tv_nsec == modifiedNanoseconds_ &&
        static_cast<std::uint64_t>(st.st_size) == size_ && st.st_ino == inode_)
        return;
    seen_ = true;
    modifiedSeconds_ = st.st_mtim.tv_sec;
    modifiedNanoseconds_ = st.st_mtim.tv_nsec;
    size_ = static_cast<std::uint64_t>(st.st_size);
    inode_ = st.st_ino;
    if (st.st_size > kMaxSettingsBytes) {
        SetLegacyCodePage(kDefaultCodePage);
        return;
    }
    std::ifstream in(settingsPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto name = IniValue(text.str(), "Options", "LegacyCodePage");
    SetLegacyCodePage(name && !name->empty() && KnownCodePage(*name) ? *name : kDefaultCodePage);
}

} // namespace lorvane
