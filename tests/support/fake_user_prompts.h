#pragma once

#include "core/widgets/user_prompts.h"

#include <QStringList>

// Answers every question from a field and records what was shown, each kind in its own list and
// all of it in order in `shown` ("warning: ...", "critical: ...", "information: ...", "notice: ...",
// "confirm: ...", "ask: ...").
struct FakeUserPrompts : UserPrompts {
    // The user's answers.
    Answer answer = Answer::Cancel;
    // Returned by every Confirm; true by default, so code that asks before acting goes ahead
    // unless a test says no.
    bool confirmAnswer = true;
    QString inputValue;
    // When false, InputText leaves the caller's value untouched and reports a cancel.
    bool inputAccepted = true;
    QStringList filesToOpen;
    QString fileToSave;
    // Written into SaveFile's filterIndex out-parameter, as if the user picked that file type.
    int saveFilterIndex = 0;
    QString folderToBrowse;

    // What was put to the user.
    QStringList shown;
    QStringList informations, notices, warnings, criticals, confirmations;
    // The preset name given to the latest SaveFile; each call overwrites it.
    QString savePreset;

    void Tell(QWidget*, Icon icon, const QString& text) override {
        switch (icon) {
        case Icon::Information:
            informations << text;
            shown << QStringLiteral("information: ") + text;
            break;
        // Question icons are recorded as notices; confirmations hold only the texts passed to
        // Confirm.
        case Icon::Question:
            notices << text;
            shown << QStringLiteral("notice: ") + text;
            break;
        case Icon::Warning:
            warnings << text;
            shown << QStringLiteral("warning: ") + text;
            break;
        case Icon::Critical:
            criticals << text;
            shown << QStringLiteral("critical: ") + text;
            break;
        }
    }
    bool Confirm(QWidget*, Confirmation, const QString& text) override {
        confirmations << text;
        shown << QStringLiteral("confirm: ") + text;
        return confirmAnswer;
    }
    // The title is ignored, and Ask texts are kept only in shown, with no list of their own.
    Answer Ask(QWidget*, const QString&, const QString& text) override {
        shown << QStringLiteral("ask: ") + text;
        return answer;
    }
    bool InputText(QWidget*, const QString&, const QString&, QString& value) override {
        if (inputAccepted)
            value = inputValue;
        return inputAccepted;
    }
    QStringList OpenFiles(QWidget*, const QString&, bool) override { return filesToOpen; }
    QString SaveFile(QWidget*, const QString& presetName, const QString&, int& filterIndex,
                     Overwrite) override {
        savePreset = presetName;
        filterIndex = saveFilterIndex;
        return fileToSave;
    }
    QString BrowseFolder(QWidget*) override { return folderToBrowse; }
};
