#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The questions and file choices the playlist window puts to the user. Handed to the window so a
// test can answer them without a person.
class TUserPrompts {
public:
    virtual ~TUserPrompts() = default;

    // The open dialog; an empty list when cancelled.
    virtual QStringList OpenFiles(QWidget* parent, const QString& filter, bool multiple) = 0;
    // The save dialog; an empty name when cancelled. filterIndex: 0 own format, 1 M3U.
    virtual QString SaveFile(QWidget* parent, const QString& presetName, int& filterIndex) = 0;
    // The folder browser ("Выберите папку"); an empty text when cancelled.
    virtual QString BrowseFolder(QWidget* parent) = 0;
    // Boxes titled "Vornel beta".
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    virtual bool ConfirmWarning(QWidget* parent, const QString& text) = 0;
    virtual void Information(QWidget* parent, const QString& text) = 0;
};

// The real dialogs and message boxes.
class TDialogPrompts : public TUserPrompts {
public:
    QStringList OpenFiles(QWidget* parent, const QString& filter, bool multiple) override;
    QString SaveFile(QWidget* parent, const QString& presetName, int& filterIndex) override;
    QString BrowseFolder(QWidget* parent) override;
    void Warning(QWidget* parent, const QString& text) override;
    bool ConfirmWarning(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text) override;
};

// The save dialog's filter, own format first.
QString SaveListFilter();
