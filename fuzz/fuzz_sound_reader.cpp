// SPDX-License-Identifier: GPL-3.0-or-later
// The sound reader and the making of a gesture's sound on arbitrary bytes:
// a sound either reads, with a layout inside the bounds, and becomes a PCM
// WAV no larger than the bound asked for, of as many frames as it says; or
// it is refused with a MimeError in words.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "gesture/errors.h"
#include "media/gesture_sound.h"
#include "media/sound_reader.h"

// libsndfile leaves the Vorbis decoder's state allocated when an Ogg stream
// turns out to be damaged after its first header (a leak inside the
// libraries, not in the program's own code): the leak check passes over it.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        SoundReader reader = SoundReader::openImage(bytes);
        if (reader.channels() < 1 || reader.channels() > MaxSoundChannels || reader.sampleRate() < 1
            || reader.sampleRate() > MaxSoundRate || reader.encodingName().empty())
            std::abort();
        // A small bound keeps each run short: a few seconds at most.
        SoundOptions options;
        options.maxBytes = 8000 + size % 8000;
        if (size % 3 == 1)
            options.startSeconds = double(size % 7) / 10;
        if (size % 5 == 2)
            options.lengthSeconds = double(size % 11 + 1) / 10;
        const GestureSound sound = makeGestureSound(reader, options);
        if (sound.wav.size() > options.maxBytes
            || sound.wav.size() != soundFileBytes(sound.layout, sound.frames) || sound.frames < 1)
            std::abort();
    } catch (const MimeError &error) {
        if (error.description().empty())
            std::abort(); // every refusal says what is wrong
    }
    return 0;
}
