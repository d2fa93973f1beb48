#pragma once

#include <QStringView>

// Orders names as a file manager shows them: runs of digits by their value ("2" before "10",
// "01" beside "1"), everything else without regard to case. Names that differ only in case or in
// leading zeros still get a fixed order, so a sort never depends on what order it started from.
int NaturalCompare(QStringView a, QStringView b);

inline bool NaturalLess(QStringView a, QStringView b) {
    return NaturalCompare(a, b) < 0;
}
