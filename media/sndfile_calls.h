// SPDX-License-Identifier: GPL-3.0-or-later
// The table of libsndfile's calls that read sounds of the formats our own WAV
// reader leaves to it. Filled by media/sndfile_library.c, internal library
// "sndfile" of mimecraft-cli (gesture/library_table.h).
#pragma once

#include <sndfile.h>

#include "gesture/library_table.h"

// Raised whenever the calls below change.
#define MIMECRAFT_SNDFILE_TABLE_VERSION 1

#define MIMECRAFT_SNDFILE_CALLS(X)                                                                 \
    X(sf_close)                                                                                    \
    X(sf_command)                                                                                  \
    X(sf_open_fd)                                                                                  \
    X(sf_open_virtual)                                                                             \
    X(sf_readf_float)                                                                              \
    X(sf_seek)                                                                                     \
    X(sf_strerror)

struct MimecraftSndfileCalls {
    MIMECRAFT_TABLE_HEAD
    MIMECRAFT_SNDFILE_CALLS(MIMECRAFT_CALL_POINTER)
};

#ifdef __cplusplus
MIMECRAFT_TABLE_ACCESSOR(MimecraftSndfileCalls, mimecraft_sndfile_calls,
                         MIMECRAFT_SNDFILE_TABLE_VERSION, "sndfile", sndfileCalls)

// From here on each of these calls goes through the table.
#define sf_close (::mimecraft::sndfileCalls().sf_close)
#define sf_command (::mimecraft::sndfileCalls().sf_command)
#define sf_open_fd (::mimecraft::sndfileCalls().sf_open_fd)
#define sf_open_virtual (::mimecraft::sndfileCalls().sf_open_virtual)
#define sf_readf_float (::mimecraft::sndfileCalls().sf_readf_float)
#define sf_seek (::mimecraft::sndfileCalls().sf_seek)
#define sf_strerror (::mimecraft::sndfileCalls().sf_strerror)
#endif
