// SPDX-License-Identifier: GPL-3.0-or-later
// Internal library "gif": the table of giflib's calls that write GIF pictures.
#include "gesture/gif_calls.h"

const struct MimecraftGifCalls *mimecraft_gif_calls(void);

MIMECRAFT_TABLE_ENTRY(MimecraftGifCalls, mimecraft_gif_calls, MIMECRAFT_GIF_TABLE_VERSION,
                      MIMECRAFT_GIF_CALLS)
