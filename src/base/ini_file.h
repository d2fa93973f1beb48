#pragma once

#include "base/ini_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading one value of an INI file, as the private-profile calls do: the file is opened, read and
// closed for each value, and a missing file, section or key gives the default.
namespace vornel::base {

// Settings files are small; a larger one is not read.
inline constexpr std::uintmax_t kMaxIniFileBytes = 16u << 20;

// The file's bytes (a UTF-8 byte-order mark dropped); nullopt when it does not exist, cannot be read
// whole, or is larger than kMaxIniFileBytes.
std::optional<std::string> ReadIniFile(const std::string& path);

std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key);
std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view defaultValue);
int ReadIniInteger(const std::string& path, std::string_view section, std::string_view key, int defaultValue);
bool ReadIniBool(const std::string& path, std::string_view section, std::string_view key, bool defaultValue);

} // namespace vornel::base
