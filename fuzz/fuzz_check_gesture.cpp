// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture rules and the animated GIF on arbitrary bytes: checking never
// fails and names every problem in words; whether a GIF decodes is the GIF
// reader's answer everywhere (fuzz_gif_reader compares the reader with
// giflib); a gesture that animates gives a GIF that decodes again, for giflib
// too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include <gif_lib.h>

#include "fuzz/fuzz_input.h"
#include "gesture/check.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "gesture/gif_codec.h"
#include "gesture/gif_reader.h"
#include "media/gesture_animation.h"

namespace {

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

int readSource(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *source = static_cast<Source *>(gif->UserData);
    const std::size_t n = std::min(source->bytes.size() - source->at, std::size_t(wanted));
    if (n > 0)
        std::memcpy(buffer, source->bytes.data() + source->at, n);
    source->at += n;
    return int(n);
}

bool slurpReadsWhole(std::span<const std::uint8_t> bytes)
{
    Source source{bytes};
    int error = 0;
    GifFileType *gif = DGifOpen(&source, readSource, &error);
    if (!gif)
        return false;
    const bool whole = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    DGifCloseFile(gif, &error);
    return whole;
}

// The window's rule, the check's and the picture's are one: the GIF reader's.
void oneRuleForGifs(std::span<const std::uint8_t> bytes)
{
    const bool decodes = !mimecraft::gifProblem(bytes);
    if (mimecraft::inspectGif(bytes).has_value() != decodes
        || mimecraft::decodeGifPicture(bytes).has_value() != decodes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    const std::span<const std::uint8_t> bytes(data, size);

    for (const GestureProblem &problem : checkGesture(bytes))
        if (problem.text.empty() || problemCode(problem.kind).empty())
            std::abort();

    // The input as a GIF, and the pieces of the input as a gesture.
    oneRuleForGifs(bytes);
    const std::optional<GestureFile> gesture = fuzzing::gestureIn<GestureFile>(bytes);
    if (!gesture)
        return 0;
    oneRuleForGifs(gesture->buttonGif);
    oneRuleForGifs(gesture->animationGif);

    // Small strips of few frames only, to keep each run short (a looping
    // strip of N frames gives about N x N images).
    const std::optional<GifInfo> strip = inspectGif(gesture->animationGif);
    if (!strip || std::uint64_t(strip->width) * std::uint64_t(strip->height) > (1u << 16)
        || gesture->anWidth == 0 || strip->width / gesture->anWidth > 32)
        return 0;
    try {
        const Bytes gif = animateGesture(*gesture).gif;
        if (!inspectGif(gif) || !slurpReadsWhole(gif))
            std::abort();
    } catch (const MimeError &) {
    }
    return 0;
}
