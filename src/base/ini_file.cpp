/*
 * Reads single values from an INI file, one file read per call. ReadIniFile loads the whole file
 * under a size cap and drops a UTF-8 byte-order mark. The typed readers parse the text through
 * IniValue and IniInteger and fall back to the given default on any failure.
 */
#include "base/ini_file.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace vornel::base {

std::optional<std::string> ReadIniFile(const std::string& path) {
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // FileCloser closes the file on every return path.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    // Anything that is not a regular file, or is already larger than the cap, is refused before
    // reading.
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxIniFileBytes)
        return std::nullopt;
    std::string bytes;
    char buffer[8192];
    std::size_t got = 0;
    // The size may change while the file is read; the cap holds whatever it was.
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, got);
        if (bytes.size() > kMaxIniFileBytes)
            return std::nullopt;
    }
    if (std::ferror(file.get()))
        return std::nullopt;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    return bytes;
}

std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key) {
    const auto text = ReadIniFile(path);
    return text ? IniValue(*text, section, key) : std::nullopt;
}

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
    return ReadIniValue(path, section, key).value_or(std::string(defaultValue));
}

int ReadIniInteger(const std::string& path, std::string_view section, std::string_view key,
                   int defaultValue) {
    const auto value = ReadIniValue(path, section, key);
    // A value that is not an integer also gives the default, so "abc" returns defaultValue.
    return value ? IniInteger(*value).value_or(defaultValue) : defaultValue;
}

bool ReadIniBool(const std::string& path, std::string_view section, std::string_view key, bool defaultValue) {
    // The default becomes 1 or 0. A value of "2" gives true, "0" gives false, and "yes" is no
    // integer, so it gives the default.
    return ReadIniInteger(path, section, key, defaultValue ? 1 : 0) != 0;
}

} // namespace vornel::base
