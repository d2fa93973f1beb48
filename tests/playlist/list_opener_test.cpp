/*
 * Tests TListOpener, which turns dropped names, command-line arguments and single opened names
 * into tracks in a TPlayListModel, and the name helpers it relies on. A full command runs
 * BeginCommand, then Open_, OpenDropped or OpenArguments, then AfterAdd. Placement and the
 * selected and played indexes are checked after AfterAdd, and tests that only look at what lands
 * in the list skip the bracket. Questions and side actions come in through the SetAskOpenMode,
 * SetOfferSaveCurrent and SetYield callbacks, so lambdas answer them and count the calls.
 */
#include "playlist/list_opener.h"
#include "playlist/playlist_names.h"
#include "playlist/track_list_model.h"
#include "support/test_files.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Adds tracks X0, X1, ... from /music paths, named by MakeFileTrack from the base name.
void Fill(TPlayListModel& model, int count) {
    for (int i = 0; i < count; ++i)
        model.AddItem_(MakeFileTrack(QStringLiteral("/music/X%1.mp3").arg(i)));
}

// Saves a VNPL list of the named tracks into the scratch folder. The path is returned even if the
// save failed, which is reported as a test failure.
QString WriteVnpl(const TScratch& scratch, const QString& name, const QStringList& tracks) {
    TPlayListModel source;
    for (const QString& track : tracks)
        source.AddItem_(MakeFileTrack(QStringLiteral("/music/") + track + QStringLiteral(".mp3")));
    const QString path = scratch.Path(name);
    EXPECT_TRUE(source.VNPL_Save(path, source.ListHeader(), TPlayListFormat::VNPL));
    return path;
}

} // namespace

// Each of A, B and C goes to the front, so the last added ends first. The selection moves to index
// 0, and the played track moves from 1 to 4 as three tracks go before it.
TEST(AddingModes, TopModePutsLastAddedFirstAndKeepsThePlayingTrack) {
    TPlayListModel model;
    Fill(model, 3);
    model.SetPlayedIndex(1);
    TListOpener opener(model);
    opener.SetFileAddMode(famTop);
    opener.BeginCommand();
    for (const char* name : {"/new/A.mp3", "/new/B.mp3", "/new/C.mp3"})
        opener.Open_(QString::fromLatin1(name), false);
    opener.AfterAdd();
    EXPECT_EQ(TrackNames(model), QStringList({"C", "B", "A", "X0", "X1", "X2"}));
    EXPECT_EQ(model.ItemIndex(), 0);
    EXPECT_EQ(model.PlayedIndex(), 4);
}

// With track 5 of 8 playing, each new track goes to index 6 and pushes earlier additions down, so
// B ends at 6 and A at 7. The played index stays 5, and the selection is 6.
TEST(AddingModes, AfterPlayingModeInsertsBehindThePlayingTrackInReverseOrder) {
    TPlayListModel model;
    Fill(model, 8);
    model.SetPlayedIndex(5);
    TListOpener opener(model);
    opener.SetFileAddMode(famAfterPlaying);
    opener.BeginCommand();
    opener.Open_(QStringLiteral("/new/A.mp3"), false);
    opener.Open_(QStringLiteral("/new/B.mp3"), false);
    opener.AfterAdd();
    EXPECT_EQ(model.GetItem_(6)->Name, QStringLiteral("B"));
    EXPECT_EQ(model.GetItem_(7)->Name, QStringLiteral("A"));
    EXPECT_EQ(model.PlayedIndex(), 5);
    EXPECT_EQ(model.ItemIndex(), 6);
}

// With no played index set, the tracks go to the end in order, and the selection is the first
// added, index 4.
TEST(AddingModes, AfterPlayingModeWithNothingPlayingAppendsAndSelectsTheFirstAdded) {
    TPlayListModel model;
    Fill(model, 4);
    TListOpener opener(model);
    opener.SetFileAddMode(famAfterPlaying);
    opener.BeginCommand();
    opener.Open_(QStringLiteral("/new/A.mp3"), false);
    opener.Open_(QStringLiteral("/new/B.mp3"), false);
    opener.AfterAdd();
    EXPECT_EQ(TrackNames(model).mid(4), QStringList({"A", "B"}));
    EXPECT_EQ(model.ItemIndex(), 4);
}

