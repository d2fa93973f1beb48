#pragma once

#include <QString>

// The skin readers' way to refuse: says why, when the caller asked, and fails.
inline bool FailWith(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}
