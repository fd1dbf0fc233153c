// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzzer's input read as a gesture, for the fuzzers that go on from there:
// nothing when the bytes aren't a gesture file or a field is cut short (the
// reader's own fuzzer checks those failures).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "gesture/errors.h"
#include "gesture/gesture_file.h"

namespace mimecraft::fuzzing {

template <typename Record>
std::optional<Record> gestureIn(std::span<const std::uint8_t> bytes)
{
    try {
        if constexpr (std::is_same_v<Record, GestureView>)
            return parseGestureView(bytes);
        else
            return parseGesture(bytes);
    } catch (const MimeError &) {
        return std::nullopt;
    }
}

} // namespace mimecraft::fuzzing
