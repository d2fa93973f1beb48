#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The boxes, questions and file choices the player puts to the user. The windows and the start-up
// and exit steps take one object of this kind, so that a test answers for the user and an ending
// session answers every question with its safe default instead of waiting.
class UserPrompts {
public:
    enum class Icon { Information, Question, Warning, Critical };
    enum class Answer { Yes, No, Cancel };
    enum class Confirmation {
        OkCancel,     // the program's name as title, warning icon, "OK" and "Cancel"
        YesNoWarning, // "WARNING" as title, warning icon, "Yes" and "No" with "No" preset
    };
    enum class Overwrite { AskInDialog, LeaveToCaller };

    virtual ~UserPrompts() = default;

    // A box titled with the program's name, with only "OK".
    virtual void Tell(QWidget* parent, Icon icon, const QString& text) = 0;
    // True for "OK" or "Yes".
    virtual bool Confirm(QWidget* parent, Confirmation kind, const QString& text) = 0;
    // "Yes", "No" and "Cancel" under title, question icon.
    virtual Answer Ask(QWidget* parent, const QString& title, const QString& text) = 0;
    // The input box; false when cancelled, value is then left as it was.
    virtual bool InputText(QWidget* parent, const QString& title, const QString& prompt, QString& value) = 0;
    // The open dialog; an empty list when cancelled.
    virtual QStringList OpenFiles(QWidget* parent, const QString& filter, bool multiple) = 0;
    // The save dialog over filter ("A (*.a);;B (*.b)"); an empty name when cancelled. filterIndex:
    // the chosen filter, counted from 0.
    virtual QString SaveFile(QWidget* parent, const QString& presetName, const QString& filter,
                             int& filterIndex, Overwrite overwrite) = 0;
    // The folder browser ("Выберите папку"); an empty text when cancelled.
    virtual QString BrowseFolder(QWidget* parent) = 0;

    void Information(QWidget* parent, const QString& text) { Tell(parent, Icon::Information, text); }
    // The question icon with only "OK" (sign-in results, VK's answers).
    void Notice(QWidget* parent, const QString& text) { Tell(parent, Icon::Question, text); }
    void Warning(QWidget* parent, const QString& text) { Tell(parent, Icon::Warning, text); }
    // The critical error box; the program ends after it.
    void Critical(QWidget* parent, const QString& text) { Tell(parent, Icon::Critical, text); }
};

// The real boxes and dialogs, until the session ends.
class DialogUserPrompts : public UserPrompts {
public:
    using Report = std::function<void(Icon icon, const QString& text)>;

    // From now on nothing waits for the user: every box goes to report and every question gets its
    // safe default ("No", "Cancel", nothing chosen).
    void AnswerForUser(Report report);
    bool AnsweringForUser() const { return static_cast<bool>(report_); }

    void Tell(QWidget* parent, Icon icon, const QString& text) override;
    bool Confirm(QWidget* parent, Confirmation kind, const QString& text) override;
    Answer Ask(QWidget* parent, const QString& title, const QString& text) override;
    bool InputText(QWidget* parent, const QString& title, const QString& prompt, QString& value) override;
    QStringList OpenFiles(QWidget* parent, const QString& filter, bool multiple) override;
    QString SaveFile(QWidget* parent, const QString& presetName, const QString& filter, int& filterIndex,
                     Overwrite overwrite) override;
    QString BrowseFolder(QWidget* parent) override;

private:
    Report report_;
};

// Closes every modal dialog on the screen with its safe default: a message box with its escape button
// ("Cancel", "No", or its only "OK"), any other dialog rejected. The nested loops they ran return.
void AnswerOpenQuestions();
