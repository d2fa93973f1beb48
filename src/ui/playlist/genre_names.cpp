#include "ui/playlist/genre_names.h"

#include "lorvane/id3/genres.h"

// One table for the tag library and the header editor, so both always spell a genre the same way.
const QStringList& GenreNames() {
    static const QStringList names = [] {
        QStringList list;
        list.reserve(int(lorvane::kGenreCount));
        for (unsigned i = 0; i < lorvane::kGenreCount; ++i)
            list.append(QString::fromStdString(lorvane::GenreName(i)));
        return list;
    }();
    return names;
}
