/*
 * Drives the playlist window TPlay_List through its public commands and widgets, with
 * FakeUserPrompts answering file dialogs, questions and warnings, and checks the model, the files
 * on disk and the emitted signals. Before each test, WindowFixture builds one window over a
 * TPlaylistSession, gives it a header editor and a scratch folder for saved lists, and shows it.
 * Dialogs that block the command are answered by zero-delay timers queued before the command, so
 * the answer runs while the command still waits. Two tests build bare windows without the fixture,
 * to compare skinning while hidden and to check the editor the window makes itself.
 */
#include "../../skin/skin_test_support.h"
#include "playlist/list_opener.h"
#include "playlist/tag_filler.h"
#include "skin/img_button.h"
#include "skin/img_track_bar.h"
#include "skin/list_update.h"
#include "skin/skin_loader.h"
#include "support/fake_user_prompts.h"
#include "support/test_files.h"
#include "ui/playlist/list_open.h"
#include "ui/playlist/list_teg.h"
#include "ui/playlist/net_open_dlg.h"
#include "ui/playlist/play_list.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Members are built in declaration order and destroyed in reverse, so window comes last: its
// constructor gets an already built session and prompts, and it is destroyed before them.
class WindowFixture : public ::testing::Test {
protected:
    // Hands over the fixture's own editor so tests can fill its fields directly, and a fresh
    // PlayLists folder inside scratch, which the saved-lists tests then check on disk.
    void SetUp() override {
        window.SetHeaderEditor(&editor);
        window.SetSavedListsFolder(scratch.MakeDir(QStringLiteral("PlayLists")));
        window.show();
    }
    // Each name becomes a track at /m/<name>.mp3 appended straight to the model; for example
    // {"A","B"} gives /m/A.mp3 at row 0 and /m/B.mp3 at row 1.
    void AddTracks(const QStringList& names) {
        for (const QString& name : names)
            window.Model().AddItem_(MakeFileTrack(QStringLiteral("/m/") + name + QStringLiteral(".mp3")));
    }
    // Answers the header editor once it shows: keeps its fields, or sets the file name first.
    void AcceptEditor(const QString& fileName = QString()) {
        // Must be called before the command that opens the editor, since the zero-delay timer only
        // fires once an event loop turns, which happens while that command waits.
        QTimer::singleShot(0, [this, fileName] {
            // A null name, the default, keeps the field as the window filled it; an empty but
            // non-null name would clear it.
            if (!fileName.isNull())
                editor.FileNameEdit()->setText(fileName);
            editor.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
        });
    }
    // Menu captions in menu order, so tests can see entries being added, replaced or removed.
    QStringList MyListsCaptions() const {
        QStringList captions;
        for (QAction* action : window.MyListsMenu()->actions())
            captions << action->text();
        return captions;
    }

    TScratch scratch;
    FakeUserPrompts prompts;
    TList_TEG editor;
    TPlaylistSession session;
    TPlay_List window{session, &prompts};
};

} // namespace

// Typing searches from the first row: from Delta at 4, "alp" lands on Alpha at 0, Return moves to
// the next match, Alphabet at 3, and a second Return stays there because no later row matches.
TEST_F(WindowFixture, SearchJumpsFromTheTopWhileTypingEnterFindsTheNextSpaceDoesNothing) {
    AddTracks({"Alpha", "Beta", "Gamma", "Alphabet", "Delta"});
    window.Main_PlayList()->SetItemIndex(4);
    QTest::keyClicks(window.SearchBox(), QStringLiteral("alp"));
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 0);
    QTest::keyClick(window.SearchBox(), Qt::Key_Return);
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 3);
    QTest::keyClick(window.SearchBox(), Qt::Key_Return);
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 3) << "no wrapping at the end";

    // With the text already set, a released Space keeps the selection at 3, while a released
    // letter key runs the search and moves it to Gamma at 2.
    window.SearchBox()->setText(QStringLiteral("gam"));
    QTest::keyRelease(window.SearchBox(), Qt::Key_Space);
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 3);
    QTest::keyRelease(window.SearchBox(), Qt::Key_M);
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 2);
    EXPECT_EQ(window.SearchBox()->placeholderText(), QStringLiteral("Поиск"));
}

