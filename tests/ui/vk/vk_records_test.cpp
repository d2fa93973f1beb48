/*
 * Tests of the VK window's record actions, run through VkWindowTest against the fake VK server.
 * Most tests call OpenWindow, switch lists with FriendClick and WaitIdle, pick a row with
 * SelectRow, then call a click or key handler. They then check the requests the fake recorded
 * (ParamsOf, MethodRequests), the messages and questions gathered by the fake prompts, and the
 * window's model. Friend index 0 shows the own list (aids 1 and 2 under owner 1234). Index 1 shows
 * the other user's list (aids 11, 12 and 13 under owner 5678), as seeded by the fixture.
 */
#include "vk_window_fixture.h"

#include "playlist/track_list_model.h"
#include "skin/img_play_list.h"
#include "vk/vk_music_session.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Scans the menu's actions in order and returns the first one whose visible text equals the UTF-8
// caption, or null when none does. The caption must match exactly, trailing spaces included.
QAction* Entry(QMenu* menu, const char* caption) {
    for (QAction* action : menu->actions())
        if (action->text() == QString::fromUtf8(caption))
            return action;
    return nullptr;
}

} // namespace

TEST_F(VkWindowTest, RowMenuOffersAddForOthersAndDeleteForOwnRecords) {
    EXPECT_EQ(window->PrepareContextMenu(), nullptr); // no row selected
    OpenWindow();
    // Row 0 of the own list is an own record, so the menu hides the add entry and shows the delete
    // entry. The delete button and the add-own action follow the same rule.
    SelectRow(0);
    QMenu* menu = window->PrepareContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Entry(menu, "Добавить в аудиоззаписи ВК ")->isVisible());
    EXPECT_TRUE(Entry(menu, "Удалить из аудиозаписей ВК")->isVisible());
    EXPECT_TRUE(window->DeleteButton()->isEnabled());
    EXPECT_FALSE(window->AddOwnAction()->isEnabled());

    // A foreign record flips each check: add is shown and enabled, while delete is hidden and its
    // button disabled. The entry that adds the user to the library is enabled here.
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    SelectRow(1);
    menu = window->PrepareContextMenu();
    EXPECT_TRUE(Entry(menu, "Добавить в аудиоззаписи ВК ")->isVisible());
    EXPECT_FALSE(Entry(menu, "Удалить из аудиозаписей ВК")->isVisible());
    EXPECT_FALSE(window->DeleteButton()->isEnabled());
    EXPECT_TRUE(window->AddOwnAction()->isEnabled());
    EXPECT_TRUE(Entry(menu, "Добавить пользователя в библиотеку")->isEnabled());
}

TEST_F(VkWindowTest, AddingAnotherUsersRecordToTheOwnAudio) {
    OpenWindow();
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    SelectRow(1);
    window->AddToOwnClick();
    ASSERT_TRUE(WaitIdle());
    // Row 1 of the friend's list is the second record, so the request names aid 12 with its owner
    // 5678.
    EXPECT_EQ(ParamsOf("audio.add"), QStringList{QStringLiteral("aid=12&oid=5678")});
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Аудиозапись добавлена")});
    // A record VK no longer has cannot be added.
    List().GetItem_(1)->aid = QStringLiteral("999");
    window->AddToOwnClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(prompts.informations.last(), QStringLiteral("Ошибка при добавлении"));
}

TEST_F(VkWindowTest, DeletingAskProtectsTheRecordUntilConfirmed) {
    OpenWindow();
    SelectRow(1);
    // A declined confirmation asks exactly once, sends no audio.delete and leaves both own rows.
    prompts.confirmAnswer = false;
    window->DeleteClick();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(prompts.confirmations.size(), 1);
    EXPECT_EQ(prompts.confirmations[0],
              QStringLiteral("Аудиозапись будет удалена из списка Вконтакте!\nВы уверенны ?"));
    EXPECT_TRUE(fake.MethodRequests("audio.delete").empty());
    EXPECT_EQ(List().Count(), 2);

    prompts.confirmAnswer = true;
    window->DeleteClick();
    ASSERT_TRUE(WaitIdle());
    // Once confirmed, row 1 (aid 2, owner 1234) goes to VK and then leaves the model. Aid 1
    // remains at index 0, and the caption recounts to one record.
    EXPECT_EQ(ParamsOf("audio.delete"), QStringList{QStringLiteral("aid=2&oid=1234")});
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Аудиозапись удалина")});
    ASSERT_EQ(List().Count(), 1);
    EXPECT_EQ(List().GetItem_(0)->aid, QStringLiteral("1"));
    EXPECT_EQ(window->ListCaption()->text(), QStringLiteral("В списке 1 аудиозаписей"));

    // VK refusing leaves the row.
    SelectRow(0);
    // The override makes the fake answer audio.delete with a VK error object, so the window shows
    // the delete-error text and keeps the row (count stays 1).
    ASSERT_TRUE(fake.Setup({{"overrides", {{"audio.delete", {{"error", {{"error_code", 15}}}}}}}}));
    window->DeleteClick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(prompts.informations.last(), QStringLiteral("Ошибка при удалении"));
    EXPECT_EQ(List().Count(), 1);
}

