/*
 * Drives TPlaylistSession through a fake UI that answers its questions from fields and counts
 * every call. The session starts with two tracks, Old1 and Old2, and each track sent by
 * PlayRequested is recorded. The tests cover files handed over by a later start, which follow the
 * open mode, open inside a busy window and request play. They also cover load and save failures
 * returned as values, the saved-lists folder, and writing without yielding. Finally they cover
 * folder adds that report names which are not valid UTF-8, and relative arguments that become
 * canonical absolute paths.
 */
#include "playlist/playlist_session.h"
#include "playlist/undecodable_names.h"
#include "playlist/vnpl_format.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers the session's questions from fields and counts them.
struct FakeSessionUi : TPlaylistSessionUi {
    // The choice returned whenever the session asks how to open a list; the default appends.
    TListOpenChoice answer = TListOpenChoice::locAppend;
    int asked = 0;
    int offers = 0;
    int busy = 0;
    int maxBusy = 0;
    // Comma expression: it counts the question, then returns the preset answer.
    TListOpenChoice AskOpenMode() override { return ++asked, answer; }
    void OfferSaveCurrent() override { ++offers; }
    // Tracks the depth of busy windows, so a test can read the highest depth reached and check
    // that every BeginBusy was matched.
    void BeginBusy() override { maxBusy = std::max(maxBusy, ++busy); }
    void EndBusy() override { --busy; }
    // One entry per report, each holding the names that a single add could not take.
    QList<QStringList> notAdded;
    void ReportNotAdded(const QStringList& names) override { notAdded << names; }
};

// A file or folder whose name is raw bytes (Qt cannot make one that is not valid UTF-8).
void MakeRaw(const QByteArray& path, bool folder) {
    if (folder) {
        ASSERT_EQ(mkdir(path.constData(), 0755), 0) << path.toStdString();
        return;
    }
    // The file is created empty and closed at once; only its name matters here.
    const int fd = open(path.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    close(fd);
}

struct SessionTest : ::testing::Test {
    TScratch scratch;
    TPlaylistSession session;
    FakeSessionUi ui;
    QList<PTrackData> played;

    // The fake UI is set before anything can ask a question, and every play request is captured
    // for later checks.
    SessionTest() {
        session.SetUi(&ui);
        QObject::connect(&session, &TPlaylistSession::PlayRequested, [this](PTrackData t) { played << t; });
        for (const char* name : {"Old1", "Old2"})
            session.Model().AddItem_(MakeFileTrack(QStringLiteral("/m/%1.mp3").arg(QLatin1String(name))));
    }
    // A .vnpl list of two tracks, written through the model's own writer.
    QString ListFile() {
        // A separate model writes the file, so the session's own list stays untouched until the
        // file is opened.
        TPlayListModel list;
        list.AddItem_(MakeFileTrack(QStringLiteral("/m/New1.mp3")));
        list.AddItem_(MakeFileTrack(QStringLiteral("/m/New2.mp3")));
        const QString path = scratch.Path(QStringLiteral("forwarded.vnpl"));
        EXPECT_TRUE(list.VNPL_Save(path, list.ListHeader(), TPlayListFormat::VNPL));
        return path;
    }
};

} // namespace

