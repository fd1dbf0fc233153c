// SPDX-License-Identifier: GPL-3.0-or-later
// The extraction of mimecraft-cli on arbitrary files, into a scratch folder:
// it writes exactly the fixed piece names (the sound only with FlagSound),
// each holding the piece's bytes, and nothing else, whatever the file says.
// The scratch folder lies in MIMECRAFT_FUZZ_SCRATCH when set (.ci/run points
// it at a tmpfs), so that millions of runs don't wear a disk.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "fuzz/fuzz_input.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_file.h"
#include "gesture_pieces.h"

namespace fs = std::filesystem;

namespace {

std::string scratchDir;

void removeScratch()
{
    std::error_code ec;
    fs::remove_all(scratchDir, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *scratchRoot = std::getenv("MIMECRAFT_FUZZ_SCRATCH");
    const fs::path root =
        scratchRoot && *scratchRoot ? fs::path(scratchRoot) : fs::temp_directory_path();
    std::string pattern = (root / "mimecraft-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    scratchDir = pattern;
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    const std::optional<GestureFile> gesture =
        fuzzing::gestureIn<GestureFile>(std::span<const std::uint8_t>(data, size));
    if (!gesture)
        return 0;

    for (const auto &entry : fs::directory_iterator(scratchDir))
        fs::remove(entry.path());

    const auto written = cli::writePieceFiles(viewOf(*gesture), scratchDir);
    const bool withSound = gesture->flags.has(FlagSound);
    if (written.size() != (withSound ? 3u : 2u))
        std::abort();

    std::set<std::string> expected{cli::ButtonFileName, cli::AnimationFileName};
    if (withSound)
        expected.insert(cli::SoundFileName);
    std::set<std::string> found;
    for (const auto &entry : fs::directory_iterator(scratchDir))
        found.insert(entry.path().filename().string());
    if (found != expected)
        std::abort();

    const auto dir = fs::path(scratchDir);
    if (readWholeFile((dir / cli::ButtonFileName).string()) != gesture->buttonGif
        || readWholeFile((dir / cli::AnimationFileName).string()) != gesture->animationGif
        || (withSound && readWholeFile((dir / cli::SoundFileName).string()) != gesture->wav))
        std::abort();
    if (gesture->buttonGif.size() + gesture->animationGif.size() + gesture->wav.size() > size)
        std::abort(); // pieces come from the file's own bytes

    // The description of the same record: no raw control character reaches
    // the terminal from the tag line.
    const std::string text = cli::describeGesture(viewOf(*gesture));
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
            std::abort();
    return 0;
}