TEST_F(VkWindowTest, SavesTheListAsVnplAndM3u) {
    OpenWindow();
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    // The dialog's answer has no extension. Filter 0 gets .vnpl appended and filter 1 gets .m3u,
    // as the path built below checks.
    for (int filter : {0, 1}) {
        prompts.saveFilterIndex = filter;
        prompts.fileToSave = home.path() + "/bob";
        window->SaveAsPlaylistClick();
        // The preset offered in the dialog is built from the friend's list caption.
        EXPECT_EQ(prompts.savePreset, QStringLiteral("Музыка из VK (Bob Ray)"));
        const QString path = home.path() + (filter == 0 ? "/bob.vnpl" : "/bob.m3u");
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        // Both formats are read back through VNPL_Load and must give the three records with row
        // 2's filename. Only .vnpl is checked for the list name, VKFlag and aid.
        TPlayListModel back;
        back.VNPL_Load(path, true);
        ASSERT_EQ(back.Count(), 3);
        EXPECT_EQ(back.GetItem_(2)->filename, List().GetItem_(2)->filename);
        if (filter == 0) {
            EXPECT_EQ(back.ListHeader().Name, QStringLiteral("Музыка из VK (Bob Ray)"));
            EXPECT_TRUE(back.GetItem_(0)->VKFlag);
            EXPECT_EQ(back.GetItem_(0)->aid, QStringLiteral("11"));
        }
    }
    // A successful save shows no information message.
    EXPECT_TRUE(prompts.informations.isEmpty());
    // A folder that cannot be written to is reported.
    prompts.fileToSave = home.path() + "/missing/x";
    window->SaveAsPlaylistClick();
    EXPECT_EQ(prompts.informations.size(), 1);
}

TEST_F(VkWindowTest, CopiesRecordsAndListsIntoThePlaylist) {
    TPlayListModel playlist;
    playlist.AddItem_(std::make_unique<TTrackData>());
    std::vector<int> appended;
    int replaced = 0;
    // The target bundles the playlist, a callback given the playlist's count before an append, and
    // a callback run on a replace.
    window->SetPlaylistTarget(
        {&playlist, [&](int before) { appended.push_back(before); }, [&] { ++replaced; }});
    OpenWindow();
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    SelectRow(2);
    // The copy happens synchronously, with no WaitIdle: the count goes from 1 to 2, and the new
    // item is its own object.
    window->AddToPlaylistClick();
    ASSERT_EQ(playlist.Count(), 2);
    EXPECT_NE(playlist.GetItem_(1), List().GetItem_(2)); // a copy, not the same record
    EXPECT_EQ(playlist.GetItem_(1)->aid, QStringLiteral("13"));

    // Appending the three-record list gives 2 + 3 = 5. The append callback has seen before-counts
    // 1 (the single copy) and 2 (this list).
    window->AppendListClick(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(playlist.Count(), 5);
    EXPECT_EQ(appended, (std::vector<int>{1, 2}));

    // Replacing sets the playlist to the list's three records and names it after the list caption.
    // The replace callback runs once.
    window->AppendListClick(true);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(playlist.Count(), 3);
    EXPECT_EQ(playlist.ListHeader().Name, QStringLiteral("Музыка из VK (Bob Ray)"));
    EXPECT_EQ(replaced, 1);
}

TEST_F(VkWindowTest, KeysAddAndDeleteTheSelectedRecord) {
    TPlayListModel playlist;
    window->SetPlaylistTarget({&playlist, {}, {}});
    OpenWindow();
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    SelectRow(0);
    // Plain P on a foreign record copies it into the playlist but reports the key as not consumed.
    QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier);
    EXPECT_FALSE(window->HandleKey(&p)); // the player's key handling still gets it
    EXPECT_EQ(playlist.Count(), 1);
    // Ctrl+P sends one audio.add request and copies nothing into the playlist.
    QKeyEvent ctrlP(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    window->HandleKey(&ctrlP);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ParamsOf("audio.add").size(), 1);
    EXPECT_EQ(playlist.Count(), 1);

    window->FriendClick(0);
    ASSERT_TRUE(WaitIdle());
    SelectRow(0);
    window->HandleKey(&ctrlP); // adding is off for own records: P's action
    // Count 2: the own record went through P's action instead of audio.add.
    EXPECT_EQ(playlist.Count(), 2);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Plain Delete is reported as consumed yet asks nothing. Only Ctrl+Delete asks for
    // confirmation and deletes.
    EXPECT_TRUE(window->HandleKey(&del));
    EXPECT_TRUE(prompts.confirmations.isEmpty());
    QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    window->HandleKey(&ctrlDel);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(prompts.confirmations.size(), 1);
    EXPECT_EQ(List().Count(), 2 + 1 - 1); // the own list had the added record, one is gone
}