// A list file a later start hands over goes by the open mode, as the user's own open does; it used
// to replace the list without a question.
TEST_F(SessionTest, ForwardedListFileFollowsTheOpenModeAndItsQuestion) {
    // Each case uses a fresh session with its own fake UI. plamAppend appends without asking.
    // plamAsk asks once and follows the answer. plamAskOfferSave also offers to save the current
    // list before replacing it.
    struct Case {
        int mode;
        TListOpenChoice answer;
        int asked;
        int offers;
        QStringList names;
    };
    const Case cases[] = {
        {plamAppend, TListOpenChoice::locNew, 0, 0, {"Old1", "Old2", "New1", "New2"}},
        {plamAsk, TListOpenChoice::locAppend, 1, 0, {"Old1", "Old2", "New1", "New2"}},
        {plamAsk, TListOpenChoice::locNew, 1, 0, {"New1", "New2"}},
        {plamAskOfferSave, TListOpenChoice::locNew, 1, 1, {"New1", "New2"}},
    };
    for (const Case& c : cases) {
        TPlaylistSession one;
        FakeSessionUi answers;
        answers.answer = c.answer;
        one.SetUi(&answers);
        one.SetPlayListAddMode(c.mode);
        for (const char* name : {"Old1", "Old2"})
            one.Model().AddItem_(MakeFileTrack(QStringLiteral("/m/%1.mp3").arg(QLatin1String(name))));
        one.OpenForwarded(ListFile());
        EXPECT_EQ(TrackNames(one.Model()), c.names) << "mode " << c.mode;
        EXPECT_EQ(answers.asked, c.asked) << "mode " << c.mode;
        EXPECT_EQ(answers.offers, c.offers) << "mode " << c.mode;
        // Every BeginBusy around the open has been matched by an EndBusy.
        EXPECT_EQ(answers.busy, 0);
    }
}

TEST_F(SessionTest, ForwardedFileIsAddedUnderTheBusyWindowAndPlaysWhenOpenFromParamsIsOn) {
    // With open-from-params on by default, the handed-over file becomes the third track and a play
    // request goes out for it.
    const QString file = scratch.Touch(QStringLiteral("song.mp3"));
    session.OpenForwarded(file);
    ASSERT_EQ(session.Model().Count(), 3);
    EXPECT_EQ(ui.maxBusy, 1);
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played.first()->filename, file);

    // Once this is switched off, the next handed-over file is still added, but no further play is
    // requested.
    session.SetOpenFromParams(false);
    session.OpenForwarded(scratch.Touch(QStringLiteral("other.mp3")));
    EXPECT_EQ(session.Model().Count(), 4);
    EXPECT_EQ(played.size(), 1);
}

TEST_F(SessionTest, ListFilesReportFailuresAsValues) {
    session.SetSavedListsFolder(scratch.MakeDir(QStringLiteral("PlayLists")));
    // A missing file makes LoadListFile return false and leaves the two current tracks in place.
    EXPECT_FALSE(session.LoadListFile(scratch.Path(QStringLiteral("missing.vnpl")), false));
    EXPECT_EQ(session.Model().Count(), 2);
    // A path under a plain file can be written by nobody, root included.
    const QString blocked = scratch.Touch(QStringLiteral("file")) + QStringLiteral("/list.vnpl");
    EXPECT_FALSE(session.SaveListFile(blocked, session.Model().ListHeader(), TPlayListFormat::VNPL));
    // Saving into the folder set above creates a new entry, reported as srAdded; loading that file
    // back gives the same two tracks.
    EXPECT_EQ(session.SaveToMyLists(QStringLiteral("x"), session.Model().ListHeader()),
              TSavedLists::TSaveResult::srAdded);
    EXPECT_TRUE(session.LoadListFile(session.SavedLists().MyListFiles().first(), true));
    EXPECT_EQ(TrackNames(session.Model()), QStringList({"Old1", "Old2"}));
}

TEST_F(SessionTest, WritingAListRunsNoEventLoop) {
    int yields = 0;
    // Counts calls of the model's yield hook, which stands here for any event processing during a
    // write.
    session.Model().SetOnYield([&] { ++yields; });
    // Encoding alone and a full M3U save must both finish without calling the hook.
    VnplEncode(session.Model().ListHeader(), session.Model());
    EXPECT_TRUE(session.SaveListFile(scratch.Path(QStringLiteral("a.m3u")), session.Model().ListHeader(),
                                     TPlayListFormat::M3U));
    EXPECT_EQ(yields, 0);
}

