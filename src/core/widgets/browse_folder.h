#pragma once

#include <QString>

class QWidget;

// The folder-picking dialog with the caption "Выберите папку": the chosen folder with a trailing "/",
// or an empty text when the user cancels.
QString BrowseForFolder(QWidget* parent = nullptr, const QString& startFolder = {});
