/*
 * Checks TPlayListModel, a list of shared track records with a played index, a selected index, a
 * header and side lists of VK and favourite records. Deletes, moves and keep-one keep PlayedIndex
 * on the playing record. Adds count into the header, and deleting the last track resets the
 * header. The side lists and the CUE flag follow changes. RandomIncBest, fed an injected random
 * source, makes every tenth pick a favourite. Shuffling leaves the playing track in place and
 * calls a yield hook. Fast search, file lookup and change notifications are checked last.
 */
#include "list_fixtures.h"

#include "playlist/track_list_model.h"

#include <QDate>

#include <algorithm>
#include <deque>
#include <set>

namespace {

QString NameAt(const TPlayListModel& list, int i) {
    return list.GetItem_(i)->Name;
}

struct DeleteCase {
    int played;
    int deleted;
    int expectedPlayed;
    const char* playingName; // the record PlayedIndex must point at afterwards, "" for none
    int expectedCount;
};

// Lets gtest print a case as its played and deleted index instead of raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << "played " << c.played << ", delete " << c.deleted;
}

class DeleteWhilePlaying : public ::testing::TestWithParam<DeleteCase> {};

// Each case starts from five tracks, t0 to t4.
TEST_P(DeleteWhilePlaying, KeepsPlayedIndexOnTheRightTrack) {
    const DeleteCase c = GetParam();
    TPlayListModel list;
    FillList(list, 5);
    list.SetPlayedIndex(c.played);
    list.DelItem_(c.deleted);
    EXPECT_EQ(list.Count(), c.expectedCount);
    EXPECT_EQ(list.PlayedIndex(), c.expectedPlayed);
    if (c.expectedPlayed >= 0) {
        EXPECT_EQ(NameAt(list, c.expectedPlayed), QString::fromLatin1(c.playingName));
    }
}

// Deleting the playing track passes play to the track before it, or stops play when it was row 0.
// Deleting a track above it moves the index down by one. An out-of-range delete changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteWhilePlaying,
                         ::testing::Values(DeleteCase{2, 2, 1, "t1",
                                                      4}, // the playing track: the one before it plays
                                           DeleteCase{0, 0, -1, "", 4},  // the first, playing: nothing plays
                                           DeleteCase{3, 1, 2, "t3", 4}, // a track above: same record
                                           DeleteCase{1, 4, 1, "t1", 4}, // the last track: same record
                                           DeleteCase{-1, 2, -1, "", 4}, // nothing playing
                                           DeleteCase{2, 7, 2, "t2", 5}, // out of range: nothing happens
                                           DeleteCase{2, -1, 2, "t2", 5}));

// Emptying the list by a delete restores the default header: the default name, VA as artist, the
// current year and n/a in the other fields.
TEST(TrackListModel, DeletingTheOnlyTrackResetsTheHeader) {
    TPlayListModel list;
    TvnPlayList header;
    header.Name = "Mix";
    header.Artist = "Band";
    list.SetListHeader(header);
    list.AddItem_(MakeTrack("only"));
    list.SetPlayedIndex(0);
    list.DelItem_(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.PlayedIndex(), -1);
    const TvnPlayList& h = list.ListHeader();
    EXPECT_EQ(h.Name, QStringLiteral("Без названия"));
    EXPECT_EQ(h.Artist, "VA");
    EXPECT_EQ(h.Year, QString::number(QDate::currentDate().year()));
    for (const QString* v : {&h.Label_, &h.Album, &h.Genre, &h.Tracks})
        EXPECT_EQ(*v, "n/a");
}

// iCount is -1 on a new list. Each add raises the track count in the header, and a delete leaves
// Tracks at 3.
TEST(TrackListModel, AddingCountsTracksIntoTheHeaderButDeletingDoesNot) {
    TPlayListModel list;
    EXPECT_EQ(list.iCount(), -1);
    FillList(list, 3);
    EXPECT_EQ(list.iCount(), 3);
    EXPECT_EQ(list.ListHeader().Tracks, "3");
    list.DelItem_(0);
    EXPECT_EQ(list.ListHeader().Tracks, "3");
}

