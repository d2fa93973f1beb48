/*
 * Runs the start-up steps in order and makes the choices between them. Run does the synchronous
 * part and ends with the critical box when the skin or a module fails. The playlist is then filled
 * either at once or after VK answers. Finish loads the windows and options, resumes or opens
 * arguments, and calls the finished callback.
 */
#include "app/startup_sequence.h"

#include "app/module_set.h"
#include "core/product_name.h"
#include "core/widgets/user_prompts.h"
#include "netvora/netvora_api.h"
#include "vk/vk_sign_in.h"

#include <cstdio>

const QString StartupSequence::kSkinMissingText =
    QStringLiteral("Skin not found or skin files are corrupt\nApplication will load standart skin");
const QString StartupSequence::kFileTypesTitle = QStringLiteral("WARNING");
const QString StartupSequence::kFileTypesQuestion =
    QStringLiteral("Некоторые файлы не ассоциированы с " VORNEL_PRODUCT_NAME "\nИсправить это ?");

// Each reason gets its own stderr line, and all of them are shown together in one critical box.
bool StartupSequence::Fail(const QStringList& reasons) {
    for (const QString& reason : reasons)
        std::fprintf(stderr, "vornel: %s\n", reason.toLocal8Bit().constData());
    prompts_.Critical(nullptr, CriticalLoadText(reasons));
    return false;
}

bool StartupSequence::FailForSkin() {
    prompts_.Warning(nullptr, kSkinMissingText);
    return Fail({QStringLiteral("Skins: neither the stored skin nor Default.vnsk could be loaded")});
}

void StartupSequence::CheckFileTypes(bool checkExt) {
    if (!checkExt || steps_.FileTypesRegistered())
        return;
    // Yes registers the types, No turns the check off, and Cancel changes nothing.
    switch (prompts_.Ask(nullptr, kFileTypesTitle, kFileTypesQuestion)) {
    case UserPrompts::Answer::Yes:
        steps_.RegisterFileTypes();
        break;
    case UserPrompts::Answer::No:
        steps_.SwitchOffFileTypeCheck();
        break;
    case UserPrompts::Answer::Cancel:
        break;
    }
}

void StartupSequence::FillPlaylist() {
    const VkSettings vk = steps_.LoadVkSettings();
    // Without the VK login setting or a saved sign-in, the sign-in is skipped and filling starts
    // at once.
    if (!vk.VKLogin || !steps_.CanSignInAtStart()) {
        FillAfterSignIn(vk);
        return;
    }
    // The busy window keeps the half-started player out of reach while VK answers.
    steps_.ShowBusy();
    steps_.SignIn([this, vk](int result) {
        steps_.CloseBusy();
        const QString message = TVkSignIn::MessageFor(result);
        if (!message.isEmpty())
            prompts_.Notice(nullptr, message);
        // Only a successful sign-in waits for SignedIn; any other result still fills the list.
        if (result == NETVORA_LOGIN_OK)
            steps_.SignedIn([this, vk] { FillAfterSignIn(vk); });
        else
            FillAfterSignIn(vk);
    });
}

void StartupSequence::FillAfterSignIn(const VkSettings& vk) {
    // The busy window is shown again because the sign-in callback closed it; FillDone closes it.
    steps_.ShowBusy();
    if (steps_.IsSignedIn() && vk.DefVkLoad) {
        steps_.FillFromVk([this](bool filled) { FillDone(filled); });
        return;
    }
    steps_.FillFromCurrentList();
    FillDone(false);
}

void StartupSequence::FillDone(bool filledFromVk) {
    filledFromVk_ = filledFromVk;
    steps_.CloseBusy();
    Finish();
}

void StartupSequence::Finish() {
    steps_.LoadWindows();
    const PlayerOptions options = steps_.LoadOptions();
    // Arguments that are about to start playback win over the last run's track.
    if (!filledFromVk_ && !(!arguments_.isEmpty() && options.OpenFromParams))
        steps_.Resume();
    if (!arguments_.isEmpty())
        steps_.OpenArguments(arguments_);
    steps_.OpenPendingNames();
    finished_ = true;
    if (onFinished_)
        onFinished_();
}

bool StartupSequence::Run(const QStringList& arguments, std::function<void()> finished) {
    arguments_ = arguments;
    onFinished_ = std::move(finished);
    const EarlySettings early = steps_.LoadEarly();
    if (!steps_.LoadSkin(early.Skin))
        return FailForSkin();
    // Shown as soon as it can be drawn: the questions and boxes that follow appear over it.
    steps_.ShowMainWindow();
    if (!steps_.CompleteWindows()) {
        // The main window is hidden before the failure box is shown.
        steps_.HideMainWindow();
        return FailForSkin();
    }
    if (const QStringList failures = steps_.LoadModules(); !failures.isEmpty()) {
        steps_.HideMainWindow();
        return Fail(failures);
    }
    CheckFileTypes(early.CheckExt);
    FillPlaylist();
    return true;
}