// Without SetFileAddMode the tracks are appended in order, and the selection is the first new
// track, index 2.
TEST(AddingModes, EndModeAppendsInOrder) {
    TPlayListModel model;
    Fill(model, 2);
    TListOpener opener(model);
    opener.BeginCommand();
    opener.Open_(QStringLiteral("/new/A.mp3"), false);
    opener.Open_(QStringLiteral("/new/B.mp3"), false);
    opener.AfterAdd();
    EXPECT_EQ(TrackNames(model), QStringList({"X0", "X1", "A", "B"}));
    EXPECT_EQ(model.ItemIndex(), 2);
}

// Name is the base name without extension, Format is the upper-cased extension, so Flac gives
// FLAC, and InfoUpdt marks the figures as still to be read.
TEST(OpeningNames, NewFileTrackCarriesNameFormatAndPendingFigures) {
    const auto track = MakeFileTrack(QStringLiteral("/music/Band - Song.Flac"));
    EXPECT_EQ(track->Name, QStringLiteral("Band - Song"));
    EXPECT_EQ(track->OrigName, track->Name);
    EXPECT_EQ(track->Format, QStringLiteral("FLAC"));
    EXPECT_TRUE(track->InfoUpdt);
    EXPECT_FALSE(track->InBest || track->VKFlag || track->CUEFlag);
}

// Eleven of the fourteen names are added, because module and MIDI extensions match in any case.
// The .txt file, the trailing .bak and the name without an extension are not added.
TEST(OpeningNames, ModuleAndMidiExtensionsAreAddedInAnyCaseOthersIgnored) {
    TPlayListModel model;
    TListOpener opener(model);
    const QStringList names = {"/m/a.mo3", "/m/b.IT",  "/m/c.xm",      "/m/d.S3m",  "/m/e.mtm",
                               "/m/f.MOD", "/m/g.umx", "/m/h.mid",     "/m/i.MIDI", "/m/j.rmi",
                               "/m/k.Kar", "/m/l.txt", "/m/m.mp3.bak", "/m/noext"};
    for (const QString& name : names)
        opener.Open_(name, false);
    EXPECT_EQ(model.Count(), 11);
}

TEST(OpeningNames, ShortcutAddsItsTarget) {
    TScratch scratch;
    const QString target = scratch.Touch(QStringLiteral("music/Target.ogg"));
    const QString link = scratch.Write(QStringLiteral("Song.lnk"),
                                       "[Desktop Entry]\nType=Link\nURL=file://" + target.toUtf8() + "\n");
    TPlayListModel model;
    TListOpener opener(model);
    opener.Open_(link, false);
    ASSERT_EQ(model.Count(), 1);
    EXPECT_EQ(model.GetItem_(0)->filename, target);
    EXPECT_EQ(model.GetItem_(0)->Format, QStringLiteral("OGG"));
}

// One list file dropped on a non-empty list asks once. The answer locNew replaces the tracks and
// clears the played index.
TEST(OpeningLists, OneListFileOnANonEmptyListAsksAndNewReplacesTheList) {
    TScratch scratch;
    const QString list = WriteVnpl(scratch, QStringLiteral("mix.vnpl"), {"L1", "L2"});
    TPlayListModel model;
    Fill(model, 3);
    model.SetPlayedIndex(2);
    TListOpener opener(model);
    int asked = 0;
    opener.SetAskOpenMode([&] {
        ++asked;
        return TListOpenChoice::locNew;
    });
    opener.OpenDropped({list});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(TrackNames(model), QStringList({"L1", "L2"}));
    EXPECT_EQ(model.PlayedIndex(), -1);
}

// The answer locAppend puts the list's tracks after the current ones and selects the first of
// them.
TEST(OpeningLists, AnswerAppendAddsTheListTracksAtTheEnd) {
    TScratch scratch;
    const QString list = WriteVnpl(scratch, QStringLiteral("mix.vnpl"), {"L1"});
    TPlayListModel model;
    Fill(model, 2);
    TListOpener opener(model);
    opener.SetAskOpenMode([] { return TListOpenChoice::locAppend; });
    opener.BeginCommand();
    opener.OpenDropped({list});
    opener.AfterAdd();
    EXPECT_EQ(TrackNames(model), QStringList({"X0", "X1", "L1"}));
    EXPECT_EQ(model.ItemIndex(), 2);
}

