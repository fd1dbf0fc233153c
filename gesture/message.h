// SPDX-License-Identifier: GPL-3.0-or-later
// A message box as the program describes it: the window-free commands return
// these, and the platform layer shows them exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gesture_limits.h"

// Marks a text the window shows in its translation (Qt's translation tools
// find it under `context`); the core itself keeps the English text.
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

// A piece of a message's text as it is translated: its English source, a
// text marked MIMECRAFT_TEXT("Messages", ...) with %1, %2, ... (at most %9)
// where the values go, and the values (a marked text of their own, or one
// shown as it is: a path, a number).
struct TextPart {
    std::string source;
    std::vector<std::string> values = {};

    bool operator==(const TextPart &) const = default;
};

// `source` with %1 ... %9 replaced by the values in one pass (a value's own
// "%1" stays as it is); a place without a value stays as written.
std::string fillText(std::string_view source, const std::vector<std::string> &values);

struct Message {
    std::string text; // UTF-8, line breaks as CR LF
    std::string title = AppTitle;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgResult defaultButton = MsgResult::Ok;
    bool systemModal = false;
    // The pieces `text` was made of, in order, when it was composed; empty
    // when the text is one marked text (or none). Only the window's
    // translation reads them.
    std::vector<TextPart> parts = {};

    // Appends a piece to the text (and to its parts).
    void append(std::string_view source, std::vector<std::string> values = {});

    // The same box: the parts only tell how its text was made.
    bool operator==(const Message &other) const
    {
        return text == other.text && title == other.title && buttons == other.buttons
               && icon == other.icon && defaultButton == other.defaultButton
               && systemModal == other.systemModal;
    }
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
