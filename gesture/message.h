// SPDX-License-Identifier: GPL-3.0-or-later
// A message box as the program describes it: the window-free commands return
// these, and the platform layer shows them exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gesture_limits.h"

// Marks a message text for translation where the window shows it; the core
// keeps the English text.
#define MIMECRAFT_TEXT(context, text) text

namespace mimecraft {

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No };

inline constexpr const char *AppTitle = "Mimecraft";

// A text box of a message box, under its text (MessageBoxService::ask): its
// label and its value (the text the box starts with, and after the box the
// text typed).
struct MessageField {
    std::string label;
    std::string value;

    bool operator==(const MessageField &) const = default;
};

struct Message {
    std::string text; // UTF-8, line breaks as CR LF
    std::string title = AppTitle;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgResult defaultButton = MsgResult::Ok;
    bool systemModal = false;

    bool operator==(const Message &) const = default;
};

// Whether `text` states `number` in decimal (between non-digits).
constexpr bool statesNumber(std::string_view text, std::size_t number)
{
    char digits[24] = {};
    std::size_t length = 0;
    do {
        digits[length++] = char('0' + number % 10);
        number /= 10;
    } while (number != 0);
    std::string_view::size_type at = 0;
    while (at + length <= text.size()) {
        bool match = true;
        for (std::size_t i = 0; i < length; ++i)
            match = match && text[at + i] == digits[length - 1 - i];
        const bool digitBefore = at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9';
        const bool digitAfter =
            at + length < text.size() && text[at + length] >= '0' && text[at + length] <= '9';
        if (match && !digitBefore && !digitAfter)
            return true;
        ++at;
    }
    return false;
}

// The notices that state a limit of the gesture; each text is checked
// against the number it states.
inline constexpr const char *TagLineFullText =
    MIMECRAFT_TEXT("Messages", "Maximum characters allowed is 140.");
static_assert(statesNumber(TagLineFullText, MaxTagLineCharacters));
inline constexpr const char *SoundOverSuggestedText =
    MIMECRAFT_TEXT("Messages", "Your WAV may not work if it is over 63000 bytes.");
static_assert(statesNumber(SoundOverSuggestedText, SuggestedMediaBytes));
inline constexpr const char *AnimationOverSuggestedText =
    MIMECRAFT_TEXT("Messages", "Your animation may not work if it is over 63000 bytes.");
static_assert(statesNumber(AnimationOverSuggestedText, SuggestedMediaBytes));

// The error report box: system-modal, OK only, no icon, the program's title.
Message errorReportMessage(int number, const std::string &description);

} // namespace mimecraft
