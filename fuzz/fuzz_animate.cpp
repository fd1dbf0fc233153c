// SPDX-License-Identifier: GPL-3.0-or-later
// A gesture as an animated GIF from arbitrary gesture bytes: it either gives
// a GIF our own reader decodes whole, one frame wide and as high as the
// strip, of no more images than the bound, or is refused with a MimeError in
// words.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "fuzz/fuzz_input.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "gesture/gif_codec.h"
#include "gesture/gif_reader.h"
#include "media/gesture_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<GestureFile> gesture = fuzzing::gestureIn<GestureFile>(bytes);
    if (!gesture)
        return 0; // not a gesture file
    try {
        const GestureAnimation animation = animateGesture(*gesture);
        const GifReadResult read = indexGif(animation.gif);
        const std::optional<GifInfo> strip = inspectGif(gesture->animationGif);
        if (!read.stream || !strip || read.stream->screenWidth != gesture->anWidth
            || read.stream->screenHeight != strip->height
            || read.stream->images.size() > MaxAnimationImages)
            std::abort();
    } catch (const MimeError &error) {
        if (error.description().empty())
            std::abort();
    }
    return 0;
}
