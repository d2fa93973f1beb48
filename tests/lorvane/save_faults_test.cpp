#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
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

std::vector<SaveCase> SaveCases() {
    const Bytes mp3 = Cat({Id3v2(3, {Latin1Frame("TIT2", "old")}, 10), MpegFrames(3000), Id3v1("a", "b")});
    return {
        {"id3v2 rebuild", mp3,
         [](const std::string& p) {
             TID3v2 t;
             t.ReadFromFile(p);
             EditTagFields(t, [&](TagFields& f) { f.comment = std::string(5000, 'x'); });
             return t.SaveToFile(p);
         }},
        {"id3v1", mp3,
         [](const std::string& p) {
             TID3v1 t;
             t.ReadFromFile(p);
             EditTagFields(t, [&](TagFields& f) { f.title = "new"; });
             return t.SaveToFile(p);
         }},
        {"id3v1 removal", mp3,
         [](const std::string& p) {
             TID3v1 t;
             return t.RemoveFromFile(p);
         }},
        {"ape", mp3,
         [](const std::string& p) {
             TAPEtag t;
             t.ReadFromFile(p);
             EditTagFields(t, [&](TagFields& f) { f.title = "new"; });
             return t.SaveToFile(p);
         }},
        {"flac", FlacFile({"TITLE=a"}, 0, Bytes(3u << 20, 1)),
         [](const std::string& p) {
             TFLACfile t;
             t.ReadFromFile(p);
             EditTagFields(t, [&](TagFields& f) { f.title = "b"; });
             return t.SaveTag(p);
         }},
    };
}

// Points the player's folder (where the cache folder is) at a folder of the test's own.
class ScopedPlayerFolder {
public:
    explicit ScopedPlayerFolder(const std::string& folder) {
        if (const char* old = std::getenv("VORNEL_HOME"))
            old_ = old;
        ::setenv("VORNEL_HOME", folder.c_str(), 1);
    }
    ~ScopedPlayerFolder() {
        if (old_)
            ::setenv("VORNEL_HOME", old_->c_str(), 1);
        else
            ::unsetenv("VORNEL_HOME");
    }

private:
    std::optional<std::string> old_;
};

std::size_t FilesInCache(const TempDir& home) {
    return Exists(home.path("Cache")) ? FilesIn(home.path("Cache")) : 0;
}

} // namespace

// Each file operation of a save fails in turn: the save reports failure, the file keeps its old
// bytes and no temporary file is left; once no operation fails the save succeeds.
TEST(SaveFaults, AnyFailedOperationLeavesTheOriginal) {
    const std::vector<SaveCase> cases = SaveCases();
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

// Where the folder refuses a new file the save writes the file in place, with the same result as
// the atomic save: each operation failing in turn leaves the old bytes (put back from the copy in
// the cache folder, which is then removed), and nothing is ever added to the file's folder.
TEST(SaveFaults, AFolderThatRefusesNewFilesGetsAnInPlaceSaveWithTheSameResult) {
    TempDir home;
    ScopedPlayerFolder player(home.path(""));
    for (const SaveCase& c : SaveCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string expected = dir.write("atomic.mp3", c.original);
        ASSERT_TRUE(c.save(expected));
        const std::string path = dir.write("f.mp3", c.original);

        test_hooks::RefuseNewFiles(EACCES);
        bool saved = false;
        for (int n = 1; n < 50 && !saved; ++n) {
            test_hooks::FailFileOperation(n, n % 2 ? ENOSPC : EIO);
            saved = c.save(path);
            test_hooks::FailFileOperation(0, 0);
            EXPECT_TRUE(FileRewrite::LastOutcome().inPlace);
            if (!saved) {
                EXPECT_EQ(ReadAll(path), c.original) << "operation " << n;
                EXPECT_TRUE(FileRewrite::LastOutcome().keptCopy.empty());
            }
            EXPECT_EQ(FilesIn(dir.path("")), 2u) << "operation " << n;
            EXPECT_EQ(FilesInCache(home), 0u) << "operation " << n;
        }
        test_hooks::RefuseNewFiles(0);
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadAll(path), ReadAll(expected));
    }
}

// The same through a real folder without write permission. Root may create files in any folder,
// so there the folder refuses nothing and the test has nothing to show.
TEST(SaveFaults, AWritableFileInAReadOnlyFolderIsSaved) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not refuse new files to root";
    TempDir home;
    ScopedPlayerFolder player(home.path(""));
    TempDir dir;
    const std::string path = dir.write("f.mp3", Cat({MpegFrames(30), Id3v1("old", "b")}));
    ASSERT_EQ(::chmod(dir.path("").c_str(), 0555), 0);
    TID3v1 t;
    ASSERT_TRUE(t.ReadFromFile(path));
    EditTagFields(t, [&](TagFields& f) { f.title = "new"; });
    const bool saved = t.SaveToFile(path);
    ::chmod(dir.path("").c_str(), 0755);
    ASSERT_TRUE(saved) << std::strerror(errno);
    EXPECT_TRUE(FileRewrite::LastOutcome().inPlace);
    ASSERT_TRUE(t.ReadFromFile(path));
    EXPECT_EQ(t.Fields().title, "new");
    EXPECT_EQ(FilesIn(dir.path("")), 1u);
    EXPECT_EQ(FilesInCache(home), 0u);
}

TEST(SaveFaults, AnExistingTildeFileIsNeverOverwritten) {
    TempDir dir;
    std::string path = dir.write("song.mp3", MpegFrames(4));
    std::string theirs = dir.write("song.mp3~", B("someone else's file"));
    TID3v2 t;
    ASSERT_TRUE(t.ReadFromFile(path));
    EditTagFields(t, [&](TagFields& f) { f.title = "x"; });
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
    EditTagFields(t, [&](TagFields& f) { f.title = "x"; });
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