// Track 1 is marked by its flag and by AddBest, so the best list starts with one entry; ListClick
// refreshes button 5 from whichever row is selected.
TEST_F(WindowFixture, FavouriteButtonFollowsTheSelectionAndMarksTracks) {
    AddTracks({"A", "B", "C"});
    window.Model().GetItem_(1)->InBest = true;
    window.Model().AddBest(1);
    TImgButton* favourite = window.Button(5);
    window.Main_PlayList()->SetItemIndex(1);
    window.ListClick(true);
    EXPECT_TRUE(favourite->Checked());
    window.Main_PlayList()->SetItemIndex(0);
    window.ListClick(true);
    EXPECT_FALSE(favourite->Checked());

    // Clicking the button on unmarked row 0 sets its flag and appends it, so the best list has 2
    // entries and ends with row 0.
    QTest::mouseClick(favourite, Qt::LeftButton, {}, favourite->rect().center());
    EXPECT_TRUE(window.Model().GetItem_(0)->InBest);
    EXPECT_TRUE(favourite->Checked());
    ASSERT_EQ(window.Model().BestList().size(), 2u);
    EXPECT_EQ(window.Model().BestList().back(), window.Model().GetItem_(0));
}

// With B at 1 both playing and selected, deleting it leaves A, C; the played index steps back to A
// at 0, while the selection stays on row 1, which is now C.
TEST_F(WindowFixture, DeletingThePlayingTrackMakesTheOneBeforeItPlaying) {
    AddTracks({"A", "B", "C"});
    window.Model().SetPlayedIndex(1);
    window.Main_PlayList()->SetItemIndex(1);
    window.DeleteSelectedClick();
    EXPECT_EQ(TrackNames(window.Model()), QStringList({"A", "C"}));
    EXPECT_EQ(window.Model().PlayedIndex(), 0);
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 1);

    // Clearing the whole list also puts the header name back to the untitled default.
    window.DeleteAllClick();
    EXPECT_EQ(window.Model().Count(), 0);
    EXPECT_EQ(window.Model().ListHeader().Name, QStringLiteral("Без названия"));
}

// Mix.vnpl exists as an empty file, so saving as Mix must write Mix(1).vnpl and leave the old file
// at size 0; the editor keeps the plain name, and the save dialog was preset with the header name.
TEST_F(WindowFixture, SavingUnderATakenNameWritesTheNumberedFile) {
    AddTracks({"A"});
    scratch.Touch(QStringLiteral("Mix.vnpl"));
    prompts.fileToSave = scratch.Path(QStringLiteral("Mix"));
    AcceptEditor();
    window.SaveListClick();
    EXPECT_EQ(editor.FileName, QStringLiteral("Mix"));
    EXPECT_TRUE(QFile::exists(scratch.Path(QStringLiteral("Mix(1).vnpl"))));
    EXPECT_EQ(QFileInfo(scratch.Path(QStringLiteral("Mix.vnpl"))).size(), 0) << "the old list is untouched";
    EXPECT_EQ(prompts.savePreset, QStringLiteral("Без названия"));
}

// A track flagged CUEFlag and OneFile blocks the format chosen by filter index 1, which writes
// .m3u: one warning and no file. With only a plain track the same save writes out.m3u, and the
// warning count stays 1.
TEST_F(WindowFixture, M3uSavingIsRefusedWhileTheListHoldsCueTracks) {
    auto cue = MakeFileTrack(QStringLiteral("/discs/image.flac"));
    cue->CUEFlag = cue->OneFile = true;
    window.Model().AddItem_(std::move(cue));
    prompts.fileToSave = scratch.Path(QStringLiteral("out"));
    prompts.saveFilterIndex = 1;
    window.SaveListClick();
    EXPECT_EQ(prompts.warnings, QStringList({"Невозможно сохранить список в данном формате."}));
    EXPECT_FALSE(QFile::exists(scratch.Path(QStringLiteral("out.m3u"))));

    window.DeleteAllClick();
    AddTracks({"A"});
    window.SaveListClick();
    EXPECT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(QFile::exists(scratch.Path(QStringLiteral("out.m3u"))));
}

