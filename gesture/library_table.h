// SPDX-License-Identifier: GPL-3.0-or-later
// A C library's calls as one table, so that only the commands that use the
// library load it. Each table's header (gesture/gif_calls.h,
// media/png_calls.h, media/sndfile_calls.h, media/resample_calls.h,
// media/quantise_calls.h, media/webp_calls.h) lists the calls made; its
// *_library.c file fills the table with the library's own functions. That
// file is built twice: into a small internal library of mimecraft-cli (loaded
// with dlopen the first time a command makes one of its calls,
// gesture/library_loader.h), and into the window program, the tests, the
// fuzzers and the benchmarks, which link it and so never load anything. Read from C (the
// *_library.c files) and C++.
#pragma once

// The table's first two fields: its version (raised whenever its calls
// change) and its size, checked before an internal library's table is used.
#define MIMECRAFT_TABLE_HEAD                                                                       \
    unsigned version;                                                                              \
    unsigned size;

// One field of the table: a pointer to the call, of the call's own type.
#ifdef __cplusplus
#define MIMECRAFT_CALL_POINTER(name) decltype(&::name) name;
#else
#define MIMECRAFT_CALL_POINTER(name) __typeof__(&name) name;
#endif
// One field filled: the library's function itself.
#define MIMECRAFT_CALL_ADDRESS(name) name,

// The entry of a *_library.c file: returns its table, made once.
#define MIMECRAFT_TABLE_ENTRY(Table, entry, tableVersion, calls)                                   \
    const struct Table *entry(void)                                                                \
    {                                                                                              \
        static const struct Table table = {tableVersion, sizeof(struct Table),                     \
                                           calls(MIMECRAFT_CALL_ADDRESS)};                         \
        return &table;                                                                             \
    }

#ifdef __cplusplus
#include "gesture/library_loader.h"
// Declares a table's entry (defined only where the table is linked in) and
// the accessor `accessor()` that returns the table: the linked one when the
// program has it, otherwise the one of internal library `file`, loaded once.
#define MIMECRAFT_TABLE_ACCESSOR(Table, entry, tableVersion, file, accessor)                       \
    extern "C" const struct Table *entry(void) __attribute__((weak));                              \
    namespace mimecraft {                                                                          \
    inline const Table &accessor()                                                                 \
    {                                                                                              \
        static const Table &table = entry ? *entry()                                               \
                                          : *static_cast<const Table *>(loadLibraryTable(          \
                                              file, #entry, tableVersion, sizeof(Table)));         \
        return table;                                                                              \
    }                                                                                              \
    }
#endif
