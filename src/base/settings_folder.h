#pragma once

#include <string>
#include <string_view>

// The player's folders, for every module alike. Results carry no trailing "/".
namespace vornel::base {

// $HOME, else the password database's home of the user, else "/".
std::string HomeFolder();
// $XDG_CONFIG_HOME and $XDG_DATA_HOME when absolute (the basedir rules ignore relative ones), else
// ~/.config and ~/.local/share.
std::string XdgConfigHome();
std::string XdgDataHome();
// Where settings, lists and caches live: $VORNEL_HOME when set, else XdgConfigHome() + "/vornel".
std::string SettingsFolder();
// SettingsFolder() + "/" + name.
std::string SettingsFile(std::string_view name);

// A path without doubled "/", "." parts, resolvable ".." parts or a trailing "/" ("/" stays "/").
std::string CleanPath(std::string_view path);

} // namespace vornel::base
