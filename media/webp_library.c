// SPDX-License-Identifier: GPL-3.0-or-later
// Internal library "webp": the table of libwebp's demuxer calls that read animated WebPs.
#include "media/webp_calls.h"

const struct MimecraftWebpCalls *mimecraft_webp_calls(void);

MIMECRAFT_TABLE_ENTRY(MimecraftWebpCalls, mimecraft_webp_calls, MIMECRAFT_WEBP_TABLE_VERSION,
                      MIMECRAFT_WEBP_CALLS)
