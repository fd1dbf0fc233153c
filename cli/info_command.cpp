// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli info: what a gesture holds, as text.
#include "info_command.h"

#include <optional>

#include "command_kit.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

namespace {

constexpr const char *InfoHelp =
    "Usage: mimecraft-cli info FILE...\n"
    "Shows each gesture's tag line (between double quotes), its options, its six\n"
    "values and the sizes of its pieces. With several files, each one's lines\n"
    "follow its name.\n"
    "\n"
    "  --help       show this help\n"
    "\n"
    "Exit status: 0 success, 1 a file can't be read or isn't a gesture, 2 a\n"
    "usage error.\n";

} // namespace

int commandInfo(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "info", text); };
    std::vector<std::string> files;
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile()) {
            files.push_back(scan.argument());
        } else if (scan.isHelp()) {
            out << InfoHelp;
            return ExitSuccess;
        } else {
            return usage("unknown option '" + scan.argument() + "'");
        }
    }
    if (files.empty())
        return usage("no gesture file given");

    const bool several = files.size() > 1;
    int status = ExitSuccess;
    bool first = true;
    for (const std::string &file : files) {
        const std::string prefix = several ? printableText(file) + ": " : std::string();
        const std::optional<LoadedGesture> loaded = loadGesture(file, prefix, err);
        if (!loaded) {
            status = ExitFailure;
            continue;
        }
        if (several) {
            if (!first)
                out << "\n";
            out << printableText(file) << ":\n";
        }
        first = false;
        out << describeGesture(loaded->gesture);
    }
    return status;
}

} // namespace mimecraft::cli