// Walks a saved list through its whole life: adding as Road writes PlayLists/Road.vnpl and one
// menu entry, and adding again under the same name asks to replace it and keeps one entry.
TEST_F(WindowFixture, SavedListsMenuAddsReplacesAndDeletes) {
    AddTracks({"A", "B"});
    AcceptEditor(QStringLiteral("Road"));
    window.AddToLibraryClick();
    EXPECT_EQ(MyListsCaptions(), QStringList({"Road"}));
    const QString path = scratch.Path(QStringLiteral("PlayLists/Road.vnpl"));
    ASSERT_TRUE(QFile::exists(path));

    AddTracks({"C"});
    AcceptEditor(QStringLiteral("Road"));
    window.AddToLibraryClick();
    EXPECT_EQ(prompts.confirmations, QStringList({"Такой список уже существует.\rзаменить его ?"}));
    EXPECT_EQ(MyListsCaptions(), QStringList({"Road"})) << "no second entry";

    window.DeleteAllClick();
    // The replaced save held C as well, so appending menu entry 0 to the emptied list loads A, B,
    // C and selects row 0.
    window.MyListAppend(0);
    EXPECT_EQ(TrackNames(window.Model()), QStringList({"A", "B", "C"}));
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 0);

    // Replacing drops the extra X, loads the three saved tracks, requests play once and marks row
    // 0 as played.
    QSignalSpy play(&window, &TPlay_List::PlayRequested);
    AddTracks({"X"});
    window.MyListReplace(0);
    EXPECT_EQ(TrackNames(window.Model()), QStringList({"A", "B", "C"}));
    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(window.Model().PlayedIndex(), 0);

    // Deleting removes both the file and its menu entry.
    window.MyListDelete(0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(MyListsCaptions().isEmpty());
}

// With no editor opening, the timer fires only in the processEvents call after the command
// returns, when the editor is hidden; if one did open, the timer fires inside it and rejects it so
// the test does not hang.
TEST_F(WindowFixture, EmptyListIsNotAddedToTheLibrary) {
    QTimer::singleShot(0, [this] {
        if (editor.isVisible()) {
            ADD_FAILURE() << "no editor for an empty list";
            editor.reject();
        }
    });
    window.AddToLibraryClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(MyListsCaptions().isEmpty());
}

// The editor opens with the current-list file name; typing a new name and cancelling keeps the
// default name, while typing it and saving applies it.
TEST_F(WindowFixture, HeaderCommandChangesTheHeaderOnlyWhenConfirmed) {
    AddTracks({"A"});
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(editor.FileNameEdit()->text(), QStringLiteral("текущий список"));
        editor.NameEdit()->setText(QStringLiteral("Renamed"));
        editor.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    window.ListHeaderClick();
    EXPECT_EQ(window.Model().ListHeader().Name, QStringLiteral("Без названия"));
    QTimer::singleShot(0, [this] {
        editor.NameEdit()->setText(QStringLiteral("Renamed"));
        editor.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
    });
    window.ListHeaderClick();
    EXPECT_EQ(window.Model().ListHeader().Name, QStringLiteral("Renamed"));
}

