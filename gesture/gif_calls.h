// SPDX-License-Identifier: GPL-3.0-or-later
// The table of giflib's calls that write GIF pictures. Filled by gesture/gif_library.c, internal
// library "gif" of mimecraft-cli (gesture/library_table.h).
#pragma once

#include <gif_lib.h>

// The browser page links the C libraries it uses and calls them directly.
#ifndef MIMECRAFT_LIBRARIES_LINKED

#include "gesture/library_table.h"

// Raised whenever the calls below change.
#define MIMECRAFT_GIF_TABLE_VERSION 1

// Each name here is a giflib call the writer uses. The list is expanded once into the members of
// the table below and once by MIMECRAFT_TABLE_ENTRY in gif_library.c. That file is compiled as C,
// where the redirecting defines further down don't apply, so there the names still reach giflib's
// own functions.
#define MIMECRAFT_GIF_CALLS(X)                                                                     \
    X(EGifCloseFile)                                                                               \
    X(EGifGCBToExtension)                                                                          \
    X(EGifOpen)                                                                                    \
    X(EGifPutExtension)                                                                            \
    X(EGifPutExtensionBlock)                                                                       \
    X(EGifPutExtensionLeader)                                                                      \
    X(EGifPutExtensionTrailer)                                                                     \
    X(EGifPutImageDesc)                                                                            \
    X(EGifPutLine)                                                                                 \
    X(EGifPutScreenDesc)                                                                           \
    X(EGifSetGifVersion)                                                                           \
    X(GifFreeMapObject)                                                                            \
    X(GifMakeMapObject)

// Holds one member per name in the list, in the list's order, after the head the table macros
// share.
struct MimecraftGifCalls {
    MIMECRAFT_TABLE_HEAD
    MIMECRAFT_GIF_CALLS(MIMECRAFT_CALL_POINTER)
};

#ifdef __cplusplus
// Gives the C++ code ::mimecraft::gifCalls(), the table named "gif" at this version. The
// redirecting defines have to follow this accessor and the struct above. A macro argument is
// expanded before it is substituted, so if they came first, the member names in
// MIMECRAFT_CALL_POINTER's expansion would be rewritten too.
MIMECRAFT_TABLE_ACCESSOR(MimecraftGifCalls, mimecraft_gif_calls, MIMECRAFT_GIF_TABLE_VERSION, "gif",
                         gifCalls)

// From here on each of these calls goes through the table.
#define EGifCloseFile (::mimecraft::gifCalls().EGifCloseFile)
#define EGifGCBToExtension (::mimecraft::gifCalls().EGifGCBToExtension)
#define EGifOpen (::mimecraft::gifCalls().EGifOpen)
#define EGifPutExtension (::mimecraft::gifCalls().EGifPutExtension)
#define EGifPutExtensionBlock (::mimecraft::gifCalls().EGifPutExtensionBlock)
#define EGifPutExtensionLeader (::mimecraft::gifCalls().EGifPutExtensionLeader)
#define EGifPutExtensionTrailer (::mimecraft::gifCalls().EGifPutExtensionTrailer)
#define EGifPutImageDesc (::mimecraft::gifCalls().EGifPutImageDesc)
#define EGifPutLine (::mimecraft::gifCalls().EGifPutLine)
#define EGifPutScreenDesc (::mimecraft::gifCalls().EGifPutScreenDesc)
#define EGifSetGifVersion (::mimecraft::gifCalls().EGifSetGifVersion)
#define GifFreeMapObject (::mimecraft::gifCalls().GifFreeMapObject)
#define GifMakeMapObject (::mimecraft::gifCalls().GifMakeMapObject)
#endif
#endif
