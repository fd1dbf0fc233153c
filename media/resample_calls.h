// SPDX-License-Identifier: GPL-3.0-or-later
// The table of libsoxr's calls that resample sounds. Filled by
// media/resample_library.c, internal library "resample" of mimecraft-cli
// (gesture/library_table.h).
#pragma once

#include <soxr.h>

// The browser page links the C libraries it uses and calls them directly.
#ifndef MIMECRAFT_LIBRARIES_LINKED

#include "gesture/library_table.h"

// Raised whenever the calls below change.
#define MIMECRAFT_RESAMPLE_TABLE_VERSION 1

#define MIMECRAFT_RESAMPLE_CALLS(X)                                                                \
    X(soxr_create)                                                                                 \
    X(soxr_delete)                                                                                 \
    X(soxr_io_spec)                                                                                \
    X(soxr_process)                                                                                \
    X(soxr_quality_spec)

struct MimecraftResampleCalls {
    MIMECRAFT_TABLE_HEAD
    MIMECRAFT_RESAMPLE_CALLS(MIMECRAFT_CALL_POINTER)
};

#ifdef __cplusplus
MIMECRAFT_TABLE_ACCESSOR(MimecraftResampleCalls, mimecraft_resample_calls,
                         MIMECRAFT_RESAMPLE_TABLE_VERSION, "resample", resampleCalls)

// From here on each of these calls goes through the table.
#define soxr_create (::mimecraft::resampleCalls().soxr_create)
#define soxr_delete (::mimecraft::resampleCalls().soxr_delete)
#define soxr_io_spec (::mimecraft::resampleCalls().soxr_io_spec)
#define soxr_process (::mimecraft::resampleCalls().soxr_process)
#define soxr_quality_spec (::mimecraft::resampleCalls().soxr_quality_spec)
#endif
#endif
