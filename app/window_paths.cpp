// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_paths.h"

#include <QFile>
#include <QFileInfo>

namespace mimecraft {

QString takenPath(const QString &path)
{
    // An empty path comes back unchanged; any other path is resolved against the current folder at
    // this moment.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

std::string localPath(const QString &path)
{
    // encodeName converts to the file system's local 8-bit encoding, and the bytes are copied into
    // the string unchanged.
    return QFile::encodeName(path).toStdString();
}

} // namespace mimecraft
