#pragma once

#include "settings/player_settings.h"

#include <QStringList>

#include <functional>

class UserPrompts;

// The start-up work the player's objects do, one call per step; the order and the decisions
// between the steps belong to StartupSequence.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    // Early settings: the skin path, the skin chooser's list and the tray's skins menu.
    virtual EarlySettings LoadEarly() = 0;
    // The skin at the stored path, else the default skin; false when neither could be applied.
    virtual bool LoadSkin(const QString& storedPath) = 0;
    // The main window at its stored place and form, on the screen before the step returns.
    virtual void ShowMainWindow() = 0;
    // The other windows, dressed in the rest of the skin; false when the skin could not be completed
    // (a later part of the package broken, and the default skin as well).
    virtual bool CompleteWindows() = 0;
    virtual void HideMainWindow() = 0;
    // The engine, Netvora and Lorvane, and what is built on them; why each failed module failed.
    virtual QStringList LoadModules() = 0;
    virtual bool FileTypesRegistered() = 0;
    virtual void RegisterFileTypes() = 0;
    virtual void SwitchOffFileTypeCheck() = 0;
    virtual VkSettings LoadVkSettings() = 0;
    // Someone signed in here before: a sign-in at start can use the saved sign-in.
    virtual bool CanSignInAtStart() = 0;
    // The saved sign-in, off the interface thread; done gets Netvora's result code on it.
    virtual void SignIn(std::function<void(int result)> done) = 0;
    // After a successful sign-in: the user's status is kept and the VK user library built; done
    // follows once both are there.
    virtual void SignedIn(std::function<void()> done) = 0;
    virtual bool IsSignedIn() = 0;
    virtual void ShowBusy() = 0;
    virtual void CloseBusy() = 0;
    // The first user's VK audio replaces the list, off the interface thread; done gets true when
    // the list then has entries.
    virtual void FillFromVk(std::function<void(bool filled)> done) = 0;
    // "CurList.vnpl" as a new list; a missing or unreadable file leaves the list empty.
    virtual void FillFromCurrentList() = 0;
    virtual void LoadWindows() = 0;
    // The options, each taking effect; returns them.
    virtual PlayerOptions LoadOptions() = 0;
    // Resumes the last run's track when the settings ask for it.
    virtual void Resume() = 0;
    virtual void OpenArguments(const QStringList& arguments) = 0;
    virtual void OpenPendingNames() = 0;
};

// The player's start-up, in its fixed order. The main window is shown right after the skin, so
// that nothing else holds it back. A missing skin or module ends it with the critical box (the
// reasons also go to standard error); everything else only warns or asks. The VK steps answer
// later: the steps after them run once they did, while the event loop goes on.
class StartupSequence {
public:
    StartupSequence(StartupSteps& steps, UserPrompts& prompts) : steps_(steps), prompts_(prompts) {}

    // False after the critical box: the program ends at once and saves nothing. Otherwise finished
    // runs after the last step, at once or once VK answered; the object must live until then.
    bool Run(const QStringList& arguments, std::function<void()> finished = {});
    bool FilledFromVk() const { return filledFromVk_; }
    bool Finished() const { return finished_; }

    static const QString kSkinMissingText;
    static const QString kFileTypesTitle;
    static const QString kFileTypesQuestion;

private:
    bool Fail(const QStringList& reasons);
    bool FailForSkin();
    void CheckFileTypes(bool checkExt);
    void FillPlaylist();
    void FillAfterSignIn(const VkSettings& vk);
    void FillDone(bool filledFromVk);
    void Finish();

    StartupSteps& steps_;
    UserPrompts& prompts_;
    QStringList arguments_;
    std::function<void()> onFinished_;
    bool filledFromVk_ = false;
    bool finished_ = false;
};
