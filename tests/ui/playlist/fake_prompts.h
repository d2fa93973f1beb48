/*
 * Stands in for the playlist window's user dialogs in tests: each question is answered from a
 * public field that the test sets beforehand, and each message text is appended to a list for
 * later checks.
 */
#pragma once

#include "ui/playlist/user_prompts.h"

#include <QStringList>

// Answers the playlist window's questions from fields and records what was shown.
class TFakePrompts : public TUserPrompts {
public:
    QStringList FilesToOpen;
    QString FileToSave;
    int SaveFilterIndex = 0;
    QString FolderToBrowse;
    bool ConfirmAnswer = true;
    QStringList Warnings;
    QStringList Confirmations;
    QStringList Informations;
    QString LastSavePreset;

    // The window title and the third flag are ignored; the preset file list is returned as it is.
    QStringList OpenFiles(QWidget*, const QString&, bool) override { return FilesToOpen; }
    QString SaveFile(QWidget*, const QString& presetName, int& filterIndex) override {
        // Records the name the window offered, and sets the caller's filter index through the
        // reference to the preset one.
        LastSavePreset = presetName;
        filterIndex = SaveFilterIndex;
        return FileToSave;
    }
    QString BrowseFolder(QWidget*) override { return FolderToBrowse; }
    void Warning(QWidget*, const QString& text) override { Warnings << text; }
    bool ConfirmWarning(QWidget*, const QString& text) override {
        // Records the warning and answers with ConfirmAnswer, which is yes unless the test changes
        // it.
        Confirmations << text;
        return ConfirmAnswer;
    }
    void Information(QWidget*, const QString& text) override { Informations << text; }
};
