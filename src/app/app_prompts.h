#pragma once

#include <QString>

// The boxes the player's start-up and exit put to the user, titled "Vornel beta" unless a title is
// given. Handed to the start-up sequence and the exit saver so that tests answer them without a person.
class AppPrompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~AppPrompts() = default;
    virtual void Warning(const QString& text) = 0;
    // The critical error box (error icon); the program ends after it.
    virtual void Critical(const QString& text) = 0;
    // A message with the question icon and only "OK".
    virtual void Message(const QString& text) = 0;
    // A question with Yes, No and Cancel.
    virtual Answer Ask(const QString& title, const QString& text) = 0;
};

// The real message boxes.
class DialogAppPrompts : public AppPrompts {
public:
    void Warning(const QString& text) override;
    void Critical(const QString& text) override;
    void Message(const QString& text) override;
    Answer Ask(const QString& title, const QString& text) override;
};