// When a list file is dropped together with an audio file, the list file is skipped, no question
// is asked, and only the audio file is added.
TEST(OpeningLists, ListFileTogetherWithAnAudioFileIsIgnoredWithoutAsking) {
    TScratch scratch;
    const QString list = WriteVnpl(scratch, QStringLiteral("mix.vnpl"), {"L1", "L2"});
    TPlayListModel model;
    Fill(model, 1);
    TListOpener opener(model);
    int asked = 0;
    opener.SetAskOpenMode([&] {
        ++asked;
        return TListOpenChoice::locNew;
    });
    opener.OpenDropped({list, QStringLiteral("/new/A.mp3")});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(TrackNames(model), QStringList({"X0", "A"}));
}

// plamAppend appends whatever the second argument is. Both asking modes start a new list without
// asking when it is true, and ask "append or new" when it is false.
TEST(OpeningLists, OpenModeDecisionTable) {
    EXPECT_EQ(DecideListOpen(plamAppend, false), TListOpenAction::loaAppend);
    EXPECT_EQ(DecideListOpen(plamAppend, true), TListOpenAction::loaAppend);
    EXPECT_EQ(DecideListOpen(plamAsk, true), TListOpenAction::loaNewWithoutAsking);
    EXPECT_EQ(DecideListOpen(plamAsk, false), TListOpenAction::loaAskAppendOrNew);
    EXPECT_EQ(DecideListOpen(plamAskOfferSave, true), TListOpenAction::loaNewWithoutAsking);
    EXPECT_EQ(DecideListOpen(plamAskOfferSave, false), TListOpenAction::loaAskAppendOrNew);
}

// With plamAskOfferSave and the answer locNew, the save offer runs while the old tracks are still
// in the list, before they are replaced.
TEST(OpeningLists, ModeTwoOffersToKeepTheCurrentListBeforeReplacingIt) {
    TScratch scratch;
    const QString list = WriteVnpl(scratch, QStringLiteral("mix.vnpl"), {"L1"});
    TPlayListModel model;
    Fill(model, 2);
    TListOpener opener(model);
    opener.SetPlayListAddMode(plamAskOfferSave);
    opener.SetAskOpenMode([] { return TListOpenChoice::locNew; });
    QStringList seenWhenOffered;
    opener.SetOfferSaveCurrent([&] { seenWhenOffered = TrackNames(model); });
    opener.Open_(list, true);
    EXPECT_EQ(seenWhenOffered, QStringList({"X0", "X1"}));
    EXPECT_EQ(TrackNames(model), QStringList({"L1"}));
}

// The session ended while the question was up: the list stays exactly as it was, nothing offered.
TEST(OpeningLists, DismissedQuestionLeavesTheListAsItWas) {
    TScratch scratch;
    const QString list = WriteVnpl(scratch, QStringLiteral("mix.vnpl"), {"L1"});
    TPlayListModel model;
    Fill(model, 2);
    model.SetPlayedIndex(1);
    TListOpener opener(model);
    opener.SetPlayListAddMode(plamAskOfferSave);
    opener.SetAskOpenMode([] { return TListOpenChoice::locCancel; });
    bool offered = false;
    opener.SetOfferSaveCurrent([&] { offered = true; });
    opener.BeginCommand();
    opener.Open_(list, true);
    EXPECT_FALSE(offered);
    EXPECT_EQ(TrackNames(model), QStringList({"X0", "X1"}));
    EXPECT_EQ(model.PlayedIndex(), 1);
    // NewItemIndex staying -1 shows that the command recorded no addition.
    EXPECT_EQ(opener.NewItemIndex, -1);
}

