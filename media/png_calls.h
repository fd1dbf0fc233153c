// SPDX-License-Identifier: GPL-3.0-or-later
// The table of libpng's calls that read PNG pictures (a button's source) and write them
// (thumbnails). Filled by media/png_library.c, internal library "png" of mimecraft-cli
// (gesture/library_table.h).
#pragma once

#include <png.h>

// The browser page links the C libraries it uses and calls them directly.
#ifndef MIMECRAFT_LIBRARIES_LINKED

#include "gesture/library_table.h"

// Raised whenever the calls below change.
#define MIMECRAFT_PNG_TABLE_VERSION 1

// The one list of libpng calls the program uses: expanded once here into the pointer fields and
// again by MIMECRAFT_TABLE_ENTRY in png_library.c to fill the table. A call added here also needs
// its own #define below, since that second list is kept by hand and must stay in step with this
// one. Reading goes through the simplified png_image calls, writing through the png_struct calls.
#define MIMECRAFT_PNG_CALLS(X)                                                                     \
    X(png_create_info_struct)                                                                      \
    X(png_create_write_struct)                                                                     \
    X(png_destroy_write_struct)                                                                    \
    X(png_error)                                                                                   \
    X(png_get_io_ptr)                                                                              \
    X(png_image_begin_read_from_memory)                                                            \
    X(png_image_finish_read)                                                                       \
    X(png_image_free)                                                                              \
    X(png_set_IHDR)                                                                                \
    X(png_set_compression_level)                                                                   \
    X(png_set_filter)                                                                              \
    X(png_set_longjmp_fn)                                                                          \
    X(png_set_write_fn)                                                                            \
    X(png_write_end)                                                                               \
    X(png_write_info)                                                                              \
    X(png_write_row)

// The table holds one pointer field per listed call, named exactly as the libpng call it stands
// for. The defines below reach each field by that name, so a field and its call cannot be named
// apart.
struct MimecraftPngCalls {
    // The head from gesture/library_table.h comes before the pointers. The table entry and the
    // accessor are both given MIMECRAFT_PNG_TABLE_VERSION with it.
    MIMECRAFT_TABLE_HEAD
    MIMECRAFT_PNG_CALLS(MIMECRAFT_CALL_POINTER)
};

#ifdef __cplusplus
// The accessor gives ::mimecraft::pngCalls() for the entry mimecraft_png_calls under the name
// "png", and the defines below call it for each call. This and the defines are C++ only, so
// png_library.c, built as C, still sees libpng's own functions when it fills the table.
MIMECRAFT_TABLE_ACCESSOR(MimecraftPngCalls, mimecraft_png_calls, MIMECRAFT_PNG_TABLE_VERSION, "png",
                         pngCalls)

// From here on each of these calls goes through the table.
#define png_create_info_struct (::mimecraft::pngCalls().png_create_info_struct)
#define png_create_write_struct (::mimecraft::pngCalls().png_create_write_struct)
#define png_destroy_write_struct (::mimecraft::pngCalls().png_destroy_write_struct)
#define png_error (::mimecraft::pngCalls().png_error)
#define png_get_io_ptr (::mimecraft::pngCalls().png_get_io_ptr)
#define png_image_begin_read_from_memory (::mimecraft::pngCalls().png_image_begin_read_from_memory)
#define png_image_finish_read (::mimecraft::pngCalls().png_image_finish_read)
#define png_image_free (::mimecraft::pngCalls().png_image_free)
#define png_set_IHDR (::mimecraft::pngCalls().png_set_IHDR)
#define png_set_compression_level (::mimecraft::pngCalls().png_set_compression_level)
#define png_set_filter (::mimecraft::pngCalls().png_set_filter)
#define png_set_longjmp_fn (::mimecraft::pngCalls().png_set_longjmp_fn)
#define png_set_write_fn (::mimecraft::pngCalls().png_set_write_fn)
#define png_write_end (::mimecraft::pngCalls().png_write_end)
#define png_write_info (::mimecraft::pngCalls().png_write_info)
#define png_write_row (::mimecraft::pngCalls().png_write_row)
#endif
#endif
