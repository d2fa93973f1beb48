#include "code_list.h"

#include <algorithm>
#include <limits>

QByteArray EncodeCodeList(const QString& text) {
    QByteArray out = QByteArray::number(text.size());
    out.append('%');
    for (QChar unit : text) {
        out.append(QByteArray::number(unit.unicode()));
        out.append('%');
    }
    return out;
}

namespace {

// Reads the decimal number at pos that ends with "%", moving pos past the "%". False when the
// digits are missing, do not end with "%" or exceed limit.
bool ReadNumber(const QByteArray& bytes, qsizetype& pos, qint64 limit, qint64& value) {
    value = 0;
    qsizetype digits = 0;
    while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') {
        value = value * 10 + (bytes[pos] - '0');
        if (value > limit)
            return false;
        ++pos;
        ++digits;
    }
    if (digits == 0 || pos >= bytes.size() || bytes[pos] != '%')
        return false;
    ++pos;
    return true;
}

} // namespace

QString DecodeCodeList(const QByteArray& bytes) {
    qsizetype pos = 0;
    qint64 count = 0;
    if (!ReadNumber(bytes, pos, std::numeric_limits<qint32>::max(), count))
        return {};
    QString text;
    // Each unit takes at least two bytes, so the input bounds what is worth reserving.
    text.reserve(std::min<qint64>(count, (bytes.size() - pos) / 2));
    for (qint64 i = 0; i < count; ++i) {
        qint64 unit = 0;
        if (!ReadNumber(bytes, pos, 0xFFFF, unit))
            break;
        text.append(QChar(static_cast<char16_t>(unit)));
    }
    return text;
}
