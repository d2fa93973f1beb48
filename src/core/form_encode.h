#pragma once

#include <QString>

// Form encoding of the UTF-8 bytes of text: ASCII letters, digits and "_" stay, a blank becomes "+",
// every other byte "%" and two upper-case hexadecimal digits.
QString FormEncode(const QString& text);
