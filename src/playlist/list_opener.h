#pragma once

#include "playlist/track_data.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TPlayListModel;

// What to do with an opened list file when the list is not empty.
// locCancel: the question was dismissed without an answer (the session ended); the list file is not
// opened.
enum class TListOpenChoice { locAppend = 0, locNew = 1, locCancel = 2 };

// Where a new track lands (setting FileAddMode).
enum TFileAddMode { famTop = 0, famEnd = 1, famAfterPlaying = 2 };
// What opening a list file does (setting PlayListAddMode).
enum TPlayListAddMode { plamAppend = 0, plamAsk = 1, plamAskOfferSave = 2 };

// What Open_ does with a list file for the open mode and the list's state.
enum class TListOpenAction { loaAppend, loaAskAppendOrNew, loaNewWithoutAsking };
TListOpenAction DecideListOpen(int playListAddMode, bool listEmpty);

// A new track for a playable file: name without folder and extension, upper-case format, figures
// to be read on first play. A relative path is made absolute against the working folder, so the
// track still plays when a later run starts elsewhere.
std::unique_ptr<TTrackData> MakeFileTrack(const QString& path);
// A stream track for an http or https link; null for anything else.
std::unique_ptr<TTrackData> MakeStreamTrack(const QString& link);

// Turns names into tracks of one list: files, shortcuts, folders and list files, each placed by the
// adding mode. Plain logic: questions to the user and the event loop come in as callbacks.
class TListOpener {
public:
    explicit TListOpener(TPlayListModel& model);

    void SetFileAddMode(int mode) { FFileAddMode = mode; }
    int FileAddMode() const { return FFileAddMode; }
    void SetPlayListAddMode(int mode) { FPlayListAddMode = mode; }
    int PlayListAddMode() const { return FPlayListAddMode; }

    // Asked whether a list file is appended or replaces a non-empty list.
    void SetAskOpenMode(std::function<TListOpenChoice()> ask) { FAskOpenMode = std::move(ask); }
    // Mode 2: offered the chance to keep the current list before it is replaced.
    void SetOfferSaveCurrent(std::function<void()> offer) { FOfferSaveCurrent = std::move(offer); }
    // Lets the event loop run between items.
    void SetYield(std::function<void()> yield) { FYield = std::move(yield); }

    // The index to select after an add; -1: the first track this command added.
    int NewItemIndex = -1;

    // Starts a command: remembers the count the after-add step falls back to.
    void BeginCommand();
    int CountBefore() const { return FCountBefore; }

    void Open_(const QString& name, bool readPl);
    void Add_Item(std::unique_ptr<TTrackData> item);
    void OpenFolder(const QString& path);

    // Dropped names: files opened (a single one may be a list), folders searched.
    void OpenDropped(const QStringList& names);
    // Program arguments and names handed over by a later start: as dropped, except that a single
    // list file replaces the list.
    void OpenArguments(const QStringList& names);

    // Names met since BeginCommand that the list cannot hold (not valid UTF-8), for telling the user.
    const QStringList& NotAdded() const { return FNotAdded; }

    // True when the list holds more tracks than at BeginCommand.
    bool Grew() const;
    // Selects NewItemIndex, or the first track added since BeginCommand (nothing when out of range).
    void AfterAdd();

private:
    void Yield() const;
    void OpenListFile(const QString& name);

    TPlayListModel& FModel;
    int FFileAddMode = famEnd;
    int FPlayListAddMode = plamAsk;
    int FCountBefore = 0;
    std::function<TListOpenChoice()> FAskOpenMode;
    std::function<void()> FOfferSaveCurrent;
    std::function<void()> FYield;
    QStringList FNotAdded;
};
