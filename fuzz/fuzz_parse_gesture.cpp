// SPDX-License-Identifier: GPL-3.0-or-later
// parseGesture on arbitrary bytes: it never reads out of bounds, fails only
// with error 5, and whatever it reads survives a round trip: serialised again
// and read back it gives the same record whenever serialising succeeds.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "gesture/errors.h"
#include "gesture/gesture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    std::optional<GestureFile> gesture;
    try {
        gesture = parseGesture(std::span<const std::uint8_t>(data, size));
    } catch (const MimeError &error) {
        if (error.number() != ErrInvalidArgument)
            std::abort(); // a cut-short file fails with error 5, nothing else
        return 0;
    }
    if (!gesture)
        return 0;

    Bytes image;
    try {
        image = serializeGesture(*gesture);
    } catch (const MimeError &error) {
        // Only a sound too short to carry its header can't be written back.
        if (error.number() != ErrInvalidArgument || !gesture->flags.has(FlagSound)
            || gesture->wav.size() >= 6)
            std::abort();
        return 0;
    }

    const std::optional<GestureFile> again = parseGesture(image);
    if (!again || !(*again == *gesture))
        std::abort();
    return 0;
}
