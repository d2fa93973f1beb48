#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

#include "lorvane/ape/ape_tag.h"
#include "lorvane/builders.h"
#include "lorvane/flac/flac_file.h"
#include "lorvane/id3/id3v1.h"
#include "lorvane/id3/id3v2.h"
#include "lorvane/toolkit/file_rewrite.h"

using namespace lvtest;
using namespace lorvane;

namespace {

std::size_t FilesIn(const std::string& dir) {
    std::size_t n = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++n;
    }
    return n;
}

struct SaveCase {
    const char* name;
    Bytes original;
    std::function<bool(const std::string&)> save;
};

} // namespace

// Each file operation of a save fails in turn: the save reports failure, the file keeps its old
// bytes and no temporary file is left; once no operation fails the save succeeds.
TEST(SaveFaults, AnyFailedOperationLeavesTheOriginal) {
    const Bytes mp3 = Cat({Id3v2(3, {Latin1Frame("TIT2", "old")}, 10), MpegFrames(3000), Id3v1("a", "b")});
    const std::vector<SaveCase> cases = {
        {"id3v2 rebuild", mp3,
         [](const std::string& p) {
             TID3v2 t;
             t.ReadFromFile(p);
             t.SetComment(std::string(5000, 'x'));
             return t.SaveToFile(p);
         }},
        {"id3v1", mp3,
         [](const std::string& p) {
             TID3v1 t;
             t.ReadFromFile(p);
             t.SetTitle("new");
             return t.SaveToFile(p);
         }},
        {"ape", mp3,
         [](const std::string& p) {
             TAPEtag t;
             t.ReadFromFile(p);
             t.SetTitle("new");
             return t.SaveToFile(p);
         }},
        {"flac", FlacFile({"TITLE=a"}, 0, Bytes(3u << 20, 1)),
         [](const std::string& p) {
             TFLACfile t;
             t.ReadFromFile(p);
             t.SetTitle("b");
             return t.SaveTag(p);
         }},
    };
    for (bool named : {false, true})
        for (const SaveCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named temporary" : ", unnamed temporary"));
            test_hooks::ForceNamedTemporary(named);
            TempDir dir;
            std::string path = dir.write("f.mp3", c.original);
            bool saved = false;
            for (int n = 1; n < 50 && !saved; ++n) {
                test_hooks::FailFileOperation(n, n % 2 ? ENOSPC : EIO);
                saved = c.save(path);
                test_hooks::FailFileOperation(0, 0);
                if (!saved) {
                    EXPECT_EQ(ReadAll(path), c.original) << "operation " << n;
                    EXPECT_EQ(FilesIn(dir.path("")), 1u) << "operation " << n;
                }
            }
            test_hooks::ForceNamedTemporary(false);
            EXPECT_TRUE(saved);
            EXPECT_NE(ReadAll(path), c.original);
            EXPECT_EQ(FilesIn(dir.path("")), 1u);
        }
}

TEST(SaveFaults, AnExistingTildeFileIsNeverOverwritten) {
    TempDir dir;
    std::string path = dir.write("song.mp3", MpegFrames(4));
    std::string theirs = dir.write("song.mp3~", B("someone else's file"));
    TID3v2 t;
    ASSERT_TRUE(t.ReadFromFile(path));
    t.SetTitle("x");
    ASSERT_TRUE(t.SaveToFile(path));
    EXPECT_EQ(ReadAll(theirs), B("someone else's file"));
    EXPECT_EQ(FilesIn(dir.path("")), 2u);
}

// A save killed after its hidden temporary got a name leaves that name behind: the next save of
// the same file removes it, unless a process still holds it (a save running at that moment).
TEST(SaveFaults, TheNextSaveRemovesTemporariesOfKilledSavesButNotOnesInUse) {
    TempDir dir;
    std::string path = dir.write("song.mp3", MpegFrames(4));
    std::string abandoned = dir.write(".song.mp3.vornel-save-killed01", Bytes(4000, 7));
    std::string inUse = dir.write(".song.mp3.vornel-save-running", Bytes(4000, 7));
    std::string otherFile = dir.write(".other.mp3.vornel-save-killed01", Bytes(10, 7));
    int held = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    TID3v2 t;
    ASSERT_TRUE(t.ReadFromFile(path));
    t.SetTitle("x");
    ASSERT_TRUE(t.SaveToFile(path));
    ::close(held);

    EXPECT_FALSE(Exists(abandoned));
    EXPECT_TRUE(Exists(inUse));
    EXPECT_TRUE(Exists(otherFile));
    EXPECT_EQ(FilesIn(dir.path("")), 3u);
}

TEST(SaveFaults, AFileThatShrankSinceItWasReadIsNotCut) {
    TempDir dir;
    std::string path = dir.write("a.mp3", MpegFrames(10));
    FileRewrite rewrite;
    rewrite.addOriginal(0, 417 * 20); // more than the file holds
    EXPECT_FALSE(rewrite.commit(path));
    EXPECT_EQ(ReadAll(path), MpegFrames(10));
}
