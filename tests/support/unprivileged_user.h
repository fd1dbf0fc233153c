// SPDX-License-Identifier: GPL-3.0-or-later
// Test rows about permission bits, which don't stop the superuser: run as
// root, such a row runs once more in a child process as the unprivileged user
// nobody (through setpriv), and its verdict there is the row's verdict.
#pragma once

#include <QString>
#include <QtTest>

namespace mimecraft::testing {

bool runningAsSuperuser();

struct UnprivilegedRun {
    bool started = false; // false: setpriv or the user isn't there
    bool passed = false;
    QString output; // what the child printed
};

// Runs the current test function, current row only, in a copy of this test
// program started as nobody, with a folder of its own for temporary files.
UnprivilegedRun runRowAsUnprivilegedUser();

} // namespace mimecraft::testing

// At the start of a row that needs permission bits to hold: under root, the
// row runs as nobody instead, and the test function ends here.
#define MIMECRAFT_RUN_AS_UNPRIVILEGED_USER()                                                       \
    do {                                                                                           \
        if (mimecraft::testing::runningAsSuperuser()) {                                            \
            const mimecraft::testing::UnprivilegedRun run_ =                                       \
                mimecraft::testing::runRowAsUnprivilegedUser();                                    \
            if (!run_.started)                                                                     \
                QSKIP("permission bits don't stop the superuser, and no unprivileged user can "    \
                      "be taken on here (setpriv, nobody)");                                       \
            QVERIFY2(run_.passed, qPrintable(run_.output));                                        \
            return;                                                                                \
        }                                                                                          \
    } while (false)
