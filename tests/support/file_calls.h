// SPDX-License-Identifier: GPL-3.0-or-later
// The file calls of a test program, watched: the syncs it makes are counted,
// files by themselves and folders by themselves, and unnamed files can be
// refused the way a file system without them refuses them. Linked into a test
// program, these definitions stand in for the C library's own for every call
// of the program; each is passed on to the kernel unchanged unless a test
// asked otherwise.
#pragma once

namespace mimecraft::testing {

struct SyncCount {
    int files = 0;
    int folders = 0;
};

// Counts from zero from now on.
void startCountingSyncs();
SyncCount syncsCounted();

// While `error` is not 0, a request for an unnamed file (O_TMPFILE) fails with
// it (EOPNOTSUPP, EISDIR or EINVAL, as file systems without them answer);
// 0 lets them be made, -1 goes back to what the environment says.
// The environment variable MIMECRAFT_TEST_UNNAMED_FILES=refused refuses them
// with EOPNOTSUPP from the start, for a whole run of a test program.
void refuseUnnamedFiles(int error);

} // namespace mimecraft::testing
