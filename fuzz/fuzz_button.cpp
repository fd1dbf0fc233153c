// SPDX-License-Identifier: GPL-3.0-or-later
// The button maker on arbitrary bytes: reading a picture (a GIF or a PNG)
// either gives a picture whose pixels match its size (none for a GIF whose
// screen has no area) or fails with a MimeError in words; a picture read is
// made into a 20 x 20 button GIF that our own GIF reader decodes again at
// that size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gesture/errors.h"
#include "gesture/gif_codec.h"
#include "media/gesture_button.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    const std::span<const std::uint8_t> bytes(data, size);
    RgbaPicture picture;
    try {
        picture = readPicture(bytes);
    } catch (const MimeError &error) {
        if (error.description().empty())
            std::abort(); // every refusal says what is wrong
        return 0;
    }
    // A GIF whose screen has no area reads as a picture of no pixels, which
    // the button maker then refuses.
    if (picture.width < 0 || picture.height < 0
        || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        std::abort();

    GestureButton button;
    try {
        button = makeGestureButton(picture);
    } catch (const MimeError &) {
        return 0; // a picture with no visible pixel
    }
    const std::optional<GifInfo> info = inspectGif(button.gif);
    if (!info || info->width != ButtonSide || info->height != ButtonSide)
        std::abort();
    if (button.width < 1 || button.width > ButtonSide || button.height < 1
        || button.height > ButtonSide)
        std::abort();
    return 0;
}
