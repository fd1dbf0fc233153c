// SPDX-License-Identifier: GPL-3.0-or-later
// PNG pictures for mimecraft-cli, over libpng.
#pragma once

#include "gesture/files.h"
#include "gesture/picture.h"

namespace mimecraft::cli {

// The picture as a PNG file image (8-bit RGBA). Throws MimeError
// (ErrOutOfMemory) when libpng fails.
Bytes encodePng(const RgbaPicture &picture);

} // namespace mimecraft::cli
