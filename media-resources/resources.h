// SPDX-License-Identifier: GPL-3.0-or-later
// The program's embedded media: the four SOUND resources, the music file, the
// menu pictures, the splash portrait and the icon, all compiled into the
// executable with the Qt resource system.
//
// Linking mimecraft_resources is all it takes: the resource data is linked
// into the executable and registered at start-up (no Q_INIT_RESOURCE). The
// files are also reachable by path: ":/sound/16.wav", ":/sound/17.wav",
// ":/sound/18.mid", ":/sound/19.wav"; the pictures as their pixels
// (stored_picture.h): ":/art/menu/<name>.pixels", ":/art/splash.pixels",
// ":/art/icon<N>.pixels" (N = 48, 32, 16), ":/art/make32.pixels",
// ":/art/cross.pixels", and the finer pictures as ":/art/menu/<name>@2x.pixels",
// ":/art/splash@2x.pixels", ":/art/make32@2x.pixels" and
// ":/art/cross@2x.pixels"; the icon's PNGs as ":/art/icon<N>.png" (N = 16, 32,
// 48, 256) for the desktop's icon theme. The pictures need a QGuiApplication.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "gesture/message.h"

namespace mimecraft {

class SoundService;

// Resource ids of type "SOUND".
enum SoundId : int {
    SoundSplash = 16,    // WAV, end of the splash window
    SoundMakeError = 17, // WAV, run-time error in the Make command
    SoundMusic = 18,     // standard MIDI file, the About-box music
    SoundFileError = 19, // WAV, errors choosing or opening files
};

// The bytes of resource (id, type), unchanged; empty when there is none. An
// empty type means "SOUND"; type names ignore letter case, like the names in
// a program file's resource table.
QByteArray loadResource(int id, const QString &type);

// Plays an embedded sound; every error is ignored.
void playResourceSound(SoundService &sound, int id, const QString &type, bool wait);

// Writes resource (id, type) to "Ruvazoz.mid" in programFolder; errors ignored.
void writeMidiResource(const QString &programFolder, int id, const QString &type);
inline constexpr const char *MusicFileName = "Ruvazoz.mid";

// The menu pictures, the splash portrait, the Make button's icon and the About
// box's close picture come in
// two sets: one device pixel per pixel, and twice the pixels (the same
// drawing, ":/art/...@2x.pixels") for screens with a device pixel ratio above 1.
// A picture from the finer set has devicePixelRatio() 2 and keeps its size in
// pixels as deviceIndependentSize(), so it takes the same place and stays
// sharp.

// The twenty menu pictures by their names ("SaveAs" ... "about" for the large
// set of 128 x 32, "saveasSM" ... "aboutSM" for the small set of 100 x 25),
// from the set for devicePixelRatio. A null pixmap for an unknown name.
QPixmap menuPicture(const QString &name, qreal devicePixelRatio = 1);

// The splash portrait at the size the splash window shows it on a screen of
// 96 dpi (SplashPortraitSize), from the set for devicePixelRatio: the window
// asks with the ratio of the device pixels it covers to that size.
inline constexpr QSize SplashPortraitSize{160, 202};
QPixmap splashPortrait(qreal devicePixelRatio = 1);

// The About box's close picture: a grey button with a black cross, 24 x 22
// pixels, from the set for devicePixelRatio.
QPixmap aboutClosePicture(qreal devicePixelRatio = 1);

// The program icon, the window icon of every window (48, 32 and 16 pixels
// square; ":/art/icon<N>.pixels"), and the Make button's 32 x 32 icon, which
// holds both sets and is drawn from the one that suits the screen. The
// 256-pixel picture is the desktop's, for its icon theme (the file-type
// registration writes it there); no window reads it.
QIcon programIcon();
QIcon makeButtonIcon();

// The message boxes' exclamation and information icons, 32 x 32 pixels at two
// device pixels per pixel ("message-exclamation@2x.pixels",
// "message-information@2x.pixels"), for screens where the style's own icons
// would be blown up; a null pixmap for any other icon.
QPixmap finerMessageIcon(MsgIcon icon);

} // namespace mimecraft
