/*
 * Works out the player's folders from the environment, falling back one step at a time. HomeFolder
 * uses $HOME, then the password database. The XDG homes use their variables, then HomeFolder.
 * SettingsFolder uses $VORNEL_HOME, then XdgConfigHome. Every result passes through CleanPath, so
 * callers can join names with a single "/".
 */
#include "base/settings_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vornel::base {
namespace {

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string AbsoluteFromEnvironment(const char* name, const std::string& fallback) {
    const std::string value = EnvText(name);
    // A relative value such as "cfg" is ignored in favour of the fallback, which is computed even
    // when it goes unused.
    return !value.empty() && value.front() == '/' ? CleanPath(value) : fallback;
}

} // namespace

std::string CleanPath(std::string_view path) {
    if (path.empty())
        return std::string();
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    // The test is <= so the part after the last "/" is taken too. For "/a/./b/../c/" the parts are
    // a, b (dropped again by ".."), c and a trailing empty one, which gives "/a/c".
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        // A leading ".." of a relative path is kept, and so is a ".." that follows one, so
        // "../../x" stays as it is. "a/.." empties the list and yields ".".
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
            continue;
        }
        // Above the root there is nothing to go back to.
        if (part == ".." && absolute)
            continue;
        parts.push_back(part);
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            clean += '/';
        clean += parts[i];
    }
    return clean.empty() ? std::string(".") : clean;
}

std::string HomeFolder() {
    const std::string home = EnvText("HOME");
    if (!home.empty())
        return CleanPath(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return CleanPath(found->pw_dir);
    return "/";
}

std::string XdgConfigHome() {
    return AbsoluteFromEnvironment("XDG_CONFIG_HOME", CleanPath(HomeFolder() + "/.config"));
}

std::string XdgDataHome() {
    return AbsoluteFromEnvironment("XDG_DATA_HOME", CleanPath(HomeFolder() + "/.local/share"));
}

std::string SettingsFolder() {
    const std::string own = EnvText("VORNEL_HOME");
    return own.empty() ? XdgConfigHome() + "/vornel" : CleanPath(own);
}

std::string SettingsFile(std::string_view name) {
    std::string folder = SettingsFolder();
    // Only a folder of "/" ends in a slash, so VORNEL_HOME=/ gives "/name" and not "//name".
    if (folder.back() != '/')
        folder += '/';
    return folder + std::string(name);
}

} // namespace vornel::base
