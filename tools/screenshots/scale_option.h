// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot programs' "--scale N" option: the windows are drawn at N
// device pixels per pixel, as QT_SCALE_FACTOR does, and the pictures have N
// times the pixels.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mimecraft::screenshots {

// Takes "--scale N" (N from 1 to 4) from the front of the arguments and sets
// the scale; call it before the application starts, which reads it. Returns
// N, 1 without the option, 0 for a bad N.
inline int takeScaleOption(int &argc, char **argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--scale") != 0)
        return 1;
    const int scale = std::atoi(argv[2]);
    if (scale < 1 || scale > 4) {
        std::fprintf(stderr, "%s: a scale from 1 to 4\n", argv[0]);
        return 0;
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    for (int i = 3; i <= argc; ++i) // argv[argc] is the terminating null
        argv[i - 2] = argv[i];
    argc -= 2;
    return scale;
}

// What the names of the pictures end in at this scale: "" at 1, "-scaleN"
// above.
inline QString scaleSuffix(int scale)
{
    return scale == 1 ? QString() : QStringLiteral("-scale%1").arg(scale);
}

} // namespace mimecraft::screenshots
