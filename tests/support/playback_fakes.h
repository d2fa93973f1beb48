#pragma once

#include "playback/playback_ports.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// An engine with a hand-driven clock: tests set the position and whether the end is reached, and
// fire the end notice (or take it away: notifies = false, as for a CUE track).
struct FakeEngine : PlaybackEngine {
    int position = 0;
    int length = 205;
    bool atEnd = false;
    bool notifies = true;
    std::function<void()> endNotice;
    int bitRate = 128;
    qint64 fileSize = 1000;
    qint64 loaded = 1000;
    bool paused = false;
    bool playing = false;
    int stops = 0;
    int volume = -1;
    bool outputVolume = false;
    std::vector<int> seeks;

    void Play() override { playing = true, paused = false; }
    void Pause(bool pause) override { paused = pause; }
    void Stop(bool) override { ++stops, playing = false, position = 0; }
    void Seek(int seconds) override { seeks.push_back(seconds), position = seconds; }
    int Position() override { return position; }
    int Length() override { return length; }
    bool AtEnd() override { return atEnd; }
    bool SetEndNotice(std::function<void()> notice) override { return endNotice = std::move(notice), true; }
    bool EndNotified() override { return notifies; }
    // The channel played to its end: as the engine thread would, before the controller hears of it.
    void FireEnd() {
        atEnd = true;
        if (endNotice)
            endNotice();
    }
    int BitRate() override { return bitRate; }
    qint64 FileSize() override { return fileSize; }
    qint64 Loaded() override { return loaded; }
    void SetVolume(int value, bool output) override { volume = value, outputVolume = output; }
};

// Records what was opened; the test completes each open by hand.
struct FakeOpener : TrackOpener {
    std::vector<PTrackData> started;
    int finished = 0;
    OpenResult abandonResult;
    void Start(PTrackData item, int, bool) override { started.push_back(item); }
    void Finish() override { ++finished; }
    OpenResult Abandon() override { return abandonResult; }
};

struct FakeView : PlayerView {
    TplayerStatus status = TplayerStatus::Stop;
    QString runString, bitRate, label1, label3;
    int labelUpdates = 0;
    int barPos = 0, barProgress = 0;
    bool barEnabled = false;
    int volume = -1;
    bool countDown = false;
    void ShowStatus(TplayerStatus s) override { status = s; }
    void ShowRunString(const QString& t) override { runString = t; }
    void ShowBitRate(const QString& t) override { bitRate = t; }
    void ShowTimeLabels(const QString& a, const QString& b) override {
        label1 = a, label3 = b, ++labelUpdates;
    }
    void ShowPositionBar(int p, int g, bool e) override { barPos = p, barProgress = g, barEnabled = e; }
    void ShowVolume(int v) override { volume = v; }
    void ShowCountDown(bool c) override { countDown = c; }
};

// A list of n tracks named "t0".."t(n-1)"; plays the selection through a callback like the window.
struct FakeList : FollowedList {
    std::deque<TTrackData> tracks;
    int played = -1;
    int selected = -1;
    int randomPick = 0;
    int randomCalls = 0;
    int addDialogs = 0;
    std::function<void(PTrackData)> play;

    explicit FakeList(int n) {
        for (int i = 0; i < n; ++i) {
            TTrackData t;
            t.Name = QStringLiteral("t%1").arg(i);
            t.filename = QStringLiteral("/music/t%1.mp3").arg(i);
            tracks.push_back(t);
        }
    }
    int Count() const override { return static_cast<int>(tracks.size()); }
    int PlayedIndex() const override { return played; }
    void SetPlayedIndex(int i) override { played = i; }
    PTrackData Item(int i) const override {
        return i >= 0 && i < Count() ? const_cast<TTrackData*>(&tracks[i]) : nullptr;
    }
    // Its tracks are no list model; work on the whole list has nothing to work on.
    TPlayListModel* ListModel() override { return nullptr; }
    void Select(int i) override { selected = i; }
    void PlaySelected() override {
        played = selected;
        if (play)
            play(Item(selected));
    }
    void DeleteSelected() override {
        if (selected >= 0 && selected < Count())
            tracks.erase(tracks.begin() + selected);
    }
    void AddFilesDialog() override { ++addDialogs; }
    int RandomIncBest(int, int) override { return ++randomCalls, randomPick; }
    void Repaint() override {}
};
