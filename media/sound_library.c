// SPDX-License-Identifier: GPL-3.0-or-later
// Internal library "sound": the table of libsndfile's calls that read sounds and libsoxr's that
// resample them.
#include "media/sound_calls.h"

const struct MimecraftSoundCalls *mimecraft_sound_calls(void);

MIMECRAFT_TABLE_ENTRY(MimecraftSoundCalls, mimecraft_sound_calls, MIMECRAFT_SOUND_TABLE_VERSION,
                      MIMECRAFT_SOUND_CALLS)
