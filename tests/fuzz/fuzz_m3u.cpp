/*
 * Feeds each input to M3uDecode with base path /lists/; only crashes and hangs count.
 */
#include "fuzz_entry.h"
#include "playlist/m3u_format.h"

VORNEL_FUZZ_ENTRY({ (void)M3uDecode(bytes, QStringLiteral("/lists/")); })
