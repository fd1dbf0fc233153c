// SPDX-License-Identifier: GPL-3.0-or-later
// The table of libsndfile's calls that read sounds and libsoxr's that resample them. Filled by
// media/sound_library.c, internal library "sound" of mimecraft-cli (gesture/library_table.h).
#pragma once

#ifdef MIMECRAFT_LIBRARIES_LINKED
// The browser page links the C libraries it uses and calls them directly; it
// reads no sound files, so it has libsoxr alone.
#include <soxr.h>
#else
#include <sndfile.h>
#include <soxr.h>

#include "gesture/library_table.h"

// Raised whenever the calls below change.
#define MIMECRAFT_SOUND_TABLE_VERSION 1

#define MIMECRAFT_SOUND_CALLS(X)                                                                   \
    X(sf_close)                                                                                    \
    X(sf_command)                                                                                  \
    X(sf_open_fd)                                                                                  \
    X(sf_open_virtual)                                                                             \
    X(sf_readf_float)                                                                              \
    X(sf_seek)                                                                                     \
    X(sf_strerror)                                                                                 \
    X(soxr_create)                                                                                 \
    X(soxr_delete)                                                                                 \
    X(soxr_io_spec)                                                                                \
    X(soxr_process)                                                                                \
    X(soxr_quality_spec)

struct MimecraftSoundCalls {
    MIMECRAFT_TABLE_HEAD
    MIMECRAFT_SOUND_CALLS(MIMECRAFT_CALL_POINTER)
};

#ifdef __cplusplus
MIMECRAFT_TABLE_ACCESSOR(MimecraftSoundCalls, mimecraft_sound_calls, MIMECRAFT_SOUND_TABLE_VERSION,
                         "sound", soundCalls)

// From here on each of these calls goes through the table.
#define sf_close (::mimecraft::soundCalls().sf_close)
#define sf_command (::mimecraft::soundCalls().sf_command)
#define sf_open_fd (::mimecraft::soundCalls().sf_open_fd)
#define sf_open_virtual (::mimecraft::soundCalls().sf_open_virtual)
#define sf_readf_float (::mimecraft::soundCalls().sf_readf_float)
#define sf_seek (::mimecraft::soundCalls().sf_seek)
#define sf_strerror (::mimecraft::soundCalls().sf_strerror)
#define soxr_create (::mimecraft::soundCalls().soxr_create)
#define soxr_delete (::mimecraft::soundCalls().soxr_delete)
#define soxr_io_spec (::mimecraft::soundCalls().soxr_io_spec)
#define soxr_process (::mimecraft::soundCalls().soxr_process)
#define soxr_quality_spec (::mimecraft::soundCalls().soxr_quality_spec)
#endif
#endif