// plamAppend never calls the question callback, and the list's track lands after X0.
TEST(OpeningLists, ModeZeroAppendsWithoutAsking) {
    TScratch scratch;
    const QString list = WriteVnpl(scratch, QStringLiteral("mix.vnpl"), {"L1"});
    TPlayListModel model;
    Fill(model, 1);
    TListOpener opener(model);
    opener.SetPlayListAddMode(plamAppend);
    opener.SetAskOpenMode([] {
        ADD_FAILURE() << "mode 0 never asks";
        return TListOpenChoice::locNew;
    });
    opener.Open_(list, true);
    EXPECT_EQ(TrackNames(model), QStringList({"X0", "L1"}));
}

// The #EXTINF duration of -1 becomes the track's time, and Grew() reports false after this
// replacement by a shorter list.
TEST(OpeningLists, SingleM3uArgumentReplacesTheRestoredListAndShorterSelectsNothing) {
    TScratch scratch;
    const QString m3u = scratch.Write(QStringLiteral("radio.m3u"), "#EXTM3U\r\n#EXTINF:-1,Radio\r\n"
                                                                   "http://127.0.0.1/live\r\n");
    TPlayListModel model;
    Fill(model, 3);
    model.SetItemIndex(1);
    TListOpener opener(model);
    opener.SetAskOpenMode([] {
        ADD_FAILURE() << "the list is emptied first, so nothing is asked";
        return TListOpenChoice::locNew;
    });
    opener.BeginCommand();
    opener.OpenArguments({m3u});
    EXPECT_EQ(TrackNames(model), QStringList({"Radio"}));
    EXPECT_EQ(model.GetItem_(0)->time, -1);
    EXPECT_FALSE(opener.Grew());
}

// With another argument alongside, the list file is skipped and only A is appended.
TEST(OpeningLists, ListArgumentAmongOthersLeavesTheListInPlace) {
    TScratch scratch;
    const QString list = WriteVnpl(scratch, QStringLiteral("mix.vnpl"), {"L1"});
    TPlayListModel model;
    Fill(model, 2);
    TListOpener opener(model);
    opener.OpenArguments({list, QStringLiteral("/new/A.mp3")});
    EXPECT_EQ(TrackNames(model), QStringList({"X0", "X1", "A"}));
}

// drop/sub/loop links back to drop, yet the walk still finishes and adds each audio file once from
// every depth. It skips notes.txt and matches .MP3 in upper case. The names are sorted because the
// walk order is not under test. The yield callback runs during the walk, and NewItemIndex is 0,
// the first added track.
TEST(OpeningFolders, FolderWithLinkLoopIsSearchedOnceSubfoldersIncluded) {
    TScratch scratch;
    scratch.Touch(QStringLiteral("drop/a.mp3"));
    scratch.Touch(QStringLiteral("drop/notes.txt"));
    scratch.Touch(QStringLiteral("drop/sub/b.MP3"));
    scratch.Touch(QStringLiteral("drop/sub/deeper/c.flac"));
    ASSERT_TRUE(
        QFile::link(scratch.Path(QStringLiteral("drop")), scratch.Path(QStringLiteral("drop/sub/loop"))));
    TPlayListModel model;
    TListOpener opener(model);
    int yields = 0;
    opener.SetYield([&] { ++yields; });
    opener.BeginCommand();
    opener.OpenDropped({scratch.Path(QStringLiteral("drop"))});
    QStringList names = TrackNames(model);
    names.sort();
    EXPECT_EQ(names, QStringList({"a", "b", "c"}));
    EXPECT_GT(yields, 0);
    EXPECT_EQ(opener.NewItemIndex, 0);
}

// Digit runs compare as numbers, so 01, 02, 3, 10 is the order, whatever the extensions.
TEST(OpeningFolders, FilesAreAddedInNaturalNameOrder) {
    TScratch scratch;
    for (const char* name : {"drop/02.flac", "drop/10.mp3", "drop/01.mp3", "drop/3.ogg"})
        scratch.Touch(QString::fromLatin1(name));
    TPlayListModel model;
    TListOpener opener(model);
    opener.BeginCommand();
    opener.OpenDropped({scratch.Path(QStringLiteral("drop"))});
    EXPECT_EQ(TrackNames(model), QStringList({"01", "02", "3", "10"}));
}

