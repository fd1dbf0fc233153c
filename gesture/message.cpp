// SPDX-License-Identifier: GPL-3.0-or-later
// The error report box shared by every command's error handler.
#include "message.h"

#include "errors.h"

namespace mimecraft {

Message errorReportMessage(int number, const std::string &description)
{
    Message m;
    m.text = errorReportText(number, description);
    m.title = AppTitle;
    m.buttons = MsgButtons::Ok;
    m.icon = MsgIcon::None;
    m.defaultButton = MsgResult::Ok;
    m.systemModal = true;
    return m;
}

} // namespace mimecraft
