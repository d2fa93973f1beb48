#include "fuzz_entry.h"
#include "vk/download_head.h"

#include <QList>

#include <cstdlib>

// The download worker's reading of response heads: each line goes to the header callback as curl
// hands it over, then the Content-Range is read as the transfer reads it.
VORNEL_FUZZ_ENTRY({
    ResponseHead head;
    for (QByteArray line : bytes.split('\n')) {
        line.append('\n');
        if (CollectHeader(line.data(), 1, static_cast<size_t>(line.size()), &head) !=
            static_cast<size_t>(line.size()))
            std::abort(); // curl ends the transfer when the callback takes less than it got
    }
    qint64 total = 0;
    (void)RangeStart(head.contentRange, &total);
    (void)RangeStart(head.contentRange);
})
