// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli check: the gesture rules of the core over files and folder
// trees, one line per problem (or JSON for scripts).
#include "check_command.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include <unistd.h>

#include "command_kit.h"
#include "gesture/check.h"
#include "gesture/check_tree.h"
#include "gesture/gesture_file.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

namespace {

// Printed when --help or -h is met during scanning; the command then ends with ExitSuccess without
// looking at any path.
constexpr const char *CheckHelp =
    "Usage: mimecraft-cli check [--json] [--jobs N] PATH...\n"
    "Checks gesture files, and every gesture in the folders named (and their\n"
    "subfolders), for what would keep the host from loading them (a strip larger\n"
    "than 2439 x 1024 pixels is one). Inside folders a file counts as a gesture\n"
    "when it begins with \"VPAG0100\" or its name ends in .vpa; a file named on\n"
    "the command line is always checked.\n"
    "\n"
    "Each problem is one line, FILE: problem. Nothing is printed when every gesture\n"
    "is sound.\n"
    "\n"
    "  --json       print a JSON array instead: one object per problem with the\n"
    "               members \"file\", \"code\" and \"problem\" ([] when all is sound)\n"
    "  --jobs N     read and check with N threads (default: one per core)\n"
    "  --help       show this help\n"
    "\n"
    "PATH may be - for one gesture on standard input, checked first.\n"
    "\n"
    "Exit status: 0 all sound, 1 a problem was found, 2 a usage error.\n";

// How long a run goes before a progress line appears on a terminal.
constexpr auto ProgressDelay = std::chrono::seconds(1);

// At most four characters are accepted before parsing, and parseWholeNumber wants a leading digit
// within 1 to 1024: "8" and "0008" pass, while "00008", "+8" and "2000" are refused.
std::optional<unsigned> parseJobs(const std::string &text)
{
    if (text.size() > 4)
        return std::nullopt;
    const std::optional<int> jobs = parseWholeNumber(text, 1, 1024);
    if (!jobs)
        return std::nullopt;
    return unsigned(*jobs);
}

// The progress line on standard error, shown only on a terminal and only
// once a run has taken a while; erased when the run ends.
class ProgressLine {
public:
    // The clock starts at construction, so the one-second delay counts from when the check began
    // rather than from the first update.
    explicit ProgressLine(bool enabled)
        : enabled_(enabled),
          start_(std::chrono::steady_clock::now())
    {}
    // Erasing in the destructor means an early return or an exception never leaves a progress line
    // behind on the terminal.
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // Calls within the first second print nothing; later ones each overwrite the same line,
    // because "\r" returns to its start. It writes straight to stderr, not to the command's `err`
    // stream.
    void update(std::size_t done, std::size_t total)
    {
        if (!enabled_ || std::chrono::steady_clock::now() - start_ < ProgressDelay)
            return;
        std::fprintf(stderr, "\rchecking: %zu of %zu files", done, total);
        std::fflush(stderr);
        shown_ = true;
    }

    void clear()
    {
        // Nothing is erased unless a line was actually drawn, so a quick run or a disabled line
        // leaves stderr untouched.
        if (!shown_)
            return;
        // "\r" goes back to the start of the line, and the terminal sequence ESC [ K clears from
        // there to its end.
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        shown_ = false;
    }

private:
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

int commandCheck(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "check", text); };
    std::vector<std::string> paths;
    bool json = false;
    CheckTreeOptions options;
    for (ArgumentScanner scan(args); scan.next();) {
        const std::string &arg = scan.argument();
        if (scan.isFile()) {
            paths.push_back(arg);
        } else if (scan.isHelp()) {
            out << CheckHelp;
            return ExitSuccess;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--jobs" || arg == "-j" || arg.rfind("--jobs=", 0) == 0) {
            const std::optional<std::string> value = scan.takeValue();
            if (!value)
                return usage(arg + " needs a number");
            const std::optional<unsigned> jobs = parseJobs(*value);
            if (!jobs)
                return usage("--jobs takes a number from 1 to 1024, not '" + *value + "'");
            options.threads = *jobs;
        } else {
            return usage("unknown option '" + arg + "'");
        }
    }
    if (paths.empty())
        return usage("no file or folder given");

    // Progress is drawn only when `err` is the real std::cerr and standard error is a terminal,
    // since ProgressLine writes to stderr itself and a redirected or captured stream must not
    // receive control sequences.
    ProgressLine progress(&err == &std::cerr && ::isatty(STDERR_FILENO) == 1);
    // The callback holds `progress` by reference; that stays valid because `progress` lives until
    // this function returns, past the checkTree call.
    options.progress = [&progress](std::size_t done, std::size_t total) {
        progress.update(done, total);
    };
    // "-" is a gesture on standard input, checked first; the files and
    // folders named are walked as a tree.
    std::vector<CheckedEntry> entries;
    std::vector<std::string> tree;
    for (const std::string &path : paths) {
        if (!isStream(path)) {
            tree.push_back(path);
        } else if (entries.empty()) {
            const Bytes bytes = readInput(path, MaxGestureFileLength);
            // readInput reads one byte beyond MaxGestureFileLength, so this size test can tell an
            // oversized input, which gets the too-big problem instead of being checked.
            entries.push_back({path, bytes.size() > MaxGestureFileLength
                                         ? std::vector<GestureProblem>{tooBigProblem()}
                                         : checkGesture(bytes)});
        }
    }
    if (!tree.empty()) {
        std::vector<CheckedEntry> walked = checkTree(tree, options);
        entries.insert(entries.end(), std::make_move_iterator(walked.begin()),
                       std::make_move_iterator(walked.end()));
    }
    // Cleared before any result is printed so the report never shares a line with the progress
    // text.
    progress.clear();

    bool problems = false;
    // The first object is preceded by a newline and later ones by a comma and newline: two
    // problems give "[\n  {…},\n  {…}\n]\n", none gives "[]\n".
    if (json) {
        out << "[";
        for (const CheckedEntry &entry : entries)
            for (const GestureProblem &problem : entry.problems) {
                out << (problems ? ",\n  " : "\n  ") << "{\"file\": " << jsonString(entry.path)
                    << ", \"code\": " << jsonString(problemCode(problem.kind))
                    << ", \"problem\": " << jsonString(problem.text) << "}";
                problems = true;
            }
        out << (problems ? "\n]\n" : "]\n");
    } else {
        for (const CheckedEntry &entry : entries)
            for (const GestureProblem &problem : entry.problems) {
                out << printableText(entry.path) << ": " << problem.text << "\n";
                problems = true;
            }
    }
    // The status depends only on whether any problem was printed, in either format.
    return problems ? ExitFailure : ExitSuccess;
}

} // namespace mimecraft::cli
