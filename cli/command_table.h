// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of mimecraft-cli as one table: their names, what runs them,
// their one-line summaries and their options. Dispatch, the global help and
// the shell completions are all made from it.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mimecraft::cli {

// What a file argument or an option's value names, for completion.
enum class ValueKind {
    Text,    // free text or a number: nothing to complete
    Folder,  // a folder
    AnyFile, // any file
    Gesture, // a .vpa file
    Gif,     // a GIF
    Picture, // a GIF or a PNG
    Clip,    // an animation or a clip: GIF, PNG, WebP or a video file
    Wav,     // a WAV sound
    Png,     // a PNG picture
};

struct CommandOption {
    std::string_view name;      // "--tag", or "-C"
    std::string_view shortName; // another spelling ("-s" beside "--size"), or empty
    std::string_view value;     // the value's name in the help ("TEXT"), empty for a switch
    ValueKind kind = ValueKind::Text;
};

using CommandRun = int (*)(const std::vector<std::string> &args, std::ostream &out,
                           std::ostream &err);

struct Command {
    std::string_view name;
    CommandRun run = nullptr;
    std::string_view arguments; // as the global help shows them: "FILE [-C DIR]"
    std::string summary;        // one line, at most 52 characters
    std::vector<CommandOption> options;
    // The file arguments in order; the last one may repeat when `manyFiles`.
    std::vector<ValueKind> files;
    bool manyFiles = false;
};

// Every command, in the order the help lists them.
std::span<const Command> commandTable();

// The command named `name`, or nullptr.
const Command *findCommand(std::string_view name);

// The program's help: its commands with their summaries, and the global
// options.
std::string globalHelp();

// The completion script for `shell` ("bash", "zsh" or "fish"); empty for
// another shell.
std::string completionScript(std::string_view shell);

} // namespace mimecraft::cli
