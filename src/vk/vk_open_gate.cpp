/*
 * Picks what opening the VK music window does from three flags, and gives the prompt text for the
 * steps that need one.
 */
#include "vk/vk_open_gate.h"

TVkOpenStep VkOpenStep(bool interactionOn, bool signedIn, bool hasSavedLogin) {
    // The checks run in order, so interaction being off wins even when signed in. For example,
    // (true, false, true) gives SignInSaved.
    if (!interactionOn)
        return TVkOpenStep::AskToSwitchOn;
    if (signedIn)
        return TVkOpenStep::Show;
    return hasSavedLogin ? TVkOpenStep::SignInSaved : TVkOpenStep::AskToSignIn;
}

QString VkOpenStepText(TVkOpenStep step) {
    switch (step) {
    case TVkOpenStep::AskToSignIn:
        return QStringLiteral("Для музыки ВК нужно войти в VK.\n"
                              "Введите логин и пароль и нажмите \"Вход\".");
    case TVkOpenStep::AskToSwitchOn:
        return QStringLiteral("Музыка ВК выключена.\n"
                              "Отметьте \"Взаимодействовать с VK\", затем войдите в VK кнопкой \"Вход\".");
    // Show and SignInSaved have no prompt and give empty text.
    default:
        return QString();
    }
}
