/*
 * Tests IniStore against real files in a per-test temporary folder. Reads of absent keys return
 * the caller's default, and writes produce CRLF lines. Section and key names match without regard
 * to case, hand-written lines survive rewrites, and values cannot add new lines. IniSave batches
 * several changes and touches the file only at Commit. The tested write paths report false and
 * leave the disk as it was when the target cannot be written or read. ReadAll and WriteAll read
 * and replace raw file bytes, so each test can check exact output.
 */
#include "core/ini_store.h"

#include <gtest/gtest.h>

#include "support/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Gives each test its own empty temporary folder, which QTemporaryDir removes when the fixture is
// destroyed; PathOf joins a name onto it.
class IniStoreTest : public ::testing::Test {
protected:
    // Stops the test before any file work if the temporary folder could not be created.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString PathOf(const QString& name) const { return dir_.path() + u'/' + name; }

    QTemporaryDir dir_;
};

} // namespace

// A fresh store reads defaults without creating the file. The first write creates the file holding
// just that section and key. Other keys, or the same key in another section, still read as
// defaults.
TEST_F(IniStoreTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    IniStore ini(PathOf("vornel.ini"));
    EXPECT_EQ(ini.ReadString("Main", "Skin", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadInteger("Main", "pos_x", -7), -7);
    EXPECT_TRUE(ini.ReadBool("Main", "OpenPl", true));
    EXPECT_FALSE(QFile::exists(ini.Path()));

    EXPECT_TRUE(ini.WriteInteger("Main", "pos_x", 120));
    // Exact bytes: one section header and one key, each ending in CRLF, with no blank line or
    // other text.
    EXPECT_EQ(ReadAll(ini.Path()), QByteArray("[Main]\r\npos_x=120\r\n"));
    EXPECT_EQ(ini.ReadInteger("Main", "pos_x", 0), 120);
    EXPECT_EQ(ini.ReadInteger("Main", "pos_y", 33), 33);
    EXPECT_EQ(ini.ReadInteger("EQ", "pos_x", 44), 44);
}

// Booleans are written as 1 and 0. Reads parse an integer, so any non-zero value, negative ones
// included, is true.
TEST_F(IniStoreTest, BooleansAreOneAndZeroAndAnyNonZeroReadsTrue) {
    IniStore ini(PathOf("b.ini"));
    ASSERT_TRUE(ini.WriteBool("Options", "AutoMin", true));
    ASSERT_TRUE(ini.WriteBool("Options", "RunPlay", false));
    EXPECT_EQ(ReadAll(ini.Path()), QByteArray("[Options]\r\nAutoMin=1\r\nRunPlay=0\r\n"));
    // Replaces the file by hand to feed values the store would not write itself: negative, zero, a
    // word, empty, hex and space-padded.
    WriteAll(ini.Path(), "[Options]\r\nA=-3\r\nB=0\r\nC=yes\r\nD=\r\nE=0x10\r\nF= 12 \r\n");
    EXPECT_TRUE(ini.ReadBool("Options", "A", false));
    EXPECT_FALSE(ini.ReadBool("Options", "B", true));
    // Text that is no number falls back to the default, as an empty value does.
    EXPECT_TRUE(ini.ReadBool("Options", "C", true));
    // Reading C with the opposite default shows the result is the default, not a parse of the
    // text.
    EXPECT_FALSE(ini.ReadBool("Options", "C", false));
    EXPECT_EQ(ini.ReadInteger("Options", "D", 9), 9);
    // 0x10 reads as 16, so the integer parse honours a hex prefix; F shows surrounding spaces are
    // tolerated.
    EXPECT_EQ(ini.ReadInteger("Options", "E", 0), 16);
    EXPECT_EQ(ini.ReadInteger("Options", "F", 0), 12);
    EXPECT_EQ(ini.ReadInteger("Options", "A", 0), -3);
}

// Values round-trip exactly: Cyrillic and CJK text, the INI-significant characters =, ;, # and
// brackets, a four-byte UTF-8 character, a 10000-character string and an empty string.
TEST_F(IniStoreTest, StringsAreStoredAsTheyAreInUtf8) {
    IniStore ini(PathOf("s.ini"));
    const QString texts[] = {QString::fromUtf8("/home/жук/Skins/Синий.vnsk"),
                             QString::fromUtf8("音楽 = 曲;#[x]"), QString::fromUtf8("\xF0\x9F\x8E\xB5"),
                             QString(10000, u'x'), QString()};
    int i = 0;
    for (const QString& text : texts)
        ASSERT_TRUE(ini.WriteString("Main", QString("k%1").arg(i++), text));
    i = 0;
    for (const QString& text : texts)
        EXPECT_EQ(ini.ReadString("Main", QString("k%1").arg(i++), "default"), text);
    // The file holds the value as raw UTF-8 text, not escaped.
    EXPECT_TRUE(
        ReadAll(ini.Path()).contains(QString::fromUtf8("k0=/home/жук/Skins/Синий.vnsk\r\n").toUtf8()));
}

// [main] and SKIN match Main and Skin. A rewrite of an existing key keeps its place but takes the
// caller's key spelling, while the section header keeps its old spelling. A new key goes after the
// last line of its section, even after a comment. A new section is appended after a blank line.
TEST_F(IniStoreTest, NamesCompareWithoutRegardToCaseAndOtherLinesStay) {
    IniStore ini(PathOf("c.ini"));
    WriteAll(ini.Path(),
             "; made by hand\r\n[main]\r\nSKIN=a.vnsk\r\n\r\n[Eq_Pos]\r\n1=5\r\n# note\r\n2=-3\r\n");
    EXPECT_EQ(ini.ReadString("Main", "Skin", ""), "a.vnsk");
    // Section names fold case too: EQ_POS finds [Eq_Pos], and numeric key names are plain strings.
    EXPECT_EQ(ini.ReadInteger("EQ_POS", "2", 0), -3);
    ASSERT_TRUE(ini.WriteString("MAIN", "skin", "b.vnsk"));
    ASSERT_TRUE(ini.WriteInteger("Eq_Pos", "3", 7));
    ASSERT_TRUE(ini.WriteInteger("PlayList", "Width", 300));
    EXPECT_EQ(ReadAll(ini.Path()),
              QByteArray("; made by hand\r\n[main]\r\nskin=b.vnsk\r\n\r\n[Eq_Pos]\r\n1=5\r\n"
                         "# note\r\n2=-3\r\n3=7\r\n\r\n[PlayList]\r\nWidth=300\r\n"));
}

// Each CR and LF in a value is stored as a space, so CR LF becomes two spaces and the value stays
// on one line. Names containing =, ] or a line break, and empty names, are refused with false.
TEST_F(IniStoreTest, LineBreaksCannotAddKeysOrSections) {
    IniStore ini(PathOf("i.ini"));
    ASSERT_TRUE(ini.WriteString("Options", "DlPath", "/tmp/x\r\n[Main]\r\nSkin=/evil"));
    // No [Main] section exists afterwards, so the value's text did not become a section.
    EXPECT_EQ(ini.ReadString("Main", "Skin", "none"), "none");
    EXPECT_EQ(ini.ReadString("Options", "DlPath", ""), "/tmp/x  [Main]  Skin=/evil");
    EXPECT_FALSE(ini.WriteString("Main", "a=b", "1"));
    EXPECT_FALSE(ini.WriteString("Ma]in", "a", "1"));
    EXPECT_FALSE(ini.WriteString("Main", "a\nb", "1"));
    EXPECT_FALSE(ini.WriteString("Main", "", "1"));
}

TEST_F(IniStoreTest, FailedWriteReportsFalseAndChangesNothing) {
    // Tests run as root, whom a read-only folder does not stop; a regular file as parent does.
    WriteAll(PathOf("plain"), "not a folder");
    IniStore blocked(PathOf("plain/vornel.ini"));
    EXPECT_FALSE(blocked.WriteInteger("Main", "pos_x", 1));
    // BeginSave hands out an IniSave whose changes wait until Commit.
    IniSave save = blocked.BeginSave();
    save.WriteInteger("Main", "pos_x", 1);
    EXPECT_FALSE(save.Commit());
    // The file standing in the way keeps its bytes, so nothing was written over it.
    EXPECT_EQ(ReadAll(PathOf("plain")), QByteArray("not a folder"));
    EXPECT_EQ(blocked.ReadInteger("Main", "pos_x", 5), 5);
}

// A batch leaves the file byte-for-byte unchanged until Commit. It then applies an update, a new
// key, a new section and a delete together. Keys outside the batch, such as Options/DlPath, stay.
TEST_F(IniStoreTest, SaveReachesTheFileOnlyAtCommitAndKeepsOtherSections) {
    IniStore ini(PathOf("batch.ini"));
    ASSERT_TRUE(ini.WriteString("Options", "DlPath", "/music"));
    ASSERT_TRUE(ini.WriteInteger("Main", "volume", 50));
    const QByteArray before = ReadAll(ini.Path());

    IniSave save = ini.BeginSave();
    save.WriteInteger("Main", "volume", 80);
    save.WriteBool("Main", "Pause", true);
    save.WriteInteger("EQ", "pos_x", 10);
    // Deleting a key that does not exist must not make Commit fail.
    save.DeleteKey("Options", "Missing");
    EXPECT_EQ(ReadAll(ini.Path()), before);
    ASSERT_TRUE(save.Commit());

    EXPECT_EQ(ini.ReadInteger("Main", "volume", 0), 80);
    EXPECT_TRUE(ini.ReadBool("Main", "Pause", false));
    EXPECT_EQ(ini.ReadInteger("EQ", "pos_x", 0), 10);
    EXPECT_EQ(ini.ReadString("Options", "DlPath", ""), "/music");
    // The replacement left no temporary file behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"batch.ini"});
}

// DeleteKey and HasKey both match names without regard to case, and removing a leaves its
// neighbour b.
TEST_F(IniStoreTest, DeleteKeyRemovesOnlyThatKey) {
    IniStore ini(PathOf("d.ini"));
    ASSERT_TRUE(ini.WriteInteger("Main", "a", 1));
    ASSERT_TRUE(ini.WriteInteger("Main", "b", 2));
    EXPECT_TRUE(ini.HasKey("main", "A"));
    ASSERT_TRUE(ini.DeleteKey("MAIN", "A"));
    EXPECT_FALSE(ini.HasKey("Main", "a"));
    EXPECT_EQ(ini.ReadInteger("Main", "b", 0), 2);
}

// Bytes that are not valid UTF-8 are decoded through the legacy code page.
TEST_F(IniStoreTest, WindowsMadeFileInLegacyCodePageReads) {
    IniStore ini(PathOf("w.ini"));
    // "[Main]\r\nSkin=Жук" in windows-1251.
    WriteAll(ini.Path(), "[Main]\r\nSkin=\xC6\xF3\xEA\r\n");
    EXPECT_EQ(ini.ReadString("Main", "Skin", ""), QString::fromUtf8("Жук"));
}

// When the path exists but cannot be read, reads give defaults. Both write paths refuse rather
// than replace it with only the keys being written, and the folder stays a folder.
TEST_F(IniStoreTest, UnreadableFileIsNeverReplacedByAFewKeys) {
    // A folder where the file should be stands for any file that exists but cannot be read.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.ini"));
    IniStore ini(PathOf("taken.ini"));
    EXPECT_EQ(ini.ReadInteger("Main", "volume", 3), 3);
    EXPECT_FALSE(ini.WriteInteger("Main", "volume", 1));
    IniSave save = ini.BeginSave();
    save.WriteInteger("Main", "volume", 1);
    EXPECT_FALSE(save.Commit());
    EXPECT_TRUE(QFileInfo(PathOf("taken.ini")).isDir());
}
