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
    if (vk.VKLogin && steps_.CanSignInAtStart()) {
        const int result = steps_.SignIn();
        const QString message = TVkSignIn::MessageFor(result);
        if (!message.isEmpty())
            prompts_.Notice(nullptr, message);
        if (result == NETVORA_LOGIN_OK)
            steps_.SignedIn();
    }
    steps_.ShowBusy();
    filledFromVk_ = false;
    if (steps_.IsSignedIn() && vk.DefVkLoad)
        filledFromVk_ = steps_.FillFromVk();
    else
        steps_.FillFromCurrentList();
    steps_.CloseBusy();
}

bool StartupSequence::Run(const QStringList& arguments) {
    const EarlySettings early = steps_.LoadEarly();
    if (!steps_.LoadSkin(early.Skin))
        return FailForSkin();
    // Shown as soon as it can be drawn: the questions and boxes that follow appear over it.
    steps_.ShowMainWindow();
    if (!steps_.CompleteWindows()) {
        steps_.HideMainWindow();
        return FailForSkin();
    }
    if (const QStringList failures = steps_.LoadModules(); !failures.isEmpty()) {
        steps_.HideMainWindow();
        return Fail(failures);
    }
    CheckFileTypes(early.CheckExt);
    FillPlaylist();
    steps_.LoadWindows();
    const PlayerOptions options = steps_.LoadOptions();
    // Arguments that are about to start playback win over the last run's track.
    if (!filledFromVk_ && !(!arguments.isEmpty() && options.OpenFromParams))
        steps_.Resume();
    if (!arguments.isEmpty())
        steps_.OpenArguments(arguments);
    steps_.OpenPendingNames();
    return true;
}
