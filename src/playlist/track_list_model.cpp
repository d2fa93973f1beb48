/*
 * Keeps one list's records in FInfoList, while FVKList and FBestList hold some of the same shared
 * records; deletes and moves keep the playing index and the selection on the records they named.
 * Every change ends in Changed, which calls the change hook when one is set. Random positions come
 * from Random, which prefers an injected source and otherwise uses a Mersenne Twister seeded at
 * construction. Long loops call Yield, which may run events that change the list, so RegenList
 * rechecks the count after each call.
 */
#include "playlist/track_list_model.h"

#include "playlist/list_text.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <chrono>

TPlayListModel::TPlayListModel() {
    std::random_device device;
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Two random_device draws are mixed with both halves of the clock count, so the sequence still
    // differs between runs where random_device repeats itself.
    std::seed_seq seed{device(), device(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    FEngine.seed(seed);
    FillHeader(FListHeader);
}

TPlayListModel::~TPlayListModel() = default;

void TPlayListModel::FillHeader(TvnPlayList& header) {
    header.Name = QStringLiteral("Без названия");
    header.Artist = QStringLiteral("VA");
    header.Year = QString::number(QDate::currentDate().year());
    header.Label_ = QStringLiteral("n/a");
    header.Album = QStringLiteral("n/a");
    header.Genre = QStringLiteral("n/a");
    header.Tracks = QStringLiteral("n/a");
}

void TPlayListModel::Changed() const {
    if (FOnChanged)
        FOnChanged();
}

void TPlayListModel::Yield() const {
    if (FOnYield)
        FOnYield();
}

void TPlayListModel::SetRandomSource(RandomSource source) {
    FRandom = std::move(source);
}

int TPlayListModel::Random(int bound) {
    if (bound <= 1)
        return 0;
    // The clamp keeps a stray injected value in range: a source returning 7 for bound 5 gives 4.
    if (FRandom)
        return std::clamp(FRandom(bound), 0, bound - 1);
    return std::uniform_int_distribution<int>(0, bound - 1)(FEngine);
}

PTrackData TPlayListModel::AddItem_(std::unique_ptr<TTrackData> item) {
    // A null item adds nothing and raises no change.
    return item ? Append(PTrackData(std::move(item))) : nullptr;
}

PTrackData TPlayListModel::Append(PTrackData record) {
    // FhasCUE is only ever switched on here; only DelAllUnclSel and Clear set it back.
    if (!FhasCUE && record->CUEFlag)
        FhasCUE = true;
    FInfoList.push_back(record);
    if (record->VKFlag)
        FVKList.push_back(record);
    if (record->InBest)
        FBestList.push_back(record);
    // FiCount and the header's Tracks text are refreshed on each add, before the change hook runs.
    FiCount = Count();
    FListHeader.Tracks = QString::number(FiCount);
    Changed();
    return record;
}

PTrackData TPlayListModel::GetItem_(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return FInfoList[static_cast<size_t>(index)];
}

int TPlayListModel::IndexOf(const TTrackData* item) const {
    for (size_t i = 0; i < FInfoList.size(); ++i) {
        if (FInfoList[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}

void TPlayListModel::RemoveFromSideLists(const TTrackData* item) {
    const auto same = [item](const PTrackData& record) { return record.get() == item; };
    std::erase_if(FVKList, same);
    std::erase_if(FBestList, same);
}

void TPlayListModel::DelItem_(int index) {
    if (index < 0 || index >= Count())
        return;
    // Example: deleting row 2 moves a selection on row 5 to row 4, and deleting the selected row
    // clears the selection.
    if (FItemIndex == index)
        FItemIndex = -1;
    else if (FItemIndex > index)
        --FItemIndex;

    const TTrackData* record = FInfoList[static_cast<size_t>(index)].get();
    RemoveFromSideLists(record);
    FInfoList.erase(FInfoList.begin() + index);

    // Deleting the playing track makes the one before it "playing", so the next-track command
    // continues with the track that followed the deleted one.
    if (FPlayed >= 0 && index <= FPlayed)
        --FPlayed;

    // An emptied list goes through Clear, so the header returns to its defaults and the cleared
    // hook fires.
    if (FInfoList.empty())
        Clear();
    else
        Changed();
}

void TPlayListModel::DelAllUnclSel(int index) {
    if (index < 0 || index >= Count())
        return;
    // The record is moved out before the vectors are cleared, so the shared record survives the
    // clear.
    PTrackData kept = std::move(FInfoList[static_cast<size_t>(index)]);
    FInfoList.clear();
    FVKList.clear();
    FBestList.clear();
    FhasCUE = kept->CUEFlag;
    const bool wasPlaying = index == FPlayed;
    // FPlayed is -1 while Append runs, so the change hook raised inside it never sees a playing
    // index past the single record.
    FPlayed = -1;
    Append(std::move(kept));
    FPlayed = wasPlaying ? 0 : -1;
    FItemIndex = 0;
    Changed();
}

void TPlayListModel::Clear() {
    FInfoList.clear();
    FVKList.clear();
    FBestList.clear();
    FPlayed = -1;
    FItemIndex = -1;
    FhasCUE = false;
    FillHeader(FListHeader);
    if (FOnCleared)
        FOnCleared();
    Changed();
}

void TPlayListModel::MoveItem(int curIndex, int newIndex) {
    const int count = Count();
    if (curIndex < 0 || curIndex >= count || newIndex < 0 || newIndex >= count || curIndex == newIndex)
        return;
    // The playing and selected records are captured before the rotate so that their new rows can
    // be found afterwards.
    const TTrackData* playing = FPlayed >= 0 ? FInfoList[static_cast<size_t>(FPlayed)].get() : nullptr;
    const TTrackData* selected = FItemIndex >= 0 ? FInfoList[static_cast<size_t>(FItemIndex)].get() : nullptr;
    auto first = FInfoList.begin();
    // Example on [A,B,C,D,E]: moving row 1 to row 4 gives [A,C,D,E,B], and moving row 4 to row 1
    // gives [A,E,B,C,D].
    if (curIndex < newIndex)
        std::rotate(first + curIndex, first + curIndex + 1, first + newIndex + 1);
    else
        std::rotate(first + newIndex, first + curIndex, first + curIndex + 1);
    // Only the rows between the two positions moved.
    const int low = std::min(curIndex, newIndex);
    const int high = std::max(curIndex, newIndex);
    // Indices outside low..high are returned as they stand, because those rows did not move; only
    // the moved span is searched.
    auto locate = [&](const TTrackData* record, int old) {
        if (!record || old < low || old > high)
            return old;
        for (int i = low; i <= high; ++i) {
            if (FInfoList[static_cast<size_t>(i)].get() == record)
                return i;
        }
        return -1;
    };
    FPlayed = locate(playing, FPlayed);
    FItemIndex = locate(selected, FItemIndex);
    Changed();
}

void TPlayListModel::AddBest(int index) {
    PTrackData record = GetItem_(index);
    if (!record)
        return;
    // Erasing first keeps at most one entry per record: unmarking drops it, and re-marking puts it
    // at the end.
    std::erase(FBestList, record);
    if (record->InBest)
        FBestList.push_back(record);
    Changed();
}

// Example with rang 3: the first two calls return a plain random row; the third resets the counter
// and returns the row of a random favourite, or the plain draw when there are no favourites or the
// favourite is not found.
int TPlayListModel::RandomIncBest(int i, int rang) {
    ++FRandCount;
    // r is drawn on every call, even when a favourite is then picked, so an injected sequence is
    // consumed once per call plus once per favourite pick.
    const int r = i > 0 ? Random(i) : 0;
    if (FRandCount < rang)
        return r;
    FRandCount = 0;
    if (FBestList.empty())
        return r;
    const int k = Random(static_cast<int>(FBestList.size()));
    const int position = IndexOf(FBestList[static_cast<size_t>(k)].get());
    return position >= 0 ? position : r;
}

void TPlayListModel::RegenList() {
    // The selection is dropped because the rows under it are about to move.
    FItemIndex = -1;
    const int count = Count();
    // Each position except the playing one is swapped with a random row other than the playing
    // one, so the playing track never changes place.
    for (int p = 0; p < count; ++p) {
        if (p == FPlayed)
            continue;
        int q = Random(count);
        while (q == FPlayed)
            q = Random(count);
        Yield();
        // Events handled meanwhile may have changed the list; the shuffle then ends where it stands.
        if (Count() != count)
            break;
        std::swap(FInfoList[static_cast<size_t>(p)], FInfoList[static_cast<size_t>(q)]);
    }
    Changed();
}

void TPlayListModel::FastSerch(const QString& str, bool newSerch, TserchIn param) {
    if (str.isEmpty()) {
        // Empty text selects row 0, or clears the selection when the list is empty.
        SetItemIndex(0);
        return;
    }
    const QLocale locale;
    // Both sides are lowered with the user's locale, which makes the match case-insensitive.
    const QString needle = locale.toLower(str);
    const int count = Count();
    // A continued search starts after the selection; with no selection (-1) it starts at row 0. It
    // does not wrap around.
    for (int i = newSerch ? 0 : std::max(FItemIndex + 1, 0); i < count; ++i) {
        const TTrackData& track = *FInfoList[static_cast<size_t>(i)];
        if (param == TserchIn::InList) {
            if (locale.toLower(track.Name).contains(needle) ||
                locale.toLower(track.OrigName).contains(needle)) {
                SetItemIndex(i);
                if (FOnClick)
                    FOnClick();
                return;
            }
        } else if (locale.toLower(track.filename).contains(needle)) {
            SetItemIndex(i);
            return;
        }
    }
}

bool TPlayListModel::CheckFileInList(const QString& f) const {
    return std::any_of(FInfoList.begin(), FInfoList.end(),
                       [&](const auto& track) { return AsciiEquals(track->filename, f); });
}

void TPlayListModel::SetPlayedIndex(int index) {
    FPlayed = (index >= 0 && index < Count()) ? index : -1;
    Changed();
}

void TPlayListModel::SetItemIndex(int index) {
    FItemIndex = (index >= 0 && index < Count()) ? index : -1;
    Changed();
}

void TPlayListModel::SetListHeader(const TvnPlayList& header) {
    FListHeader = header;
    Changed();
}
