// SPDX-License-Identifier: GPL-3.0-or-later
// The table of libwebp's demuxer calls that read animated WebPs. Filled by media/webp_library.c,
// internal library "webp" of mimecraft-cli (gesture/library_table.h).
#pragma once

#include <webp/demux.h>

#include "gesture/library_table.h"

// Raised whenever the calls below change.
#define MIMECRAFT_WEBP_TABLE_VERSION 1

// Each name is one libwebp demuxer call. The list is expanded once here, for the table's fields,
// and once in webp_library.c, to fill them, so a name added here reaches both. Each name also has
// its own redirecting define at the end of this header.
#define MIMECRAFT_WEBP_CALLS(X)                                                                    \
    X(WebPAnimDecoderDelete)                                                                       \
    X(WebPAnimDecoderGetNext)                                                                      \
    X(WebPAnimDecoderHasMoreFrames)                                                                \
    X(WebPAnimDecoderNew)                                                                          \
    X(WebPAnimDecoderOptionsInit)                                                                  \
    X(WebPDemux)                                                                                   \
    X(WebPDemuxDelete)                                                                             \
    X(WebPDemuxGetFrame)                                                                           \
    X(WebPDemuxGetI)                                                                               \
    X(WebPDemuxNextFrame)                                                                          \
    X(WebPDemuxReleaseIterator)

// One field for each listed call, reached under the call's own name, as the redirecting defines
// below show; MIMECRAFT_TABLE_HEAD comes first.
struct MimecraftWebpCalls {
    MIMECRAFT_TABLE_HEAD
    MIMECRAFT_WEBP_CALLS(MIMECRAFT_CALL_POINTER)
};

#ifdef __cplusplus
// C++ code reaches the table only through webpCalls(), which is named here together with the
// version above. C code, as in webp_library.c, skips this block and keeps libwebp's own names. The
// defines come after the struct and the accessor, so the field names, which match the calls, are
// not themselves rewritten.
MIMECRAFT_TABLE_ACCESSOR(MimecraftWebpCalls, mimecraft_webp_calls, MIMECRAFT_WEBP_TABLE_VERSION,
                         "webp", webpCalls)

// From here on each of these calls goes through the table.
#define WebPAnimDecoderDelete (::mimecraft::webpCalls().WebPAnimDecoderDelete)
#define WebPAnimDecoderGetNext (::mimecraft::webpCalls().WebPAnimDecoderGetNext)
#define WebPAnimDecoderHasMoreFrames (::mimecraft::webpCalls().WebPAnimDecoderHasMoreFrames)
#define WebPAnimDecoderNew (::mimecraft::webpCalls().WebPAnimDecoderNew)
#define WebPAnimDecoderOptionsInit (::mimecraft::webpCalls().WebPAnimDecoderOptionsInit)
#define WebPDemux (::mimecraft::webpCalls().WebPDemux)
#define WebPDemuxDelete (::mimecraft::webpCalls().WebPDemuxDelete)
#define WebPDemuxGetFrame (::mimecraft::webpCalls().WebPDemuxGetFrame)
#define WebPDemuxGetI (::mimecraft::webpCalls().WebPDemuxGetI)
#define WebPDemuxNextFrame (::mimecraft::webpCalls().WebPDemuxNextFrame)
#define WebPDemuxReleaseIterator (::mimecraft::webpCalls().WebPDemuxReleaseIterator)
#endif