// A missing folder and a missing name with a trailing slash add nothing. The unreadable folder is
// only tried when reading is really denied, and its owner rights are restored at the end.
TEST(OpeningFolders, MissingAndUnreadableFoldersAddNothing) {
    TScratch scratch;
    const QString locked = scratch.MakeDir(QStringLiteral("locked"));
    scratch.Touch(QStringLiteral("locked/a.mp3"));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const bool lockHolds = !QFileInfo(locked).isReadable();
    TPlayListModel model;
    TListOpener opener(model);
    opener.OpenDropped({scratch.Path(QStringLiteral("missing")), scratch.Path(QStringLiteral("gone.d/"))});
    EXPECT_EQ(model.Count(), 0);
    if (lockHolds) { // a superuser reads it anyway
        opener.OpenDropped({locked});
        EXPECT_EQ(model.Count(), 0);
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Surrounding spaces are trimmed, the name is the last path part, and the format is its
// upper-cased extension. When the last part is empty, the whole link stays as the name.
TEST(OpeningNames, StreamLinksBecomeStreamTracks) {
    const auto track = MakeStreamTrack(QStringLiteral(" https://radio.example/live/stream.mp3 "));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->filename, QStringLiteral("https://radio.example/live/stream.mp3"));
    EXPECT_EQ(track->Name, QStringLiteral("stream.mp3"));
    EXPECT_EQ(track->Format, QStringLiteral("MP3"));
    EXPECT_TRUE(track->InfoUpdt);
    EXPECT_EQ(MakeStreamTrack(QStringLiteral("http://host:8000/"))->Name,
              QStringLiteral("http://host:8000/"));
    // Only http or https links with a host make a track; other schemes, a bare scheme, a plain
    // word and an empty string give none.
    for (const char* bad : {"ftp://host/a.mp3", "file:///etc/passwd", "http://", "radio", ""})
        EXPECT_FALSE(MakeStreamTrack(QString::fromLatin1(bad))) << bad;
}

// ExtensionKey gives the lower-cased extension as "*.ext;". InExtSet ignores case but needs the
// whole extension, so "cu" is no list extension and an empty one is not playable. For paths that
// do not exist, ClassifyName goes by the name, and no extension means a folder.
TEST(OpeningNames, ExtensionKeysAndClassification) {
    EXPECT_EQ(ExtensionKey(QStringLiteral("/a/B.MP3")), QStringLiteral("*.mp3;"));
    EXPECT_TRUE(InExtSet(QStringLiteral("x.VNPL"), ListExtSet));
    EXPECT_FALSE(InExtSet(QStringLiteral("x.cu"), ListExtSet));
    EXPECT_FALSE(InExtSet(QStringLiteral("x."), PlayableExtSet));
    EXPECT_EQ(ClassifyName(QStringLiteral("/nowhere/noext")), TNameKind::nkFolder);
    EXPECT_EQ(ClassifyName(QStringLiteral("/nowhere/a.mp3")), TNameKind::nkFile);
}

// Through the opener in append mode, a sheet whose third stamp is broken still adds its first two
// tracks after X0 and marks the list as holding cue tracks.
TEST(OpeningLists, SheetThatBreaksHalfwayKeepsTheTracksReadSoFar) {
    TScratch scratch;
    scratch.Touch(QStringLiteral("disc/image.flac"));
    const QString sheet =
        scratch.Write(QStringLiteral("disc/image.cue"),
                      "PERFORMER \"Band\"\r\nTITLE \"Live\"\r\nFILE \"image.flac\" WAVE\r\n"
                      "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    PERFORMER \"Band\"\r\n"
                      "    INDEX 01 00:00:00\r\n"
                      "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    PERFORMER \"Band\"\r\n"
                      "    INDEX 01 04:00:00\r\n"
                      "  TRACK 03 AUDIO\r\n    TITLE \"Three\"\r\n    PERFORMER \"Band\"\r\n"
                      "    INDEX 01 xx:00:00\r\n");
    TPlayListModel model;
    Fill(model, 1);
    TListOpener opener(model);
    opener.SetPlayListAddMode(plamAppend);
    opener.OpenDropped({sheet});
    EXPECT_EQ(TrackNames(model), QStringList({"X0", "Band-One", "Band-Two"}));
    EXPECT_TRUE(model.HasCUE());
}
