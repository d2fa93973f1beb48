#pragma once

#include <QString>

class QWidget;

// The questions and boxes of the VK windows, handed in so a test can answer them.
class TVkPrompts {
public:
    virtual ~TVkPrompts() = default;
    // A plain message box.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // "WARNING", warning icon, Yes/No; true for Yes.
    virtual bool ConfirmWarning(QWidget* parent, const QString& text) = 0;
    // A question box titled "Vornel beta" (the sign-in results).
    virtual void Question(QWidget* parent, const QString& text) = 0;
    // The input box; false when cancelled.
    virtual bool InputQuery(QWidget* parent, const QString& title, const QString& prompt, QString& value) = 0;
    // The save dialog; an empty name when cancelled. filterIndex: 0 .vnpl, 1 M3U.
    virtual QString SaveFile(QWidget* parent, const QString& presetName, int& filterIndex) = 0;
};

// The real boxes and dialogs.
class TVkDialogPrompts : public TVkPrompts {
public:
    void Message(QWidget* parent, const QString& text) override;
    bool ConfirmWarning(QWidget* parent, const QString& text) override;
    void Question(QWidget* parent, const QString& text) override;
    bool InputQuery(QWidget* parent, const QString& title, const QString& prompt, QString& value) override;
    QString SaveFile(QWidget* parent, const QString& presetName, int& filterIndex) override;
};
