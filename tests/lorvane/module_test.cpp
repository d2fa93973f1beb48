/*
 * Loads the built Lorvane.so with dlopen and calls its two exported C functions as the player
 * would: Get_Tag2List fills a char* slot with a display name taken from a file's tags, and
 * ShowTagDLGFromFile returns 0 when it opens nothing. The fixture's SetUp finds the module through
 * VORNEL_BIN_DIR and resolves both symbols by name, failing the test if any step fails, so each
 * TEST_F can call getName_ and showDialog_ directly. TearDown unloads the handle. The last test
 * points VORNEL_HOME at a temporary directory so the module reads a vornel.ini the test writes
 * there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

#include "lorvane/builders.h"

using namespace lvtest;

namespace {

using GetTag2List = void (*)(const char*, char**);
using ShowTagDlg = std::uintptr_t (*)(const char*, std::uintptr_t);

class LorvaneModule : public ::testing::Test {
protected:
    void SetUp() override {
        // VORNEL_BIN_DIR must be set by whatever runs the tests; a fatal failure in SetUp makes
        // gtest skip the test body.
        const char* bin = std::getenv("VORNEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        // Kept mapped after dlclose, as the player's loader does under the sanitizers: what the module
        // holds for its whole life would read as a leak once it is gone.
        handle_ =
            dlopen((std::string(bin) + "/Modules/Lorvane.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        // dlerror() is only streamed when the assertion fails, so the message carries the loader's
        // reason.
        ASSERT_NE(handle_, nullptr) << dlerror();
        // dlsym returns void*, which is cast to the C signatures declared in the aliases above; a
        // wrong alias would only show up as a bad call.
        getName_ = reinterpret_cast<GetTag2List>(dlsym(handle_, "Get_Tag2List"));
        showDialog_ = reinterpret_cast<ShowTagDlg>(dlsym(handle_, "ShowTagDLGFromFile"));
        ASSERT_NE(getName_, nullptr);
        ASSERT_NE(showDialog_, nullptr);
    }
    void TearDown() override {
        // Checked because SetUp can return early before dlopen succeeds, which leaves handle_
        // null.
        if (handle_)
            dlclose(handle_);
    }
    // The name Get_Tag2List gives, or "<null>" when it leaves the slot empty.
    std::string NameOf(const std::string& path) {
        // Starts null so that a call that writes nothing shows as "<null>" instead of a read of an
        // uninitialised pointer.
        char* slot = nullptr;
        getName_(path.c_str(), &slot);
        return slot ? std::string(slot) : std::string("<null>");
    }

    void* handle_ = nullptr;
    GetTag2List getName_ = nullptr;
    ShowTagDlg showDialog_ = nullptr;
};

} // namespace

// Lists the module's defined dynamic symbols of type T (text), sorted, so an extra, missing or
// renamed export changes the string compared below.
TEST_F(LorvaneModule, ExportsExactlyTheTwoFunctions) {
    std::string out;
    ASSERT_EQ(RunCommand("nm -D --defined-only " +
                             Quote(std::string(std::getenv("VORNEL_BIN_DIR")) + "/Modules/Lorvane.so") +
                             " | awk '$2 == \"T\" {print $3}' | sort",
                         &out),
              0);
    EXPECT_EQ(out, "Get_Tag2List\nShowTagDLGFromFile\n");
}

TEST_F(LorvaneModule, GetTag2ListNamesFilesByTheirTags) {
    TempDir dir;
    // With no tags the name is the file name without its extension; with both ID3v2 and ID3v1
    // present, the ID3v2 artist and title are used, joined as "B- U".
    EXPECT_EQ(NameOf(dir.write("Band - Song.mp3", MpegFrames(20))), "Band - Song");
    EXPECT_EQ(NameOf(dir.write("x.mp3", Cat({Id3v2(3, {Latin1Frame("TPE1", "B"), Latin1Frame("TIT2", "U")}),
                                             MpegFrames(20), Id3v1("T", "A")}))),
              "B- U");
    // An APE title with no artist takes a fixed placeholder artist and the spaced " - " separator.
    EXPECT_EQ(NameOf(dir.write("NoDash.ape", Cat({Bytes(300, 0), ApeTag(2000, {{"Title", B("X")}}, false)}))),
              "Неизвестный артист - X");
    EXPECT_EQ(NameOf(dir.write("y.flac", FlacFile({"ARTIST=F", "TITLE=L"}, 0, Bytes(10, 0)))), "F- L");
    // A URL, a missing file, a WAV file and an empty MP3 all leave the slot null.
    EXPECT_EQ(NameOf("http://radio.example:8000/stream.mp3"), "<null>");
    EXPECT_EQ(NameOf(dir.path("missing.mp3")), "<null>");
    EXPECT_EQ(NameOf(dir.write("b.WAV", Wav(1, 2, 44100, 16, 100))), "<null>");
    EXPECT_EQ(NameOf(dir.write("zero.mp3", {})), "<null>");
}

TEST_F(LorvaneModule, ShowTagDialogOpensNothingForMissingFilesAndUnknownFormats) {
    TempDir dir;
    // A missing file, a URL, an unknown format and a null path must all return 0 rather than open
    // a dialog.
    EXPECT_EQ(showDialog_(dir.path("missing.mp3").c_str(), 0), 0u);
    EXPECT_EQ(showDialog_("http://radio.example/x.mp3", 0), 0u);
    EXPECT_EQ(showDialog_(dir.write("b.m4a", Bytes(10, 0)).c_str(), 0), 0u);
    EXPECT_EQ(showDialog_(nullptr, 0), 0u);
}

// The module decodes 8-bit tags with the player's LegacyCodePage setting, read from the player's
// settings file, and follows a change of it without being loaded again.
TEST_F(LorvaneModule, NamesFollowThePlayersLegacyCodePage) {
    TempDir dir;
    // Overwrites VORNEL_HOME so the module looks for vornel.ini in the temporary directory written
    // below.
    ASSERT_EQ(setenv("VORNEL_HOME", dir.path("").c_str(), 1), 0);
    const std::string song = dir.write("s.mp3", Cat({MpegFrames(10), Id3v1("\xF0\xD5\xD3\xCB", "A")}));
    dir.write("vornel.ini", B("[Options]\r\nLegacyCodePage=koi8-r\r\n"));
    EXPECT_EQ(NameOf(song), "A- Пуск");
    // The rewritten file puts another section first, so the option must be found inside [Options],
    // and the module must read the file again on the next call instead of keeping the first
    // setting.
    dir.write("vornel.ini", B("[Main]\r\nVolume=10\r\n[Options]\r\nLegacyCodePage=windows-1251\r\n"));
    EXPECT_EQ(NameOf(song), "A- рХУЛ");
    // Removed so later tests in the same process do not see a directory that TempDir deletes.
    unsetenv("VORNEL_HOME");
}
