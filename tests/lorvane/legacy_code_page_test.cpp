#include <gtest/gtest.h>

#include <fstream>

#include "lorvane/builders.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/toolkit/player_settings.h"
#include "lorvane/toolkit/text.h"

using namespace lvtest;
using namespace lorvane;

namespace {

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Restores the process-wide code page whatever a test leaves behind.
struct CodePageGuard {
    ~CodePageGuard() { SetLegacyCodePage("windows-1251"); }
};

} // namespace

// The module's 8-bit tags follow the player's LegacyCodePage setting: read at the first call and
// again whenever the settings file changes; no file or an unknown name gives windows-1251.
TEST(PlayerSettings, LegacyCodePageFollowsTheSettingsFile) {
    CodePageGuard guard;
    TempDir dir;
    const std::string ini = dir.path("vornel.ini");
    const std::string song = dir.write("s.mp3", Cat({MpegFrames(2), Id3v1("\xF0\xD5\xD3\xCB", "")}));
    LegacyCodePageFollower follower;
    auto title = [&] {
        follower.Refresh(ini);
        TID3v1 tag;
        EXPECT_TRUE(tag.ReadFromFile(song));
        return tag.Fields().title;
    };

    EXPECT_EQ(title(), "рХУЛ"); // no settings file yet: windows-1251
    EXPECT_EQ(LegacyCodePage(), "windows-1251");
    WriteText(ini, "[Options]\r\nLegacyCodePage=koi8-r\r\n");
    EXPECT_EQ(title(), "Пуск");
    WriteText(ini, "[Options]\r\nLegacyCodePage=windows-1252\r\nAutoMin=1\r\n");
    EXPECT_EQ(title(), "ðÕÓË");
    WriteText(ini, "[Options]\r\nLegacyCodePage=no-such-code-page-at-all\r\n");
    title();
    EXPECT_EQ(LegacyCodePage(), "windows-1251");
    std::remove(ini.c_str());
    WriteText(dir.path("other.ini"), "[Options]\r\nLegacyCodePage=koi8-r\r\n");
    follower.Refresh(dir.path("other.ini"));
    EXPECT_EQ(LegacyCodePage(), "koi8-r");
    follower.Refresh(ini);
    EXPECT_EQ(LegacyCodePage(), "windows-1251");
}
