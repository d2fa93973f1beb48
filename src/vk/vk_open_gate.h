#pragma once

#include <QString>

// What opening the VK music window (tray "Музыка ВК", the playlist's "VK") does first.
enum class TVkOpenStep {
    Show,          // signed in: the window opens
    SignInSaved,   // signed in before: the saved sign-in is tried, then the window opens
    AskToSignIn,   // nobody ever signed in here: the options' VK page, saying so
    AskToSwitchOn, // VK interaction is off: the options' VK page, saying how to switch it on
};

TVkOpenStep VkOpenStep(bool interactionOn, bool signedIn, bool hasSavedLogin);

// The texts shown over the options' VK page for the two ask steps.
QString VkOpenStepText(TVkOpenStep step);