// A key reaches the window's list, the list's navigation and the player's key handling once, in
// that order of precedence: one P adds one copy, one Ctrl+P sends one request and shows one box.
TEST_F(VkWindowTest, OneKeyPressActsOnce) {
    TPlayListModel playlist;
    window->SetPlaylistTarget({&playlist, {}, {}});
    QStringList player;
    // The first handler returns whether the player consumed the key. It logs every key but Control
    // as sequence text and claims only Ctrl+Down.
    window->SetPlayerKeys(
        [&player](QKeyEvent* event) {
            if (event->key() != Qt::Key_Control) // the modifier's own press comes first
                player << QKeySequence(event->keyCombination()).toString();
            return event->key() == Qt::Key_Down && (event->modifiers() & Qt::ControlModifier);
        },
        [](QKeyEvent*) {});
    OpenWindow();
    window->FriendClick(1);
    ASSERT_TRUE(WaitIdle());
    SelectRow(0);
    TImgPlayList* list = window->Main_PlayList();

    // Each press reaches the player's handler once, giving the log P, Ctrl+P, P. P copies once,
    // and Ctrl+P adds through VK with one information message and no copy.
    QTest::keyClick(list, Qt::Key_P);
    EXPECT_EQ(playlist.Count(), 1);
    QTest::keyClick(list, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ParamsOf("audio.add").size(), 1);
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Аудиозапись добавлена")});
    EXPECT_EQ(playlist.Count(), 1);
    QTest::keyClick(window.get(), Qt::Key_P); // a key of the window itself
    EXPECT_EQ(playlist.Count(), 2);
    EXPECT_EQ(player, QStringList({"P", "Ctrl+P", "P"}));

    // The player's Ctrl+Down wins over moving the selection; a plain Down moves it.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    // The player consumed Ctrl+Down, so the selection stays at 0. Plain Down then moves it to 1,
    // and the player logs both presses, for five entries.
    EXPECT_EQ(list->ItemIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(player.size(), 5);
}

TEST_F(VkWindowTest, DownloadEntriesNeedAHandler) {
    OpenWindow();
    SelectRow(0);
    window->PrepareContextMenu();
    // Without a download handler the download-all action is disabled.
    EXPECT_FALSE(window->DownloadAllAction()->isEnabled());
    std::vector<std::pair<int, bool>> calls;
    // When the second callback returns false the action is enabled. Selected sends the one
    // selected track with whole false, and all sends the own list's two tracks with whole true.
    window->SetDownloadHandler([&calls](const std::vector<TTrackData>& tracks, const TvnPlayList&,
                                        bool whole) { calls.emplace_back(int(tracks.size()), whole); },
                               [] { return false; });
    EXPECT_TRUE(window->DownloadAllAction()->isEnabled());
    window->DownloadSelectedClick();
    window->DownloadAllClick();
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    window->SetDownloadHandler([](const std::vector<TTrackData>&, const TvnPlayList&, bool) {},
                               [] { return true; });
    // With the second callback returning true the action is disabled again.
    EXPECT_FALSE(window->DownloadAllAction()->isEnabled());
}

TEST_F(VkWindowTest, ALibraryUsersListReplacesThePlaylistOnlyWhenItCame) {
    TPlayListModel playlist;
    playlist.AddItem_(std::make_unique<TTrackData>());
    const TUser bob{QStringLiteral("5678"), QStringLiteral("Bob Ray"), QString()};
    std::vector<int> results;
    // The fake fails with status 500, so the copy leaves the playlist's single item and reports
    // -1. After the failure status is cleared, the three records replace the item and report 0,
    // giving results {-1, 0}.
    ASSERT_TRUE(fake.Setup({{"fail_status", 500}}));
    window->Session().CopyUserListTo(bob, playlist, true,
                                     [&results](int before) { results.push_back(before); });
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(playlist.Count(), 1);
    ASSERT_TRUE(fake.Setup({{"fail_status", 0}}));
    window->Session().CopyUserListTo(bob, playlist, true,
                                     [&results](int before) { results.push_back(before); });
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(playlist.Count(), 3);
    EXPECT_EQ(results, (std::vector<int>{-1, 0}));
}
