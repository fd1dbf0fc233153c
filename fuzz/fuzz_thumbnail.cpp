// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail of arbitrary gesture bytes: a gesture either draws, at most
// the size asked for on its longer side and with every pixel there, or is
// refused with a MimeError in words; drawing stays within the gesture's
// picture budget whatever its GIFs declare.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "fuzz/fuzz_input.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "media/gesture_thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<GestureView> gesture = fuzzing::gestureIn<GestureView>(bytes);
    if (!gesture)
        return 0; // not a gesture file
    // The sizes file managers ask for, and the largest.
    static constexpr int Sizes[] = {128, 256, 1, MaxThumbnailSize};
    const int side = Sizes[size % 4];
    try {
        const RgbaPicture picture = gestureThumbnail(*gesture, side);
        if (picture.width < 1 || picture.height < 1 || picture.width > side || picture.height > side
            || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
            std::abort();
    } catch (const MimeError &error) {
        if (error.description().empty())
            std::abort();
    }
    return 0;
}
