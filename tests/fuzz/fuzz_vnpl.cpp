/*
 * Feeds each input to VnplDecode; the result is dropped, so only crashes and hangs count.
 */
#include "fuzz_entry.h"
#include "playlist/vnpl_format.h"

VORNEL_FUZZ_ENTRY({ (void)VnplDecode(bytes); })