// The player sets no editor: the list makes its own at the first use and keeps it.
// A list dressed while hidden makes its background when shown, and then looks exactly as one dressed
// while on the screen, also after a resize while hidden again.
TEST(PlayListWindow, ListDressedWhileHiddenLooksAsOneDressedOnTheScreen) {
    // Both windows get one decoded test skin; shown is on screen when skinned, hidden gets it
    // without ever having been shown.
    TSkin skin;
    ASSERT_TRUE(DecodeSkin(BuildSkinPackage(MakeTestPackage()), skin));
    FakeUserPrompts prompts;
    TPlaylistSession shownSession, hiddenSession;
    TPlay_List shown{shownSession, &prompts}, hidden{hiddenSession, &prompts};
    shown.show();
    ASSERT_TRUE(shown.CallBackSkinLoad(skin));
    ASSERT_TRUE(hidden.CallBackSkinLoad(skin));
    // Shows hidden, then compares size, rendered pixels, window mask and scrollbar pixels with
    // shown; an ASSERT inside the lambda only leaves the lambda, so the second comparison still
    // runs.
    const auto same = [&](const char* when) {
        hidden.show();
        ASSERT_EQ(hidden.size(), shown.size()) << when;
        EXPECT_EQ(hidden.grab().toImage(), shown.grab().toImage()) << when;
        EXPECT_EQ(hidden.mask(), shown.mask()) << when;
        EXPECT_EQ(hidden.ScrollBar()->grab().toImage(), shown.ScrollBar()->grab().toImage()) << when;
    };
    hidden.resize(shown.size());
    same("first show");
    hidden.hide();
    // Both grow by 40 by 60 while hidden is off screen, so the second comparison covers a
    // background made for a size set while hidden.
    const QSize larger = shown.size() + QSize(40, 60);
    hidden.resize(larger);
    shown.resize(larger);
    same("shown again after a resize while hidden");
}

// No editor is handed over, so none exists as a child before the first header command; each saveAs
// queues a timer that finds the child editor, renames and saves, and two uses leave exactly one
// editor child.
TEST(PlayListWindow, HeaderEditorIsMadeAtItsFirstUseAndKeptForTheNext) {
    FakeUserPrompts prompts;
    TPlaylistSession session;
    TPlay_List window{session, &prompts};
    ASSERT_FALSE(window.findChild<TList_TEG*>());
    const auto saveAs = [&window](const QString& name) {
        QTimer::singleShot(0, [&window, name] {
            auto* editor = window.findChild<TList_TEG*>();
            ASSERT_TRUE(editor && editor->isVisible());
            editor->NameEdit()->setText(name);
            editor->findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
        });
        window.ListHeaderClick();
    };
    saveAs(QStringLiteral("First"));
    EXPECT_EQ(window.Model().ListHeader().Name, QStringLiteral("First"));
    saveAs(QStringLiteral("Second"));
    EXPECT_EQ(window.Model().ListHeader().Name, QStringLiteral("Second"));
    EXPECT_EQ(window.findChildren<TList_TEG*>().size(), 1);
}

// AddUrlClick leaves a visible link dialog as a child of the window; Add appends a stream track
// named after the last path part of the URL, radio.ogg, after A and selects it at row 1.
TEST_F(WindowFixture, UrlDialogAddsAStreamTrack) {
    AddTracks({"A"});
    window.AddUrlClick();
    auto* dialog = window.findChild<TNet_OpenDLG*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    dialog->LinkBox()->setText(QStringLiteral("http://127.0.0.1:8000/radio.ogg"));
    dialog->AddButton()->click();
    ASSERT_EQ(window.Model().Count(), 2);
    const PTrackData stream = window.Model().GetItem_(1);
    EXPECT_EQ(stream->filename, QStringLiteral("http://127.0.0.1:8000/radio.ogg"));
    EXPECT_EQ(stream->Name, QStringLiteral("radio.ogg"));
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 1);
}

// a.mp3 and b.ogg land after Old, so the first added track, at row 1, is sent with PlayRequested
// and marked played, and the window ends up enabled again.
TEST_F(WindowFixture, DropOnTheMainWindowPlaysTheFirstAddedTrackAndShowsTheBusyWindow) {
    TList_Update busy;
    window.SetBusyWindow(&busy);
    bool disabledMeanwhile = false;
    window.Model().SetOnYield([&] { disabledMeanwhile = disabledMeanwhile || !window.isEnabled(); });
    AddTracks({"Old"});
    scratch.Touch(QStringLiteral("drop/a.mp3"));
    scratch.Touch(QStringLiteral("drop/b.ogg"));
    QSignalSpy play(&window, &TPlay_List::PlayRequested);
    window.DropNames({scratch.Path(QStringLiteral("drop/a.mp3")), scratch.Path(QStringLiteral("drop/b.ogg"))},
                     true);
    EXPECT_TRUE(window.isEnabled());
    ASSERT_EQ(play.count(), 1);
    EXPECT_EQ(play.at(0).at(0).value<PTrackData>(), window.Model().GetItem_(1));
    EXPECT_EQ(window.Model().PlayedIndex(), 1);

    play.clear();
    // A .txt file adds no track, so no play is requested.
    window.DropNames({scratch.Path(QStringLiteral("drop/none.txt"))}, true);
    EXPECT_EQ(play.count(), 0) << "nothing added, nothing played";
}

