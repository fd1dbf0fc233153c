// The gesture rules and the animated GIF on arbitrary bytes: checking never
// fails and names every problem in words; the GIF decoder accepts exactly the
// GIFs that giflib's DGifSlurp reads whole (the rule the window draws by);
// a gesture that animates gives a GIF that decodes again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include <gif_lib.h>

#include "gesture/check.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "gesture/gif_codec.h"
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

// The largest image the GIF declares, found without decoding any; 0 when the
// records can't be walked. DGifSlurp allocates every image whole, so GIFs
// declaring huge images are compared no further.
std::uint64_t largestImagePixels(std::span<const std::uint8_t> bytes)
{
    Source source{bytes};
    int error = 0;
    GifFileType *gif = DGifOpen(&source, readSource, &error);
    if (!gif)
        return 0;
    std::uint64_t largest = 0;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    int code = 0;
    GifByteType *block = nullptr;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                break;
            largest = std::max(largest, std::uint64_t(std::max(gif->Image.Width, 0))
                                            * std::uint64_t(std::max(gif->Image.Height, 0)));
            if (DGifGetCode(gif, &code, &block) == GIF_ERROR)
                break;
            while (block && DGifGetCodeNext(gif, &block) != GIF_ERROR) {
            }
            if (block)
                break;
        } else if (type == EXTENSION_RECORD_TYPE) {
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                break;
            while (block && DGifGetExtensionNext(gif, &block) != GIF_ERROR) {
            }
            if (block)
                break;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    DGifCloseFile(gif, &error);
    return largest;
}

void sameVerdictAsSlurp(std::span<const std::uint8_t> bytes)
{
    if (largestImagePixels(bytes) > (1u << 22))
        return;
    if (mimecraft::inspectGif(bytes).has_value() != slurpReadsWhole(bytes))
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
    sameVerdictAsSlurp(bytes);
    std::optional<GestureFile> gesture;
    try {
        gesture = ParseGesture(bytes);
    } catch (const MimeError &) {
        return 0;
    }
    if (!gesture)
        return 0;
    sameVerdictAsSlurp(gesture->ButtonGif);
    sameVerdictAsSlurp(gesture->AnimationGif);

    // Small strips of few frames only, to keep each run short (a looping
    // strip of N frames gives about N x N images).
    const std::optional<GifInfo> strip = inspectGif(gesture->AnimationGif);
    if (!strip || std::uint64_t(strip->width) * std::uint64_t(strip->height) > (1u << 16)
        || gesture->AnWidth == 0 || strip->width / gesture->AnWidth > 32)
        return 0;
    try {
        const Bytes gif = animateGesture(*gesture);
        if (!inspectGif(gif) || !slurpReadsWhole(gif))
            std::abort();
    } catch (const MimeError &) {
    }
    return 0;
}
