#include "fuzz_entry.h"

#include "core/code_list.h"
#include VORNEL_FORWARDING_HEADER

// What a second start sends the running player: messages ended by a zero byte, each a command word
// or a name in code-list text. Read here as the first instance reads them.
VORNEL_FUZZ_ENTRY({
    qsizetype from = 0;
    qsizetype end;
    while ((end = bytes.indexOf('\0', from)) >= 0) {
        const QByteArray message = bytes.mid(from, end - from);
        from = end + 1;
        if (!ParseForwardCommand(message) && !message.isEmpty() && message.front() != '!')
            (void)DecodeCodeList(message);
    }
})