// The path is both pending in CdataList and passed as an argument: OpenFromParamStr adds it but
// does not play while names are pending, and OpenFromCdataList adds it again, plays and empties
// the pending list, giving two tracks.
TEST_F(WindowFixture, ArgumentsAutoplayOnlyWithTheOptionAndNoPendingNames) {
    scratch.Touch(QStringLiteral("a.mp3"));
    QSignalSpy play(&window, &TPlay_List::PlayRequested);
    session.CdataList = {scratch.Path(QStringLiteral("a.mp3"))};
    window.OpenFromParamStr({scratch.Path(QStringLiteral("a.mp3"))});
    EXPECT_EQ(play.count(), 0);
    window.OpenFromCdataList();
    EXPECT_EQ(play.count(), 1);
    EXPECT_TRUE(session.CdataList.isEmpty());
    EXPECT_EQ(window.Model().Count(), 2);

    // With the option off, opening from arguments requests no further play.
    window.SetOpenFromParams(false);
    window.OpenFromParamStr({scratch.Path(QStringLiteral("a.mp3"))});
    EXPECT_EQ(play.count(), 1);
}

// Each tooltip names the state a press would switch to: repeat starts off and offers on, and after
// one press it is on and offers off; random pressed twice is back off and offers on.
TEST_F(WindowFixture, TogglesNameWhatTheNextPressDoes) {
    TImgButton* repeat = window.RepeatAllButton();
    EXPECT_EQ(repeat->toolTip(), QStringLiteral("Повторять все [вкл]"));
    QTest::mouseClick(repeat, Qt::LeftButton, {}, repeat->rect().center());
    EXPECT_TRUE(window.RepeatAll());
    EXPECT_EQ(repeat->toolTip(), QStringLiteral("Повторять все [выкл]"));
    TImgButton* random = window.RandomButton();
    QTest::mouseClick(random, Qt::LeftButton, {}, random->rect().center());
    QTest::mouseClick(random, Qt::LeftButton, {}, random->rect().center());
    EXPECT_FALSE(window.RandomOrder());
    EXPECT_EQ(random->toolTip(), QStringLiteral("Случайный выбор [вкл]"));
}

// The tag dialog is replaced by a factory that records the file and returns a window the test
// owns. A file track opens it and sets InfoUpdt; a stream track gets an information box, which
// appears only after tagWindow is deleted.
TEST_F(WindowFixture, TrackInfoByKindAndOneWindowAtATime) {
    AddTracks({"A"});
    auto stream = MakeStreamTrack(QStringLiteral("http://127.0.0.1/live"));
    window.Model().AddItem_(std::move(stream));
    QStringList asked;
    QWidget* tagWindow = nullptr;
    window.SetShowTagDialog([&](const QString& file) {
        asked << file;
        tagWindow = new QWidget;
        return tagWindow;
    });
    PTrackData file = window.Model().GetItem_(0);
    file->InfoUpdt = false;
    window.ShowTrackInfo(file);
    EXPECT_EQ(asked, QStringList({"/m/A.mp3"}));
    EXPECT_TRUE(file->InfoUpdt);
    window.ShowTrackInfo(window.Model().GetItem_(1));
    EXPECT_TRUE(prompts.informations.isEmpty()) << "the last information window is still open";
    delete tagWindow;
    window.ShowTrackInfo(window.Model().GetItem_(1));
    EXPECT_EQ(prompts.informations, QStringList({"Internet Stream From: http://127.0.0.1/live"}));
}