TEST(TrackListModel, MovingKeepsPlayedIndexOnThePlayingRecord) {
    struct Case {
        int played, from, to, expected;
    };
    // Starting with row 2 playing: moving row 0 to 4 shifts the playing record to 1, and moving
    // row 4 to 0 shifts it to 3. A move among the rows after it leaves it at 2. Moving the playing
    // row itself carries the index along.
    for (const Case c : {Case{2, 2, 0, 0}, Case{2, 2, 4, 4}, Case{2, 0, 4, 1}, Case{2, 4, 0, 3},
                         Case{2, 3, 4, 2}, Case{-1, 0, 3, -1}}) {
        TPlayListModel list;
        FillList(list, 5);
        const PTrackData moved = list.GetItem_(c.from);
        list.SetPlayedIndex(c.played);
        list.MoveItem(c.from, c.to);
        EXPECT_EQ(list.PlayedIndex(), c.expected) << c.from << "->" << c.to;
        EXPECT_EQ(list.GetItem_(c.to), moved);
    }
}

TEST(TrackListModel, MovingWithInvalidIndicesChangesNothing) {
    TPlayListModel list;
    FillList(list, 3);
    // Index 3 is past the last of three rows and -1 is before the first, so both moves leave t0,
    // t1 and t2 in order.
    list.MoveItem(0, 3);
    list.MoveItem(-1, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(NameAt(list, i), QStringLiteral("t%1").arg(i));
}

TEST(TrackListModel, KeepOnlyTheSelectedTrack) {
    struct Case {
        int played, kept, expectedPlayed;
    };
    // Keeping the playing row makes it row 0, still playing; keeping another row stops play. The
    // favourite list empties because t1 is gone. The VK list holds only the kept record, which is
    // also selected.
    for (const Case c : {Case{2, 2, 0}, Case{2, 3, -1}, Case{-1, 0, -1}}) {
        TPlayListModel list;
        FillList(list, 5);
        list.GetItem_(1)->InBest = true;
        list.AddBest(1);
        list.GetItem_(c.kept)->VKFlag = true;
        list.SetPlayedIndex(c.played);
        list.DelAllUnclSel(c.kept);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(NameAt(list, 0), QStringLiteral("t%1").arg(c.kept));
        EXPECT_EQ(list.PlayedIndex(), c.expectedPlayed);
        EXPECT_EQ(list.ItemIndex(), 0);
        EXPECT_TRUE(list.BestList().empty());
        ASSERT_EQ(list.VKLIST().size(), 1u);
        EXPECT_EQ(list.VKLIST()[0], list.GetItem_(0));
    }
}

TEST(TrackListModel, SideListsFollowAddsDeletesAndFavouriteMarks) {
    TPlayListModel list;
    auto vk = MakeTrack("vk");
    vk->VKFlag = true;
    auto best = MakeTrack("best");
    best->InBest = true;
    list.AddItem_(MakeTrack("plain"));
    const PTrackData vkRecord = list.AddItem_(std::move(vk));
    const PTrackData bestRecord = list.AddItem_(std::move(best));
    EXPECT_EQ(list.VKLIST(), std::vector<PTrackData>{vkRecord});
    EXPECT_EQ(list.BestList(), std::vector<PTrackData>{bestRecord});

    list.GetItem_(0)->InBest = true;
    // AddBest reads the record's InBest flag: when it is set the call adds the record to the
    // favourites, and when it is cleared the same call removes it.
    list.AddBest(0);
    EXPECT_EQ(list.BestList().size(), 2u);
    list.GetItem_(0)->InBest = false;
    list.AddBest(0);
    EXPECT_EQ(list.BestList(), std::vector<PTrackData>{bestRecord});

    // Rows 1 and 2 are the VK and favourite records, so each delete at row 1 takes the next of
    // them off its side list.
    list.DelItem_(1);
    EXPECT_TRUE(list.VKLIST().empty());
    list.DelItem_(1);
    EXPECT_TRUE(list.BestList().empty());
}

TEST(TrackListModel, HasCueStaysUntilTheListIsCleared) {
    TPlayListModel list;
    list.AddItem_(MakeTrack("plain"));
    auto cue = MakeTrack("cue");
    cue->CUEFlag = true;
    list.AddItem_(std::move(cue));
    EXPECT_TRUE(list.HasCUE());
    list.DelItem_(1);
    // HasCUE stays set after the CUE record is deleted. It clears only when DelAllUnclSel cuts the
    // list down or the list is cleared.
    EXPECT_TRUE(list.HasCUE());
    list.DelAllUnclSel(0); // keeps a plain track
    EXPECT_FALSE(list.HasCUE());
    list.Clear();
    EXPECT_FALSE(list.HasCUE());
}

// A generator that hands out a fixed sequence, so the favourite pick is checked exactly.
TPlayListModel::RandomSource Sequence(std::deque<int> values) {
    // The queue is shared, so every copy of the returned function draws from one sequence. Once
    // the queue is empty every draw is 0, and each value is taken modulo the bound.
    auto shared = std::make_shared<std::deque<int>>(std::move(values));
    return [shared](int bound) {
        if (shared->empty())
            return 0;
        const int v = shared->front();
        shared->pop_front();
        return v % bound;
    };
}

TEST(TrackListModel, EveryTenthRandomPickIsAFavourite) {
    TPlayListModel list;
    FillList(list, 20);
    for (int i : {7, 15}) {
        list.GetItem_(i)->InBest = true;
        list.AddBest(i);
    }
    // Nine ordinary picks of 3, then the favourite pick: position 3 drawn first, then favourite 1.
    std::deque<int> draws(9, 3);
    draws.push_back(3);
    draws.push_back(1);
    // The draws are 3 nine times, then 3 and 1. On the tenth pick, 1 modulo the two favourites
    // selects favourite 1, which is record 15, and the pick counter resets to 0.
    list.SetRandomSource(Sequence(draws));
    for (int pick = 1; pick <= 9; ++pick)
        EXPECT_EQ(list.RandomIncBest(20, 10), 3) << pick;
    EXPECT_EQ(list.RandomIncBest(20, 10), 15);
    EXPECT_EQ(list.RandCount(), 0);
}

TEST(TrackListModel, WithoutFavouritesEveryPickIsOrdinaryAndTheCounterRestarts) {
    TPlayListModel list;
    FillList(list, 4);
    // Twelve draws of 2 with no favourites: every pick returns 2. The counter restarts after ten,
    // so it stands at 2 after twelve picks.
    list.SetRandomSource(Sequence(std::deque<int>(12, 2)));
    for (int pick = 1; pick <= 12; ++pick)
        EXPECT_EQ(list.RandomIncBest(4, 10), 2);
    EXPECT_EQ(list.RandCount(), 2);
    EXPECT_EQ(list.RandomIncBest(0, 10), 0); // an empty range gives 0
}

TEST(TrackListModel, ShuffleNeverMovesThePlayingTrackAndKeepsEveryRecord) {
    for (int played : {-1, 0, 4, 9}) {
        TPlayListModel list;
        FillList(list, 10);
        int yields = 0;
        // The yield hook runs once per record moved: ten times per shuffle with nothing playing,
        // nine when the playing record stays put.
        list.SetOnYield([&] { ++yields; });
        const PTrackData playing = played >= 0 ? list.GetItem_(played) : nullptr;
        if (played >= 0)
            list.SetPlayedIndex(played);
        std::set<PTrackData> before;
        for (int i = 0; i < 10; ++i)
            before.insert(list.GetItem_(i));
        for (int round = 0; round < 20; ++round) {
            list.RegenList();
            EXPECT_EQ(list.PlayedIndex(), played);
            if (playing) {
                EXPECT_EQ(list.GetItem_(played), playing);
            }
        }
        std::set<PTrackData> after;
        for (int i = 0; i < 10; ++i)
            after.insert(list.GetItem_(i));
        EXPECT_EQ(before, after);
        EXPECT_EQ(yields, 20 * (played >= 0 ? 9 : 10));
    }
}

TEST(TrackListModel, ShuffleStopsWhenTheListChangesWhileItYields) {
    TPlayListModel list;
    FillList(list, 10);
    bool deleted = false;
    // The first yield deletes a record; the shuffle returns once the list has changed under it,
    // leaving 9 records.
    list.SetOnYield([&] {
        if (!deleted) {
            deleted = true;
            list.DelItem_(0);
        }
    });
    list.RegenList();
    EXPECT_EQ(list.Count(), 9);
}

TEST(TrackListModel, SearchContinuesBelowTheSelectionWithoutWrapping) {
    TPlayListModel list;
    for (const char* name : {"Alpha", "Song one", "Beta", "Song two", "Gamma"})
        list.AddItem_(MakeTrack(name));
    int clicks = 0;
    list.SetOnClick([&] { ++clicks; });

    // Searching with true starts from the top and finds row 1. Searching with false looks only
    // below the current selection.
    list.FastSerch("song", true, TserchIn::InList);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.FastSerch("song", false, TserchIn::InList);
    EXPECT_EQ(list.ItemIndex(), 3);
    list.FastSerch("song", false, TserchIn::InList); // nothing below: the selection stays
    EXPECT_EQ(list.ItemIndex(), 3);
    // Only the two searches that moved the selection called the click hook.
    EXPECT_EQ(clicks, 2);
    // An empty search text selects row 0; a text that matches nothing leaves the selection where
    // it was.
    list.FastSerch("", false, TserchIn::InList);
    EXPECT_EQ(list.ItemIndex(), 0);
    list.FastSerch("zzz", true, TserchIn::InList);
    EXPECT_EQ(list.ItemIndex(), 0);
}

TEST(TrackListModel, SearchMatchesTheFirstNameAndThePathByMode) {
    TPlayListModel list;
    list.AddItem_(MakeTrack("Shown", "/music/Hidden Path.mp3"));
    auto renamed = MakeTrack("Tag Title", "/music/x.mp3");
    renamed->OrigName = "original file";
    list.AddItem_(std::move(renamed));
    int clicks = 0;
    list.SetOnClick([&] { ++clicks; });

    // In InList mode OrigName is matched regardless of case, so ORIGINAL finds row 1 even though
    // the shown title differs.
    list.FastSerch("ORIGINAL", true, TserchIn::InList);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    list.FastSerch("hidden path", true, TserchIn::InList);
    EXPECT_EQ(list.ItemIndex(), 1); // paths are not searched in the list mode
    list.FastSerch("hidden path", true, TserchIn::InAdd);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(clicks, 1); // the add mode selects without a click
}

TEST(TrackListModel, SearchLowerCasesCyrillic) {
    TPlayListModel list;
    list.AddItem_(MakeTrack("Other"));
    list.AddItem_(MakeTrack(QStringLiteral("кино - группа крови")));
    list.FastSerch(QStringLiteral("ГРУППА"), true, TserchIn::InList);
    EXPECT_EQ(list.ItemIndex(), 1);
}

TEST(TrackListModel, FileCheckIgnoresOnlyAsciiCase) {
    TPlayListModel list;
    list.AddItem_(MakeTrack("a", "/Music/Song.MP3"));
    list.AddItem_(MakeTrack("b", QStringLiteral("/Музыка/Песня.mp3")));
    // Case folding here covers ASCII only. The Latin path matches in any letter case. The Cyrillic
    // path matches when only its ASCII extension differs in case, but not when its Cyrillic
    // letters differ.
    EXPECT_TRUE(list.CheckFileInList("/music/song.mp3"));
    EXPECT_TRUE(list.CheckFileInList(QStringLiteral("/Музыка/Песня.MP3")));
    EXPECT_FALSE(list.CheckFileInList(QStringLiteral("/музыка/песня.mp3")));
    EXPECT_FALSE(list.CheckFileInList("/music/song.mp"));
}

TEST(TrackListModel, GetItemOutsideTheListIsNull) {
    TPlayListModel list;
    EXPECT_EQ(list.GetItem_(0), nullptr);
    FillList(list, 2);
    EXPECT_EQ(list.GetItem_(-1), nullptr);
    EXPECT_EQ(list.GetItem_(2), nullptr);
    EXPECT_NE(list.GetItem_(1), nullptr);
    // An index past the list is refused, and PlayedIndex stays at -1.
    list.SetPlayedIndex(5);
    EXPECT_EQ(list.PlayedIndex(), -1);
}

TEST(TrackListModel, ChangesAreAnnounced) {
    TPlayListModel list;
    int changes = 0;
    list.SetOnChanged([&] { ++changes; });
    FillList(list, 2);
    list.MoveItem(0, 1);
    list.DelItem_(0);
    list.Clear();
    // Two adds, a move, a delete and a clear give at least five notifications.
    EXPECT_GE(changes, 5);
}

TEST(TrackListModel, CopyTrackMakesAnIndependentRecord) {
    auto original = MakeTrack("x");
    original->VKFlag = true;
    original->aid = "42";
    // CopyTrack returns a new record with the fields copied, so changing the copy leaves the
    // original alone.
    auto copy = CopyTrack(*original);
    ASSERT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->aid, "42");
    EXPECT_TRUE(copy->VKFlag);
    copy->Name = "changed";
    EXPECT_EQ(original->Name, "x");
}

} // namespace
