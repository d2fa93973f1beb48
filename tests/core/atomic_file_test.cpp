#include "core/atomic_file.h"
#include "support/file_io.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>

TEST(AtomicFile, WritesAndReplacesWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.vnpl");
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second, longer"));
    EXPECT_EQ(ReadAll(path), QByteArray("second, longer"));
    EXPECT_FALSE(WriteFileAtomically(dir.filePath("no/such/folder/x"), "x"));
}

// A write that fails part-way, small (still in the buffer at commit) or large, is reported and leaves
// the old file as it was and no temporary file beside it.
TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    for (const int size : {100, 64 * 1024}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("vornel.ini");
        WriteAll(path, "old");
        {
            FileSizeLimit cap(16);
            ASSERT_TRUE(cap.Active());
            EXPECT_FALSE(WriteFileAtomically(path, QByteArray(size, 'n'))) << size;
        }
        EXPECT_EQ(ReadAll(path), QByteArray("old")) << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vornel.ini"}) << size;
    }
}
