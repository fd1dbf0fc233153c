// SPDX-License-Identifier: GPL-3.0-or-later
// Internal library "sndfile": the table of libsndfile's calls that read sounds.
#include "media/sndfile_calls.h"

const struct MimecraftSndfileCalls *mimecraft_sndfile_calls(void);

MIMECRAFT_TABLE_ENTRY(MimecraftSndfileCalls, mimecraft_sndfile_calls,
                      MIMECRAFT_SNDFILE_TABLE_VERSION, MIMECRAFT_SNDFILE_CALLS)
