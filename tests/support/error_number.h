// SPDX-License-Identifier: GPL-3.0-or-later
// The error number a call ends in: 0 when it returns normally.
#pragma once

#include <utility>

#include "gesture/errors.h"

namespace mimecraft::testing {

template <typename Call>
int errorNumberOf(Call &&call)
{
    try {
        std::forward<Call>(call)();
    } catch (const MimeError &e) {
        return e.number();
    }
    return 0;
}

} // namespace mimecraft::testing
