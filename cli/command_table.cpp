// SPDX-License-Identifier: GPL-3.0-or-later
// The command table of mimecraft-cli, the global help and the shell
// completions made from it.
#include "command_table.h"

#include <algorithm>

#include "animate_command.h"
#include "build_command.h"
#include "button_command.h"
#include "check_command.h"
#include "extract_command.h"
#include "gesture/gesture_file.h"
#include "gesture/gesture_limits.h"
#include "info_command.h"
#include "make_command.h"
#include "sound_command.h"
#include "strip_command.h"
#include "thumbnail_command.h"

namespace mimecraft::cli {

namespace {

using K = ValueKind;

// The settings that build and make share.
const std::vector<CommandOption> &settingOptions()
{
    // Built once on first use and kept for the whole run, so withSettings can take both iterators
    // from the same object. Every entry has kind Text, so none of them completes a file; the five
    // that show "N" take a value, and the other six are switches.
    static const std::vector<CommandOption> options = {
        {"--loop", {}, {}, K::Text},         {"--reverse", {}, {}, K::Text},
        {"--transparent", {}, {}, K::Text},  {"--one-time", {}, {}, K::Text},
        {"--red", {}, "N", K::Text},         {"--green", {}, "N", K::Text},
        {"--blue", {}, "N", K::Text},        {"--loop-to", {}, "N", K::Text},
        {"--sound-frame", {}, "N", K::Text}, {"--force", {}, {}, K::Text},
        {"--quiet", "-q", {}, K::Text},
    };
    return options;
}

// The command's own options come first and the eleven shared ones follow, so build ends up with
// sixteen options and the completions list them in that order.
std::vector<CommandOption> withSettings(std::vector<CommandOption> options)
{
    options.insert(options.end(), settingOptions().begin(), settingOptions().end());
    return options;
}

// Runs once, from the static in commandTable. Each entry gives the name, the function that runs
// it, the usage text, the summary, the options, the file kinds and manyFiles. Only info and check
// set manyFiles, so only their one file kind repeats.
std::vector<Command> makeTable()
{
    // Spelled out from the side length, so the button summary shows that number twice around an
    // "x".
    const std::string button = std::to_string(ButtonSide) + " x " + std::to_string(ButtonSide);
    // Options that several commands share, copied into each command's option list.
    const CommandOption force{"--force", {}, {}, K::Text};
    const CommandOption quiet{"--quiet", "-q", {}, K::Text};
    const CommandOption json{"--json", {}, {}, K::Text};
    return {
        {"info",
         commandInfo,
         "[--json] FILE...",
         "show each gesture's tag line, settings and pieces",
         {json},
         {K::Gesture},
         true},
        {"extract",
         commandExtract,
         "FILE [-C DIR]",
         "write the gesture's pieces as files into DIR",
         {{"-C", {}, "DIR", K::Folder}},
         {K::Gesture},
         false},
        {"build",
         commandBuild,
         "OUT --tag TEXT --width N --animation FILE --button FILE [OPTIONS]",
         "build OUT with the window's checks and messages",
         withSettings({{"--tag", {}, "TEXT", K::Text},
                       {"--width", {}, "N", K::Text},
                       {"--animation", {}, "FILE", K::Gif},
                       {"--button", {}, "FILE", K::Gif},
                       {"--sound", {}, "FILE", K::Wav}}),
         {K::Gesture},
         false},
        {"check",
         commandCheck,
         "[--json] PATH...",
         "check gesture files and folders of them",
         {json, {"--jobs", "-j", "N", K::Text}},
         {K::AnyFile},
         true},
        {"animate",
         commandAnimate,
         "IN.vpa OUT.gif",
         "write the gesture as a GIF that plays as its preview",
         {force, quiet},
         {K::Gesture, K::Gif},
         false},
        {"thumbnail",
         commandThumbnail,
         "IN.vpa OUT.png [-s SIZE]",
         "draw the gesture as a PNG for file managers",
         {{"--size", "-s", "SIZE", K::Text}},
         {K::Gesture, K::Png},
         false},
        {"sound",
         commandSound,
         "IN OUT.wav",
         "make a gesture's sound, fitted to " + std::to_string(SuggestedMediaBytes) + " bytes",
         {{"--start", {}, "TIME", K::Text},
          {"--length", {}, "TIME", K::Text},
          {"--duration", {}, "TIME", K::Text},
          {"--max-bytes", {}, "N", K::Text},
          force,
          quiet},
         {K::AnyFile, K::Wav},
         false},
        {"button",
         commandButton,
         "IN OUT.gif",
         "make a gesture's " + button + " button from a GIF or PNG",
         {force, quiet},
         {K::Picture, K::Gif},
         false},
        {"strip",
         commandStrip,
         "IN OUT.gif",
         "make a film strip fitted to " + std::to_string(MaxMediaBytes) + " bytes",
         {{"--frames", {}, "A-B", K::Text},
          {"--every", {}, "N", K::Text},
          {"--height", {}, "H", K::Text},
          {"--max-bytes", {}, "N", K::Text},
          {"--no-fit", {}, {}, K::Text},
          {"--start", {}, "TIME", K::Text},
          {"--duration", {}, "TIME", K::Text},
          {"--timed", {}, {}, K::Text},
          json,
          force,
          quiet},
         {K::Clip, K::Gif},
         false},
        {"make",
         commandMake,
         "OUT.vpa --tag TEXT --from ANIMATION [--sound AUDIO] [--button IMAGE]",
         "make a gesture from any animation, picture, sound",
         withSettings({{"--tag", {}, "TEXT", K::Text},
                       {"--from", {}, "FILE", K::Clip},
                       {"--button", {}, "FILE", K::Picture},
                       {"--sound", {}, "FILE", K::AnyFile},
                       {"--frames", {}, "A-B", K::Text},
                       {"--every", {}, "N", K::Text},
                       {"--height", {}, "H", K::Text},
                       {"--start", {}, "TIME", K::Text},
                       {"--length", {}, "TIME", K::Text},
                       {"--duration", {}, "TIME", K::Text},
                       {"--timed", {}, {}, K::Text},
                       {"--no-sound", {}, {}, K::Text}}),
         {K::Gesture},
         false},
    };
}

// Text between single quotes for a shell.
std::string quoted(std::string_view text)
{
    // Each single quote inside becomes '\'' (close, an escaped quote, reopen). For example, it's
    // becomes 'it'\''s', which a shell reads back as the original text.
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The command names in table order, separated by single spaces. They go into the bash word lists
// and the fish completions after "help".
std::string commandNames()
{
    std::string names;
    for (const Command &command : commandTable())
        names += (names.empty() ? "" : " ") + std::string(command.name);
    return names;
}

// The spellings of an option, the name first.
std::vector<std::string_view> spellings(const CommandOption &option)
{
    // For example, --quiet gives {"--quiet", "-q"} and -C gives {"-C"}.
    std::vector<std::string_view> all{option.name};
    if (!option.shortName.empty())
        all.push_back(option.shortName);
    return all;
}

// The file name endings a kind completes, empty for any file.
std::vector<std::string_view> endings(ValueKind kind)
{
    // Text, Folder and AnyFile give an empty list. Callers handle Text and Folder before asking,
    // so an empty result means any file.
    switch (kind) {
    case K::Gesture: return {"vpa"};
    case K::Gif: return {"gif"};
    case K::Picture: return {"gif", "png"};
    case K::Clip: return {"gif", "png", "webp", "mp4", "m4v", "mov", "webm", "mkv", "avi"};
    case K::Wav: return {"wav"};
    case K::Png: return {"png"};
    case K::Text:
    case K::Folder:
    case K::AnyFile: break;
    }
    return {};
}

// The separator goes only between parts, so {"gif", "png"} with "|" gives "gif|png", and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string_view> &parts, std::string_view between)
{
    std::string text;
    for (const std::string_view part : parts)
        text += (text.empty() ? "" : std::string(between)) + std::string(part);
    return text;
}

// Bash: what completes a value of `kind`.
std::string bashAction(ValueKind kind)
{
    // A bare "return" ends the completion function with nothing offered. bashScript checks for
    // exactly this text to decide whether to add "; return".
    if (kind == K::Text)
        return "return";
    if (kind == K::Folder)
        return "_filedir -d";
    const std::vector<std::string_view> ends = endings(kind);
    if (ends.empty())
        return "_filedir";
    if (ends.size() == 1)
        return "_filedir " + std::string(ends.front());
    // With more than one ending the result is an extglob pattern, so Picture gives _filedir
    // '@(gif|png)', while Gesture gives _filedir vpa.
    return "_filedir '@(" + joined(ends, "|") + ")'";
}

std::string bashScript()
{
    // _mimecraft_cli_files counts the words from the second to the cursor that don't start with
    // '-' and don't follow a value-taking option named in $1. That count picks the file kind for
    // the word being completed.
    std::string s =
        "# Bash completion for mimecraft-cli, made from its command table.\n"
        "\n"
        "# The number of file arguments before the cursor; $1 lists the options\n"
        "# whose values aren't files.\n"
        "_mimecraft_cli_files()\n"
        "{\n"
        "    local i n=0\n"
        "    for ((i = 2; i < cword; i++)); do\n"
        "        [[ ${words[i]} != -* && \" $1 \" != *\" ${words[i - 1]} \"* ]] && ((n++))\n"
        "    done\n"
        "    echo \"$n\"\n"
        "}\n"
        "\n"
        "_mimecraft_cli()\n"
        "{\n"
        "    local cur prev words cword split\n"
        "    _init_completion -s || return\n"
        "\n"
        "    if ((cword == 1)); then\n"
        "        COMPREPLY=($(compgen -W \""
        + commandNames()
        + " help -h --help -V --version\" -- \"$cur\"))\n"
          "        return\n"
          "    fi\n"
          "\n"
          "    case ${words[1]} in\n"
          "        help)\n"
          "            ((cword == 2)) && COMPREPLY=($(compgen -W \""
        + commandNames()
        + "\" -- \"$cur\"))\n"
          "            return\n"
          "            ;;\n";
    // One bash case branch per command, matched against the first word after the program name.
    for (const Command &command : commandTable()) {
        s += "        " + std::string(command.name) + ")\n";
        // all gathers every spelling for completing a word that starts with '-', beginning with -h
        // and --help, which every command answers. values gathers only the spellings of options
        // that take a value; they are passed to _mimecraft_cli_files so that their values aren't
        // counted as files.
        std::vector<std::string_view> all{"-h", "--help"}, values;
        std::string valueCases;
        for (const CommandOption &option : command.options) {
            for (const std::string_view spelling : spellings(option))
                all.push_back(spelling);
            // A switch takes no value, so it gets no $prev case and isn't listed in values.
            if (option.value.empty())
                continue;
            for (const std::string_view spelling : spellings(option))
                values.push_back(spelling);
            // A file-valued action gets "; return" so that the file-position case below can't
            // replace its COMPREPLY. For example, extract gets "-C) _filedir -d; return ;;", and
            // build's --tag gets "--tag) return ;;".
            std::string action = bashAction(option.kind);
            if (action != "return")
                action += "; return";
            valueCases +=
                "                " + joined(spellings(option), " | ") + ") " + action + " ;;\n";
        }
        // When every option is a switch, as for info, animate and button, the case on $prev is
        // left out.
        if (!valueCases.empty())
            s += "            case $prev in\n" + valueCases + "            esac\n";
        // When _init_completion -s has split a --name=value word, the $prev case above has already
        // dealt with the value, so nothing more is offered.
        s += "            $split && return\n"
             "            if [[ $cur == -* ]]; then\n"
             "                COMPREPLY=($(compgen -W \""
             + joined(all, " ")
             + "\" -- \"$cur\"))\n"
               "                return\n"
               "            fi\n"
               "            case $(_mimecraft_cli_files \""
             + joined(values, " ") + "\") in\n";
        // The count from _mimecraft_cli_files is 0-based. For example, animate gets "0) _filedir
        // vpa ;;" and "1) _filedir gif ;;", while info's single repeating kind becomes "*)
        // _filedir vpa ;;". Past the last position of a command without manyFiles, no case matches
        // and nothing is completed.
        for (std::size_t i = 0; i < command.files.size(); ++i) {
            const bool last = i + 1 == command.files.size();
            s += "                " + (last && command.manyFiles ? "*" : std::to_string(i)) + ") "
                 + bashAction(command.files[i]) + " ;;\n";
        }
        s += "            esac\n"
             "            ;;\n";
    }
    s += "    esac\n"
         "} &&\n"
         "    complete -F _mimecraft_cli mimecraft-cli\n";
    return s;
}

// Zsh: what completes a value of `kind`, after the message.
std::string zshAction(ValueKind kind)
{
    // In a zsh _arguments spec, an action of a single space shows the value's name as a message
    // and offers no completions.
    if (kind == K::Text)
        return " ";
    if (kind == K::Folder)
        return "_files -/";
    const std::vector<std::string_view> ends = endings(kind);
    if (ends.empty())
        return "_files";
    // The (-.) qualifier keeps only regular files, following links. For example, Picture gives
    // _files -g "*.(gif|png)(-.)".
    if (ends.size() == 1)
        return "_files -g \"*." + std::string(ends.front()) + "(-.)\"";
    return "_files -g \"*.(" + joined(ends, "|") + ")(-.)\"";
}

// Text for a zsh description: a colon would end it.
std::string zshDescription(std::string_view text)
{
    // Each colon gets a backslash, because _describe would otherwise take the text after it as
    // something other than the description in "name:description".
    std::string out;
    for (const char c : text) {
        if (c == ':')
            out += '\\';
        out += c;
    }
    return out;
}

std::string zshScript()
{
    // At the second word the script offers the command names with their summaries. After that it
    // shifts words so that the command stands first, and each command's _arguments call sees only
    // its own arguments.
    std::string s = "#compdef mimecraft-cli\n"
                    "# Zsh completion for mimecraft-cli, made from its command table.\n"
                    "\n"
                    "_mimecraft-cli()\n"
                    "{\n"
                    "    local -a commands\n"
                    "    commands=(\n";
    for (const Command &command : commandTable())
        s += "        " + quoted(std::string(command.name) + ":" + zshDescription(command.summary))
             + "\n";
    s += "        'help:show the help of a command'\n"
         "    )\n"
         "    if ((CURRENT == 2)); then\n"
         "        _describe -t commands 'mimecraft-cli command' commands\n"
         "        compadd -- -h --help -V --version\n"
         "        return\n"
         "    fi\n"
         "    local command=$words[2]\n"
         "    shift words\n"
         "    ((CURRENT--))\n"
         "    case $command in\n"
         "        help)\n"
         "            ((CURRENT == 2)) && _describe -t commands 'mimecraft-cli command' commands\n"
         "            ;;\n";
    for (const Command &command : commandTable()) {
        // -S makes "--" end the options. The '(- *)' exclusion makes -h and --help shut out every
        // other option and argument.
        s += "        " + std::string(command.name)
             + ")\n"
               "            _arguments -S \\\n"
               "                '(- *)'{-h,--help}'[show this help]' \\\n";
        for (const CommandOption &option : command.options)
            for (const std::string_view spelling : spellings(option)) {
                // A spelling of two characters (-s, -C, -j, -q) takes "+:", so the value may be
                // joined to it or follow it; longer ones take "=:", for --name=value or the next
                // word. For example, thumbnail gets "-s+:SIZE: " and "--size=:SIZE: ".
                const bool single = spelling.size() == 2;
                std::string zshOption(spelling);
                if (!option.value.empty())
                    zshOption += (single ? "+:" : "=:") + std::string(option.value) + ":"
                                 + zshAction(option.kind);
                s += "                " + quoted(zshOption) + " \\\n";
            }
        // zsh counts positions from 1, unlike the bash count. For example, thumbnail gets
        // '1:file:_files -g "*.vpa(-.)"' and '2:file:_files -g "*.png(-.)"'.
        for (std::size_t i = 0; i < command.files.size(); ++i) {
            const bool last = i + 1 == command.files.size();
            const std::string place = last && command.manyFiles ? "*" : std::to_string(i + 1);
            s += "                " + quoted(place + ":file:" + zshAction(command.files[i]))
                 + (last ? "\n" : " \\\n");
        }
        s += "            ;;\n";
    }
    s += "    esac\n"
         "}\n"
         "\n"
         "_mimecraft-cli \"$@\"\n";
    return s;
}

// Fish: the arguments that complete a value of `kind`.
std::string fishValues(ValueKind kind)
{
    // With Text, nothing is added, so the caller's -x alone asks for a value without offering
    // files. AnyFile uses -F to allow files again despite the global -f. Each other ending gets
    // its own __fish_complete_suffix call, joined by "; ".
    if (kind == K::Text)
        return "";
    if (kind == K::Folder)
        return " -a '(__fish_complete_directories)'";
    if (kind == K::AnyFile)
        return " -F";
    std::string calls;
    for (const std::string_view ending : endings(kind))
        calls += (calls.empty() ? "" : "; ") + std::string("__fish_complete_suffix .")
                 + std::string(ending);
    return " -a '(" + calls + ")'";
}

std::string fishScript()
{
    const std::string c = "complete -c mimecraft-cli";
    std::string s = "# Fish completion for mimecraft-cli, made from its command table.\n"
                    "\n"
                    + c + " -f\n";
    // The -f on the line above turns off fish's file completion by default. __fish_use_subcommand
    // limits these lines to the word right after the program name.
    const std::string first = c + " -n __fish_use_subcommand";
    for (const Command &command : commandTable())
        s += first + " -a " + std::string(command.name) + " -d " + quoted(command.summary) + "\n";
    s += first + " -a help -d 'show the help of a command'\n";
    s += first + " -s h -l help -d 'show the help'\n";
    s += first + " -s V -l version -d 'show the version'\n";
    // The command names are one single-quoted argument, which fish splits into candidates.
    s += c + " -n '__fish_seen_subcommand_from help' -a " + quoted(commandNames()) + "\n";
    for (const Command &command : commandTable()) {
        const std::string in =
            c + " -n '__fish_seen_subcommand_from " + std::string(command.name) + "'";
        s += in + " -s h -l help -d 'show this help'\n";
        for (const CommandOption &option : command.options) {
            std::string line = in;
            // All spellings of an option go on one line: -s takes the letter after '-', and -l
            // takes the name after "--". For example, --quiet gives "-l quiet -s q".
            for (const std::string_view spelling : spellings(option))
                line += (spelling.size() == 2 ? " -s " + std::string(spelling.substr(1))
                                              : " -l " + std::string(spelling.substr(2)));
            // -x means a required value with no files. -r means a required value, with the kind's
            // files added by fishValues.
            if (!option.value.empty())
                line += (option.kind == K::Text ? " -x" : " -r") + fishValues(option.kind);
            s += line + "\n";
        }
        // fish lines aren't tied to positions, so each distinct file kind is added once. For
        // example, animate offers both .vpa and .gif files at any position.
        std::vector<ValueKind> kinds;
        for (const ValueKind kind : command.files)
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back(kind);
        for (const ValueKind kind : kinds)
            s += in + fishValues(kind) + "\n";
    }
    return s;
}

} // namespace

// The table is made once, on first call, and the span over it stays valid until the program ends.
std::span<const Command> commandTable()
{
    static const std::vector<Command> table = makeTable();
    return table;
}

// A linear search with an exact, case-sensitive match. An unknown or empty name gives nullptr.
const Command *findCommand(std::string_view name)
{
    for (const Command &command : commandTable())
        if (command.name == name)
            return &command;
    return nullptr;
}

std::string globalHelp()
{
    std::string help = "Usage: mimecraft-cli COMMAND [ARGUMENTS]\n"
                       "Builds, inspects and takes apart gesture files (.vpa).\n"
                       "\n"
                       "Commands:\n";
    // The summaries in a column of their own; a longer usage puts its summary
    // on the next line.
    constexpr std::size_t SummaryColumn = 27;
    // For example, "  info [--json] FILE..." is 23 characters, so 4 spaces bring the summary to
    // column 27. A usage of 27 characters or more, like build's, puts its summary on a new line
    // indented 27 spaces.
    for (const Command &command : commandTable()) {
        std::string usage = "  " + std::string(command.name) + " " + std::string(command.arguments);
        usage += usage.size() < SummaryColumn ? std::string(SummaryColumn - usage.size(), ' ')
                                              : "\n" + std::string(SummaryColumn, ' ');
        help += usage + command.summary + "\n";
    }
    help += "Run 'mimecraft-cli COMMAND --help' or 'mimecraft-cli help COMMAND' for a\n"
            "command's own options.\n"
            "\n"
            "  -h, --help               show this help\n"
            "  -V, --version            show the version\n"
            "\n"
            "Gesture files larger than "
            + std::to_string(MaxGestureFileLength)
            + " bytes (1 MiB) are refused unread.\n"
              "\n"
              "Exit status: 0 success, 1 a check or a file failed, 2 a usage error.\n";
    return help;
}

// The shell name must match exactly. The empty result for any other name lets a caller tell that
// the shell is unknown.
std::string completionScript(std::string_view shell)
{
    if (shell == "bash")
        return bashScript();
    if (shell == "zsh")
        return zshScript();
    if (shell == "fish")
        return fishScript();
    return {};
}

} // namespace mimecraft::cli
