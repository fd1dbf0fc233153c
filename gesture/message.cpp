// SPDX-License-Identifier: GPL-3.0-or-later
// The error report box shared by every command's error handler.
#include "message.h"

#include "errors.h"

namespace mimecraft {

// Scans once and never rescans what it has written. For example, "%2 of %1" with values {"a", "b"}
// gives "b of a", and "%3" with only two values stays "%3".
std::string fillText(std::string_view source, const std::vector<std::string> &values)
{
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '%' && i + 1 < source.size() && source[i + 1] >= '1' && source[i + 1] <= '9') {
            // The digit counts from one, so "%1" takes values[0].
            const std::size_t index = std::size_t(source[i + 1] - '1');
            if (index < values.size()) {
                out += values[index];
                // Skips the digit so it isn't copied after the value.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void Message::append(std::string_view source, std::vector<std::string> values)
{
    text += fillText(source, values);
    // Must come after fillText, because the values are moved here.
    parts.push_back({std::string(source), std::move(values)});
}

Message errorReportMessage(int number, const std::string &description)
{
    Message m;
    // The number fills %1 and the description fills %2.
    m.append(ErrorReportSource, {std::to_string(number), description});
    m.title = AppTitle;
    m.buttons = MsgButtons::Ok;
    m.icon = MsgIcon::None;
    m.defaultButton = MsgResult::Ok;
    m.systemModal = true;
    return m;
}

} // namespace mimecraft
