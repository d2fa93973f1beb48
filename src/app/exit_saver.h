#pragma once

#include "settings/player_settings.h"

#include <QSet>
#include <QString>

#include <functional>

class UserPrompts;

// What the exit saver needs from the player's objects.
class ExitSteps {
public:
    virtual ~ExitSteps() = default;
    // The window places, toggles and sliders as they stand.
    virtual WindowSettings CollectWindows() = 0;
    // The current list with its header, in the .vnpl format; false when it could not be written.
    virtual bool SaveCurrentList(const QString& path) = 0;
    // The VK user library; false when it could not be written.
    virtual bool SaveVkLibrary() = 0;
    virtual QString VkLibraryPath() = 0;
    // Stops playback and releases the channel.
    virtual void StopPlayback() = 0;
    // Gives the user back the VK status the player replaced, when there is one to give back.
    virtual void RestoreVkStatus() = 0;
};

// The exit routine: the settings file, the current list and the VK user library are saved, playback
// stops and the VK status goes back. A save that fails is reported to the user. It may run more than
// once (the session ends, then the program quits); the same failure is reported once.
class ExitSaver {
public:
    struct Paths {
        QString settings;        // vornel.ini
        QString currentList;     // CurList.vnpl
        QString downloadDefault; // the download folder options fall back to
    };

    ExitSaver(ExitSteps& steps, UserPrompts& prompts, Paths paths)
        : steps_(steps), prompts_(prompts), paths_(std::move(paths)) {}

    // Writes the options when the options window still holds them (it saves them as it closes,
    // and an exit does not close it); true when it had nothing to write or wrote it.
    void SetOpenOptionsSave(std::function<bool()> save) { openOptionsSave_ = std::move(save); }

    // False when any save failed.
    bool Run();

    static QString FailureText(const QStringList& paths);

private:
    ExitSteps& steps_;
    UserPrompts& prompts_;
    Paths paths_;
    std::function<bool()> openOptionsSave_;
    QSet<QString> reported_;
};
