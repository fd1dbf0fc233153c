// SPDX-License-Identifier: GPL-3.0-or-later
// Internal library "quantise": the table of libimagequant's calls that choose a strip's colours.
#include "media/quantise_calls.h"

const struct MimecraftQuantiseCalls *mimecraft_quantise_calls(void);

MIMECRAFT_TABLE_ENTRY(MimecraftQuantiseCalls, mimecraft_quantise_calls,
                      MIMECRAFT_QUANTISE_TABLE_VERSION, MIMECRAFT_QUANTISE_CALLS)
