// SPDX-License-Identifier: GPL-3.0-or-later
// The About box's music, in the media-control strings it is played with: the
// file "ruvazoz.mid" of the current folder under the alias "ruvazoz".
#pragma once

#include <QString>

namespace mimecraft {

class MediaControl;

namespace aboutmusic {

inline constexpr const char *Alias = "ruvazoz";
// The name the box looks for and opens, relative to the current folder (the
// program folder); found without regard to letter case, so the music file the
// main window writes, "Ruvazoz.mid", is it.
inline constexpr const char *FileName = "ruvazoz.mid";

// Starts the music as the box loads: closes music an earlier box may have
// left open, then, when the music file exists, opens it and, if that
// succeeded, plays it once in the background.
void start(MediaControl &media, bool musicFileExists);

// Ends it as the box unloads: stops music that plays, then closes music that
// is stopped (also music that ended by itself). Replies other than "playing"
// and "stopped" (nothing open) lead to no command.
void finish(MediaControl &media);

} // namespace aboutmusic
} // namespace mimecraft
