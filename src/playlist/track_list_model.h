#pragma once

#include "playlist/track_data.h"

#include <QString>

#include <functional>
#include <memory>
#include <random>
#include <vector>

// What FastSerch compares the search text against.
enum class TserchIn {
    InList, // the shown name and the first name; a match raises the click event
    InAdd,  // the file path or link; a match only selects
};

// The formats VNPL_Save can write.
enum class TPlayListFormat { VNPL, M3U };

// The model of one track list (the playlist window's and the VK window's alike): the records in list
// order, the playing index, the selection, the VK and favourite side lists and the header. The list
// control owns one and paints from it; every operation keeps the invariants
//   * PlayedIndex() is -1 or a valid index, ItemIndex() likewise;
//   * every record of VKLIST() and BestList() is also in the list.
// Everything here belongs to the interface thread.
class TPlayListModel {
public:
    using Callback = std::function<void()>;
    // Draws an integer uniformly from 0 .. bound - 1 (bound >= 1).
    using RandomSource = std::function<int(int bound)>;

    TPlayListModel();
    ~TPlayListModel();
    TPlayListModel(const TPlayListModel&) = delete;
    TPlayListModel& operator=(const TPlayListModel&) = delete;

    // ---- records ----
    int Count() const { return static_cast<int>(FInfoList.size()); }
    // Appends the record; from now on the list holds it. Returns the record (null for a null item).
    PTrackData AddItem_(std::unique_ptr<TTrackData> item);
    // The record at index; null when index is out of range.
    PTrackData GetItem_(int index) const;
    // Position of the record in the list, -1 when it is not there.
    int IndexOf(const TTrackData* item) const;
    int IndexOf(const PTrackData& item) const { return IndexOf(item.get()); }
    void DelItem_(int index);
    // Keeps only the track at index.
    void DelAllUnclSel(int index);
    // Removes every track and resets the header to its defaults.
    void Clear();
    void MoveItem(int curIndex, int newIndex);
    // Brings the favourite side list in line with the InBest flag of the track at index.
    void AddBest(int index);
    // A random position in 0 .. i - 1, except that every rang-th call picks a favourite when there is one.
    int RandomIncBest(int i, int rang);
    // Shuffles every track except the playing one, which keeps its position.
    void RegenList();
    // Selects the next track whose texts contain str (see TserchIn); without a match nothing changes.
    void FastSerch(const QString& str, bool newSerch, TserchIn param);
    // True when a track's filename equals f, ignoring the case of ASCII letters only.
    bool CheckFileInList(const QString& f) const;

    // ---- list files (vnpl_format.cpp, m3u_format.cpp, cue_sheet.cpp) ----
    // Writes the whole list; false when the file cannot be written (the old file is then untouched).
    bool VNPL_Save(const QString& filename, const TvnPlayList& header, TPlayListFormat format) const;
    // Reads a .vnpl list (or an M3U list, or a CUE sheet by its extension); New empties the list first.
    // False when the file cannot be read (or a CUE start stamp is broken).
    bool VNPL_Load(const QString& filename, bool New);
    // Reads a CUE sheet; New empties the list first and takes the sheet's header. False when the sheet
    // cannot be read or a start stamp is broken (the tracks made before it stay).
    bool CUE_Load(const QString& filename, bool New);

    // ---- state ----
    int PlayedIndex() const { return FPlayed; }
    // An index outside the list means "nothing plays" (-1).
    void SetPlayedIndex(int index);
    // The selected row, -1 for none.
    int ItemIndex() const { return FItemIndex; }
    // An index outside the list clears the selection.
    void SetItemIndex(int index);
    // Number of tracks after the last add; -1 before the first.
    int iCount() const { return FiCount; }
    bool HasCUE() const { return FhasCUE; }
    int RandCount() const { return FRandCount; }
    const TvnPlayList& ListHeader() const { return FListHeader; }
    void SetListHeader(const TvnPlayList& header);
    // The VK records in the order they were added.
    const std::vector<PTrackData>& VKLIST() const { return FVKList; }
    // The favourites in the order they were marked.
    const std::vector<PTrackData>& BestList() const { return FBestList; }

    // Writes the default header: "Без названия", "VA", the current year, and "n/a" for the rest.
    static void FillHeader(TvnPlayList& header);

    // ---- hooks for the list control ----
    // Raised where a search selects a track the way a click would.
    void SetOnClick(Callback callback) { FOnClick = std::move(callback); }
    // Lets the message loop run once; called per track or line of long operations. No-op by default.
    void SetOnYield(Callback callback) { FOnYield = std::move(callback); }
    // Raised after every change of the tracks, the selection, the playing index or the header.
    void SetOnChanged(Callback callback) { FOnChanged = std::move(callback); }
    // Raised when Clear() has dropped every record (the list is emptied or about to be replaced).
    void SetOnCleared(Callback callback) { FOnCleared = std::move(callback); }
    // Replaces the random generator (tests inject a fixed sequence); an empty source restores the default.
    void SetRandomSource(RandomSource source);

    void Yield() const;

private:
    void Changed() const;
    PTrackData Append(PTrackData record);
    void RemoveFromSideLists(const TTrackData* item);
    int Random(int bound);

    std::vector<PTrackData> FInfoList;
    std::vector<PTrackData> FVKList;
    std::vector<PTrackData> FBestList;
    TvnPlayList FListHeader;
    int FPlayed = -1;
    int FItemIndex = -1;
    int FiCount = -1;
    bool FhasCUE = false;
    int FRandCount = 0;
    Callback FOnClick;
    Callback FOnYield;
    Callback FOnChanged;
    Callback FOnCleared;
    RandomSource FRandom;
    std::mt19937 FEngine;
};
