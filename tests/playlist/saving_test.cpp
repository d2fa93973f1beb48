/*
 * Checks how list files are named on save and how the saved-lists folder is kept. VnplEditorName
 * drops a .vnpl extension in any letter case. VnplSavePath builds the path in the target folder
 * from the given name, adds .vnpl and takes the first free (n) suffix when the file already
 * exists. TSavedLists scans its folder, subfolders included, for .vnpl files in any letter case,
 * and adds, replaces after confirmation, or removes entries by index.
 */
#include "playlist/list_opener.h"
#include "playlist/save_naming.h"
#include "playlist/saved_lists.h"
#include "playlist/track_list_model.h"
#include "support/test_files.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(SaveNaming, ExistingNameGetsTheFirstFreeNumber) {
    TScratch scratch;
    scratch.Touch(QStringLiteral("Mix.vnpl"));
    // Without an extension the name is kept as typed; only the save path moves on to Mix(1),
    // because Mix.vnpl already exists.
    EXPECT_EQ(VnplEditorName(scratch.Path(QStringLiteral("Mix"))), QStringLiteral("Mix"));
    EXPECT_EQ(VnplSavePath(scratch.Path(QStringLiteral("Mix")), QStringLiteral("Mix")),
              scratch.Path(QStringLiteral("Mix(1).vnpl")));
    // A name chosen with its extension never overwrites the file either.
    EXPECT_EQ(VnplEditorName(scratch.Path(QStringLiteral("Mix.VNPL"))), QStringLiteral("Mix"));
    EXPECT_EQ(VnplSavePath(scratch.Path(QStringLiteral("Mix.vnpl")), QStringLiteral("Mix.vnpl")),
              scratch.Path(QStringLiteral("Mix(1).vnpl")));
    // The name decides the file, not the first argument's file name: a/b:c? becomes a b c.vnpl in
    // the folder of x.
    EXPECT_EQ(VnplSavePath(scratch.Path(QStringLiteral("x")), QStringLiteral("a/b:c?")),
              scratch.Path(QStringLiteral("a b c.vnpl")));
}

TEST(SaveNaming, M3uGetsItsExtensionOnce) {
    EXPECT_EQ(M3uSavePath(QStringLiteral("/l/Mix")), QStringLiteral("/l/Mix.m3u"));
    // An .m3u extension in any letter case is kept rather than added a second time.
    EXPECT_EQ(M3uSavePath(QStringLiteral("/l/Mix.M3U")), QStringLiteral("/l/Mix.M3U"));
}

TEST(SavedLists, ScanAddReplaceAndDelete) {
    TScratch scratch;
    const QString folder = scratch.MakeDir(QStringLiteral("PlayLists"));
    scratch.Touch(QStringLiteral("PlayLists/old.vnpl"));
    scratch.Touch(QStringLiteral("PlayLists/sub/deep.VNPL"));
    scratch.Touch(QStringLiteral("PlayLists/notes.txt"));
    TSavedLists lists(folder);
    lists.Scan();
    // old.vnpl and sub/deep.VNPL count; notes.txt does not.
    EXPECT_EQ(lists.Count(), 2);

    TPlayListModel model;
    model.AddItem_(MakeFileTrack(QStringLiteral("/m/a.mp3")));
    TvnPlayList header = model.ListHeader();
    header.Name = QStringLiteral("Road");
    int asked = 0;
    auto confirm = [&] {
        ++asked;
        return true;
    };
    // A new name is written without asking and becomes the last entry.
    EXPECT_EQ(lists.SaveToMyLists(QStringLiteral("Road"), model, header, confirm),
              TSavedLists::TSaveResult::srAdded);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(lists.MyListFiles().last(), scratch.Path(QStringLiteral("PlayLists/Road.vnpl")));
    model.AddItem_(MakeFileTrack(QStringLiteral("/m/b.mp3")));
    // Saving the same name again asks once and overwrites Road.vnpl with the two-track model.
    // Count stays at 3, so no entry is added.
    EXPECT_EQ(lists.SaveToMyLists(QStringLiteral("Road"), model, header, confirm),
              TSavedLists::TSaveResult::srReplaced);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lists.Count(), 3);
    TPlayListModel reread;
    reread.VNPL_Load(lists.MyListFiles().last(), true);
    EXPECT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.ListHeader().Name, QStringLiteral("Road"));

    // A confirm that returns false leaves the file as it was and reports srCancelled.
    EXPECT_EQ(lists.SaveToMyLists(QStringLiteral("Road"), model, header, [] { return false; }),
              TSavedLists::TSaveResult::srCancelled);

    // Index 2 is Road, the last of three entries, and removing it deletes the file; an index past
    // the end returns false.
    ASSERT_TRUE(lists.Remove(2));
    EXPECT_FALSE(QFile::exists(scratch.Path(QStringLiteral("PlayLists/Road.vnpl"))));
    EXPECT_EQ(lists.Count(), 2);
    EXPECT_FALSE(lists.Remove(5));
}
