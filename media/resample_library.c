// SPDX-License-Identifier: GPL-3.0-or-later
// Internal library "resample": the table of libsoxr's calls that resample sounds.
#include "media/resample_calls.h"

const struct MimecraftResampleCalls *mimecraft_resample_calls(void);

MIMECRAFT_TABLE_ENTRY(MimecraftResampleCalls, mimecraft_resample_calls,
                      MIMECRAFT_RESAMPLE_TABLE_VERSION, MIMECRAFT_RESAMPLE_CALLS)
