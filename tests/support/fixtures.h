// SPDX-License-Identifier: GPL-3.0-or-later
// Media files made on the fly for tests: GIF strips and WAV sounds.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mimecraft::testing {

// A one-image GIF of width x height pixels with an 8-colour palette, painted
// in vertical stripes stripeWidth pixels wide, each in the next colour, so the
// frames of a strip made of stripeWidth-wide frames differ from each other.
// Rows alternate a little so that the picture isn't a trivial pattern.
QByteArray makeGif(int width, int height, int stripeWidth = 40);

// Writes makeGif(width, height, stripeWidth) to path. False on failure.
bool writeGif(const QString &path, int width, int height, int stripeWidth = 40);

// A PCM WAV: mono, 8 bits, the given sample rate, with dataBytes bytes of a
// 440 Hz tone. The file is 44 + dataBytes bytes long.
QByteArray makeWav(int dataBytes, int rate = 11025);

// A PCM WAV with a tone of the given length, format and loudness (0..1 of
// full scale), framed by no silence.
QByteArray makeToneWav(int milliseconds, int rate, int bitsPerSample, int channels, double level,
                       double frequency = 440.0);

// A tone of the given length, loudness and channels written by libsndfile
// as a WAV in `encoding`, one of its subformats (SF_FORMAT_PCM_24,
// SF_FORMAT_GSM610...): the WAV encodings people bring.
QByteArray makeEncodedToneWav(int encoding, int milliseconds, int rate, int channels, double level,
                              double frequency = 440.0);

// The 44-byte header of a PCM WAV with a data chunk of dataBytes bytes.
QByteArray wavHeader(int dataBytes, int rate, int bitsPerSample, int channels);

// Writes bytes to path (creating or replacing the file). False on failure.
bool writeFile(const QString &path, const QByteArray &bytes);

// The whole file, or "<unreadable>" when it can't be read.
QByteArray readFile(const QString &path);

// Every entry of a folder, hidden ones included, sorted by name: shows stray
// files left behind.
QStringList everythingIn(const QString &folder);

// Empties a folder for the next test: every entry goes, hidden ones too. A
// link is removed, never followed; a folder a test made unreadable is opened
// again first.
void emptyFolder(const QString &folder);

// What a folder holds, entry by entry (hidden ones included, not descending
// into subfolders): "file " and the bytes, "link " and the link's target, or
// "folder". Two equal snapshots mean the folder is byte for byte the same.
QMap<QString, QByteArray> folderSnapshot(const QString &folder);

} // namespace mimecraft::testing
