/*
 * Compares names with separate indices for each, because equal numbers may be spelled with
 * different digit counts. Digit runs compare by value, and other characters compare one at a time
 * without regard to case.
 */
#include "natural_order.h"

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The end of the digit run starting at from.
qsizetype DigitRunEnd(QStringView s, qsizetype from) {
    while (from < s.size() && IsDigit(s[from]))
        ++from;
    return from;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

int NaturalCompare(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            qsizetype si = i, sj = j;
            while (si < a.size() && a[si] == u'0')
                ++si;
            while (sj < b.size() && b[sj] == u'0')
                ++sj;
            const qsizetype ei = DigitRunEnd(a, si), ej = DigitRunEnd(b, sj);
            // Without leading zeros the longer run is the larger number, however long it is.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = a.sliced(si, ei - si).compare(b.sliced(sj, ej - sj)))
                return Sign(c);
            i = ei;
            j = ej;
            continue;
        }
        if (const int c = a.sliced(i, 1).compare(b.sliced(j, 1), Qt::CaseInsensitive))
            return Sign(c);
        ++i;
        ++j;
    }
    // Past the shared part, the name with less left comes first: "a1" before "a1b".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j ? -1 : 1;
    // Ties such as "a01" and "a1" fall back to whole-string order, here '0' before '1', and then
    // to case alone.
    if (const int c = a.compare(b, Qt::CaseInsensitive))
        return Sign(c);
    return Sign(a.compare(b));
}
