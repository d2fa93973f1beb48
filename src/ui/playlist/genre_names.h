#pragma once

#include <QStringList>

// The 148 ID3v1 genre names in genre-number order, with the spellings the tag dialogs show.
const QStringList& GenreNames();