TEST_F(SessionTest, ReplacingWithASavedListOffersToKeepTheCurrentOneInModeTwoAndPlays) {
    session.SetSavedListsFolder(scratch.MakeDir(QStringLiteral("PlayLists")));
    ASSERT_EQ(session.SaveToMyLists(QStringLiteral("kept"), session.Model().ListHeader()),
              TSavedLists::TSaveResult::srAdded);
    // A third track makes the current list differ from the saved one, so the replacement can be
    // seen.
    session.Model().AddItem_(MakeFileTrack(QStringLiteral("/m/Third.mp3")));
    session.SetPlayListAddMode(plamAskOfferSave);
    // In plamAskOfferSave, replacing with saved list 0 offers once to save the current list. It
    // then loads Old1 and Old2 and asks to play the first loaded record.
    session.MyListReplace(0);
    EXPECT_EQ(ui.offers, 1);
    EXPECT_EQ(TrackNames(session.Model()), QStringList({"Old1", "Old2"}));
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played.first(), session.Model().GetItem_(0));
    // Deleting entry 0 removes the only saved list.
    EXPECT_TRUE(session.MyListDelete(0));
    EXPECT_EQ(session.SavedLists().Count(), 0);
}

// Names that are not valid UTF-8 cannot be held by the list: the folder search used to drop them
// without a word.
TEST_F(SessionTest, AFolderAddNamesTheFilesItCouldNotAdd) {
    // The folder gets four plain files and a subfolder holding two tracks. It also gets a track
    // and a folder whose names contain a byte that is invalid in UTF-8, and an image with such a
    // name.
    const QByteArray root = QFile::encodeName(scratch.MakeDir("music"));
    for (const char* good : {"/a.mp3", "/b.ogg", "/c.flac", "/cover.jpg"})
        MakeRaw(root + good, false);
    MakeRaw(root + "/sub", true);
    MakeRaw(root + "/sub/d.mp3", false);
    MakeRaw(root + "/sub/e.wav", false);
    MakeRaw(root + "/bad\xff.mp3", false);
    MakeRaw(root + "/art\xfe.jpg", false); // not playable: nothing to tell
    MakeRaw(root + "/old\xe9", true);
    MakeRaw(root + "/old\xe9/f.mp3", false);

    session.Model().Clear();
    session.AddFolder(QFile::decodeName(root));
    // Five tracks come in: a, b and c, plus the two in sub. cover.jpg is not playable, and the
    // entries with invalid names are left out, including the track inside the invalid folder.
    EXPECT_EQ(session.Model().Count(), 5);
    ASSERT_EQ(ui.notAdded.size(), 1);
    const QString music = QFile::decodeName(root);
    // The report names the track and then the folder, with the invalid byte shown as U+FFFD. It
    // leaves out the unplayable image.
    EXPECT_EQ(ui.notAdded[0],
              (QStringList{music + QStringLiteral("/bad\uFFFD.mp3"), music + QStringLiteral("/old\uFFFD")}));
    // The message mentions UTF-8 and includes the names themselves, here the folder's name.
    EXPECT_TRUE(NotAddedMessage(ui.notAdded[0]).contains(QStringLiteral("UTF-8")));
    EXPECT_TRUE(NotAddedMessage(ui.notAdded[0]).contains(ui.notAdded[0][1]));

    // An add that meets none says nothing.
    session.AddFolder(QFile::decodeName(root + "/sub"));
    EXPECT_EQ(ui.notAdded.size(), 1);
}

TEST_F(SessionTest, RelativeNamesEnterTheListAsAbsolutePaths) {
    scratch.Touch("music/a.mp3");
    const QString before = QDir::currentPath();
    // The scratch folder becomes the working directory so the relative names resolve against it.
    // It is restored before the first assertion that could end the test early.
    ASSERT_TRUE(QDir::setCurrent(scratch.Path("")));
    session.Model().Clear();
    session.SetOpenFromParams(false);
    // Two spellings of one file plus a folder add of its parent give three entries, each with the
    // same canonical path; duplicates are not merged.
    session.OpenFromParamStr({"music/a.mp3", "./music/../music/a.mp3"});
    session.AddFolder("music");
    QDir::setCurrent(before);
    ASSERT_EQ(session.Model().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(session.Model().GetItem_(i)->filename,
                  QFileInfo(scratch.Path("music/a.mp3")).canonicalFilePath())
            << i;
}