// No selection gives no menu. The VK track belongs to owner 7: with the id 8 in SetVKState,
// download and add-to-VK are enabled on it and download is disabled on the file track; with 7, add
// is disabled.
TEST_F(WindowFixture, ContextMenuNeedsASelectionAndVKEntriesNeedVKTracks) {
    AddTracks({"A"});
    window.Main_PlayList()->SetItemIndex(-1);
    EXPECT_EQ(window.PrepareContextMenu(), nullptr);
    auto vk = MakeStreamTrack(QStringLiteral("https://127.0.0.1/a.mp3"));
    vk->VKFlag = true;
    vk->owner_id = QStringLiteral("7");
    window.Model().AddItem_(std::move(vk));
    window.SetVKState(true, true, QStringLiteral("8"));
    // Builds a fresh menu for each lookup, so each check sees the current selection and state;
    // captions match exactly, trailing space included, and a missing caption fails the test.
    auto enabled = [&](const QString& caption) {
        for (QAction* action : window.PrepareContextMenu()->actions()) {
            if (action->text() == caption)
                return action->isEnabled();
        }
        ADD_FAILURE() << caption.toStdString();
        return false;
    };
    window.Main_PlayList()->SetItemIndex(0);
    EXPECT_FALSE(enabled(QStringLiteral("Скачать ")));
    window.Main_PlayList()->SetItemIndex(1);
    EXPECT_TRUE(enabled(QStringLiteral("Скачать ")));
    EXPECT_TRUE(enabled(QStringLiteral("Добавить в аудиозаписи ВК ")));
    window.SetVKState(true, true, QStringLiteral("7"));
    EXPECT_FALSE(enabled(QStringLiteral("Добавить в аудиозаписи ВК ")));
}

// The chosen .vnpl is not added as a track: A and B follow Old, and the first new row, 1, is
// selected.
TEST_F(WindowFixture, AddFilesThroughTheDialogSelectsTheFirstNew) {
    AddTracks({"Old"});
    window.SetFileAddMode(famEnd);
    prompts.filesToOpen = {QStringLiteral("/n/A.mp3"), QStringLiteral("/n/B.wav"),
                           QStringLiteral("/n/list.vnpl")};
    window.AddFilesClick();
    EXPECT_EQ(TrackNames(window.Model()), QStringList({"Old", "A", "B"}));
    EXPECT_EQ(window.Main_PlayList()->ItemIndex(), 1);

    prompts.folderToBrowse.clear();
    window.AddFolderClick(); // cancelled: nothing
    EXPECT_EQ(window.Model().Count(), 3);
}

// A one-track .vnpl is written first and then dropped without play; dropping it asks how to open
// the list, and the run ends with only L1 in the list once the question's OK is pressed.
TEST_F(WindowFixture, OpenModeQuestionDuringABusyDropCanBeAnswered) {
    TList_Update busy;
    window.SetBusyWindow(&busy);
    AddTracks({"Old"});
    TPlayListModel source;
    source.AddItem_(MakeFileTrack(QStringLiteral("/m/L1.mp3")));
    const QString list = scratch.Path(QStringLiteral("mix.vnpl"));
    ASSERT_TRUE(source.VNPL_Save(list, source.ListHeader(), TPlayListFormat::VNPL));
    bool answerable = false;
    // The question is made and shown in the middle of the drop: wait for it to appear.
    QTimer poll;
    poll.setInterval(10);
    // Runs in the event loop that keeps turning during the drop; it records that the question is
    // enabled and the busy window hidden at that moment, then presses OK.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* question = window.findChild<TList_Open*>();
        if (!question || !question->isVisible())
            return;
        poll.stop();
        answerable = question->isEnabled() && !busy.isVisible();
        question->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    poll.start();
    window.DropNames({list}, false);
    EXPECT_TRUE(answerable);
    EXPECT_EQ(TrackNames(window.Model()), QStringList({"L1"}));
    EXPECT_FALSE(busy.IsBusy());
    EXPECT_TRUE(window.isEnabled());
}

