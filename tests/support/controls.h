// SPDX-License-Identifier: GPL-3.0-or-later
// Finds a window's control by its historic id (its objectName(), "Command3"
// for the Make button): the tests and the screenshot tools reach the window's
// controls only this way.
#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace mimecraft::testing {

template <typename Control>
Control *control(const QObject &window, const char *id)
{
    auto *found = window.findChild<Control *>(QLatin1String(id));
    if (!found) {
        std::fprintf(stderr, "no control %s of that kind\n", id);
        std::abort();
    }
    return found;
}

} // namespace mimecraft::testing
