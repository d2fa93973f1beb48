/*
 * Checks how the settings folder is chosen from the environment, how paths are cleaned, and how
 * values are read from INI files on disk. EnvVar sets or unsets one variable and restores its
 * earlier state when it goes out of scope. This lets each table row in the loop start from the
 * exact environment it lists. The file test writes real files into a temporary folder named after
 * the process and removes the folder at the end.
 */
#include "base/ini_file.h"
#include "base/settings_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets (or, for nullopt, unsets) an environment variable for one scope.
class EnvVar {
public:
    // The old value is saved before it is overwritten, so the destructor can put it back. The
    // optional keeps "was unset" apart from "was set to empty".
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // The three EnvVar objects declared together in the loop are destroyed in reverse order at the
    // end of each row. This returns the environment to its state before the row.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept. Every caller passes a string literal, and a literal outlives the
    // object.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

// Every module finds the same folder: VORNEL_HOME, else an absolute XDG_CONFIG_HOME, else ~/.config.
TEST(SettingsFolder, OneRuleForEveryModule) {
    const std::optional<std::string> unset;
    // Each row gives VORNEL_HOME, XDG_CONFIG_HOME and HOME, then the expected folder. An empty
    // VORNEL_HOME counts as unset, so the third row falls through to "/cfg/" and cleans it to
    // "/cfg/vornel". The last row cleans HOME itself: "/home/./ann/../bob" becomes "/home/bob".
    const struct {
        std::optional<std::string> vornelHome, xdgConfig, home;
        const char* folder;
    } cases[] = {
        {"/data/vh", "/cfg", "/home/ann", "/data/vh"},
        {"/data/vh//", unset, "/home/ann", "/data/vh"},
        {"", "/cfg/", "/home/ann", "/cfg/vornel"},
        {unset, "/cfg", "/home/ann", "/cfg/vornel"},
        {unset, "relative/cfg", "/home/ann", "/home/ann/.config/vornel"}, // relative: ignored
        {unset, "", "/home/ann/", "/home/ann/.config/vornel"},
        {unset, unset, "/home/./ann/../bob", "/home/bob/.config/vornel"},
    };
    for (const auto& c : cases) {
        EnvVar vh("VORNEL_HOME", c.vornelHome), xdg("XDG_CONFIG_HOME", c.xdgConfig), home("HOME", c.home);
        EXPECT_EQ(vornel::base::SettingsFolder(), c.folder) << c.folder;
        // SettingsFile joins the cleaned folder and the name with exactly one slash.
        EXPECT_EQ(vornel::base::SettingsFile("vornel.ini"), std::string(c.folder) + "/vornel.ini");
    }
}

TEST(SettingsFolder, DataHomeAndHomeWithoutHomeVariable) {
    {
        // A relative XDG_DATA_HOME ("data") is ignored, and the result falls back to HOME plus
        // "/.local/share".
        EnvVar home("HOME", "/home/ann"), data("XDG_DATA_HOME", "data");
        EXPECT_EQ(vornel::base::XdgDataHome(), "/home/ann/.local/share");
    }
    EnvVar home("HOME", std::nullopt);
    // The password database still knows the user's home: never an empty or relative folder.
    EXPECT_EQ(vornel::base::HomeFolder().front(), '/');
}

// CleanPath collapses doubled slashes, drops "." parts, resolves ".." against the part before it
// and removes a trailing slash except on "/". A ".." above the root stays at "/". In a relative
// path a ".." that cannot be resolved is kept, so "a/../.." becomes "..".
TEST(SettingsFolder, CleanPath) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"/a//b/", "/a/b"}, {"/a/./b/..", "/a"}, {"/", "/"}, {"/..", "/"},
                 {"a/../..", ".."},  {"./x", "x"},        {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(vornel::base::CleanPath(c.in), c.out) << c.in;
}

// A file is read whole for each value; what cannot be a settings file gives the defaults.
TEST(IniFile, ReadsValuesAndRefusesWhatIsNoSettingsFile) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps runs of this test in separate processes from sharing
    // files.
    const fs::path dir = fs::temp_directory_path() / ("vornel_base_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string ini = (dir / "vornel.ini").string();
    // The file starts with a UTF-8 byte order mark and uses CRLF. The lookups below still find
    // "[Options]", with section and key matched without case and the value " Жук " trimmed.
    std::ofstream(ini, std::ios::binary)
        << "\xEF\xBB\xBF[Options]\r\nBufferSize=300\r\nAutoMin=0\r\nName= Жук \r\n";
    using namespace vornel::base;
    EXPECT_EQ(ReadIniInteger(ini, "options", "buffersize", 7), 300);
    EXPECT_FALSE(ReadIniBool(ini, "Options", "AutoMin", true));
    EXPECT_EQ(ReadIniString(ini, "Options", "Name", "-"), "Жук");
    EXPECT_EQ(ReadIniInteger(ini, "Options", "Name", 7), 7); // no number: the default
    EXPECT_EQ(ReadIniString(ini, "Main", "Skin", "-"), "-");
    EXPECT_EQ(ReadIniInteger((dir / "missing.ini").string(), "Options", "BufferSize", 9), 9);
    // A folder path is not readable as a settings file, so ReadIniFile gives nothing.
    EXPECT_FALSE(ReadIniFile(dir.string())); // a folder

    const std::string huge = (dir / "huge.ini").string();
    std::ofstream(huge, std::ios::binary) << "[Options]\r\nBufferSize=300\r\n";
    // resize_file pads the file with zero bytes to one byte over the limit. The key at the start
    // is still valid text, yet the whole file is refused and the default 9 is returned.
    fs::resize_file(huge, kMaxIniFileBytes + 1);
    EXPECT_FALSE(ReadIniFile(huge));
    EXPECT_EQ(ReadIniInteger(huge, "Options", "BufferSize", 9), 9);
    fs::remove_all(dir);
}
