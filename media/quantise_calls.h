// SPDX-License-Identifier: GPL-3.0-or-later
// The table of libimagequant's calls that choose a strip's colours. Filled by
// media/quantise_library.c, internal library "quantise" of mimecraft-cli (gesture/library_table.h).
#pragma once

#include <libimagequant.h>

// The browser page links the C libraries it uses and calls them directly.
#ifndef MIMECRAFT_LIBRARIES_LINKED

#include "gesture/library_table.h"

// Raised whenever the calls below change.
#define MIMECRAFT_QUANTISE_TABLE_VERSION 1

#define MIMECRAFT_QUANTISE_CALLS(X)                                                                \
    X(liq_attr_create)                                                                             \
    X(liq_attr_destroy)                                                                            \
    X(liq_get_palette)                                                                             \
    X(liq_image_create_rgba)                                                                       \
    X(liq_image_destroy)                                                                           \
    X(liq_image_quantize)                                                                          \
    X(liq_result_destroy)                                                                          \
    X(liq_set_dithering_level)                                                                     \
    X(liq_set_max_colors)                                                                          \
    X(liq_set_speed)                                                                               \
    X(liq_write_remapped_image)

struct MimecraftQuantiseCalls {
    MIMECRAFT_TABLE_HEAD
    MIMECRAFT_QUANTISE_CALLS(MIMECRAFT_CALL_POINTER)
};

#ifdef __cplusplus
MIMECRAFT_TABLE_ACCESSOR(MimecraftQuantiseCalls, mimecraft_quantise_calls,
                         MIMECRAFT_QUANTISE_TABLE_VERSION, "quantise", quantiseCalls)

// From here on each of these calls goes through the table.
#define liq_attr_create (::mimecraft::quantiseCalls().liq_attr_create)
#define liq_attr_destroy (::mimecraft::quantiseCalls().liq_attr_destroy)
#define liq_get_palette (::mimecraft::quantiseCalls().liq_get_palette)
#define liq_image_create_rgba (::mimecraft::quantiseCalls().liq_image_create_rgba)
#define liq_image_destroy (::mimecraft::quantiseCalls().liq_image_destroy)
#define liq_image_quantize (::mimecraft::quantiseCalls().liq_image_quantize)
#define liq_result_destroy (::mimecraft::quantiseCalls().liq_result_destroy)
#define liq_set_dithering_level (::mimecraft::quantiseCalls().liq_set_dithering_level)
#define liq_set_max_colors (::mimecraft::quantiseCalls().liq_set_max_colors)
#define liq_set_speed (::mimecraft::quantiseCalls().liq_set_speed)
#define liq_write_remapped_image (::mimecraft::quantiseCalls().liq_write_remapped_image)
#endif
#endif
