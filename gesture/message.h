// SPDX-License-Identifier: GPL-3.0-or-later
// A message box as the program describes it: the window-free commands return
// these, and the platform layer shows them exactly.
#pragma once

#include <string>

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

// The error report box: system-modal, OK only, no icon, the program's title.
Message errorReportMessage(int number, const std::string &description);

} // namespace mimecraft
