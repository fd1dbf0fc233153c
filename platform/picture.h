// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a GIF file as a picture for the picture views and picture buttons.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace mimecraft {

// Loads a GIF file as a picture at its natural size: its first frame as
// browsers compose it, with the images that follow it without a delay (a
// picture drawn in several images shows whole), what no image covers
// transparent.
// Throws MimeError: the file error when the file can't be read (53 missing,
// 70 permission denied, ...), 50003 when its bytes aren't a GIF that decodes
// whole, a truncated one included.
QPixmap loadPicture(const QString &path);

// True when the bytes are a GIF that decodes whole.
bool gifDecodesWhole(const QByteArray &bytes);

} // namespace mimecraft
