// SPDX-License-Identifier: GPL-3.0-or-later
// Paths as the main window and its controllers take them.
#pragma once

#include <string>

#include <QString>

namespace mimecraft {

// A path as the window takes it: absolute, from the current folder at the
// moment it is taken (the About box changes that folder later). Empty stays
// empty.
QString takenPath(const QString &path);

// A path in the file system's own encoding, as the core's file calls take it.
std::string localPath(const QString &path);

} // namespace mimecraft