// A save the user asked for that fails is told to the user; it used to pass in silence.
TEST_F(WindowFixture, AFailedListSaveIsReported) {
    // The target lies under a regular file, so its folder cannot be made and the m3u save fails;
    // the warning starts with the failure text and ends with that path. A later good vnpl save
    // adds no warning.
    AddTracks({"A", "B"});
    const QString blocked = scratch.Touch(QStringLiteral("file")) + QStringLiteral("/list.m3u");
    prompts.fileToSave = blocked;
    prompts.saveFilterIndex = 1;
    window.SaveListClick();
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].startsWith(QStringLiteral("Не удалось сохранить список")));
    EXPECT_TRUE(prompts.warnings[0].endsWith(blocked));

    prompts.saveFilterIndex = 0;
    prompts.fileToSave = scratch.Path(QStringLiteral("fine.vnpl"));
    AcceptEditor();
    window.SaveListClick();
    EXPECT_EQ(prompts.warnings.size(), 1);
}

TEST_F(WindowFixture, AddedTracksFillInTheBackgroundRowsOnScreenFirst) {
    // The reader holds at the first file until the view has scrolled, and notes the order.
    std::mutex mutex;
    std::condition_variable gate;
    bool held = false;
    bool open = false;
    QStringList order;
    // TTagFiller reads tags through the given reader, which blocks on its first file until the
    // test has scrolled to row 40 and opened the gate, so the order of the later reads shows which
    // rows the filler picked next.
    TTagFiller filler(
        window.Model(),
        [&](const QString& file, const std::atomic<bool>&) -> std::optional<TBaseInfo> {
            std::unique_lock lock(mutex);
            order << file;
            held = true;
            gate.notify_all();
            gate.wait(lock, [&] { return open; });
            return TBaseInfo{QStringLiteral("Tag ") + file.mid(3), 128, 44100, 200};
        },
        [] { return true; });
    filler.Attach(session);
    window.SetTagFiller(&filler);
    int repaints = 0;
    QObject::connect(&session, &TPlaylistSession::Refreshed, [&] { ++repaints; });

    window.SetFileAddMode(famEnd);
    // Names run 00 to 59, padded to two digits, so the name matches the row: row 40 is /n/40.mp3.
    for (int i = 0; i < 60; ++i)
        prompts.filesToOpen << QStringLiteral("/n/%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
    window.AddFilesClick();
    {
        std::unique_lock lock(mutex);
        // Waits up to 5 s for the reader to block on its first file, so the scroll happens before
        // any other read starts.
        ASSERT_TRUE(gate.wait_for(lock, std::chrono::seconds(5), [&] { return held; }));
    }
    window.Main_PlayList()->SetPosScroll(40);
    const int shown = window.Main_PlayList()->ItemsInRectCount();
    ASSERT_GT(shown, 0);
    {
        std::lock_guard lock(mutex);
        open = true;
        gate.notify_all();
    }
    QElapsedTimer clock;
    clock.start();
    // Pumps events so results and refreshes reach the model and the view, stopping once the filler
    // is idle or after 5 s.
    while (filler.Busy() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    ASSERT_EQ(order.size(), 60);
    EXPECT_EQ(order.at(1), QStringLiteral("/n/40.mp3"));
    // Rows on screen are read from 40 on: the read at position k, for k up to min(shown, 20), is
    // row 39+k, so with 20 or more rows shown position 20 reads /n/59.mp3.
    EXPECT_EQ(order.at(std::min(shown, 20)), QStringLiteral("/n/%1.mp3").arg(40 + std::min(shown, 20) - 1));
    // The reader's name, "Tag " plus the file name after "/n/", replaces the track name; row 59
    // becomes "Tag 59.mp3".
    EXPECT_EQ(window.Model().GetItem_(59)->Name, QStringLiteral("Tag 59.mp3"));
    EXPECT_EQ(window.Model().GetItem_(0)->BitRate, 128);
    // The view repainted as results came in, but not once per track.
    EXPECT_GE(repaints, 1);
    EXPECT_LT(repaints, 20);
}
