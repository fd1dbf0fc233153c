// SPDX-License-Identifier: GPL-3.0-or-later
// Internal library "png": the table of libpng's calls that read PNG pictures (a button's source)
// and write them (thumbnails).
#include "media/png_calls.h"

const struct MimecraftPngCalls *mimecraft_png_calls(void);

MIMECRAFT_TABLE_ENTRY(MimecraftPngCalls, mimecraft_png_calls, MIMECRAFT_PNG_TABLE_VERSION,
                      MIMECRAFT_PNG_CALLS)
