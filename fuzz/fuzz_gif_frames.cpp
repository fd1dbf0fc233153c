// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding and composing an animation's frames, and making a strip of small
// ones, on arbitrary bytes. Besides the sanitizers' checks:
//  - an indexed stream decodes each image, when it is drawn, to the indices
//    the whole reading gives;
//  - composing never reads past an image or the screen (offsets and sizes as
//    the file declares them) and every frame is the screen's size;
//  - a strip that is made decodes again as one image, exactly its frames side
//    by side, within its bound and frame width limit;
//  - when the strip keeps every colour at the animation's own size, each of
//    its frames is the composed frame, pixel for pixel.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "gesture/gif_reader.h"
#include "media/gif_frames.h"
#include "media/gif_strip.h"

namespace {

using namespace mimecraft;

// Strips are made only of animations this small (frames x screen pixels), to
// keep each run short.
constexpr std::uint64_t MaxStripWork = 1 << 16;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const GifReadResult read = readGif(bytes);
    check(read.stream.has_value() == !gifProblem(bytes).has_value());
    check(gifFirstPicture(bytes).has_value() == read.stream.has_value());
    if (!read.stream)
        return 0;
    const GifStream &stream = *read.stream;

    // An indexed stream holds the same images, and decodes each to the same
    // indices when it is drawn.
    const GifReadResult indexed = indexGif(bytes);
    check(indexed.stream && indexed.stream->images.size() == stream.images.size());
    std::vector<std::uint8_t> indices;
    for (std::size_t i = 0; i < stream.images.size(); ++i) {
        decodeGifImage(*indexed.stream, indexed.stream->images[i], indices);
        check(indices == stream.images[i].indices);
    }

    GifFrameComposer composer(stream);
    std::vector<RgbaPicture> frames;
    const std::uint64_t screen =
        std::uint64_t(stream.screenWidth) * std::uint64_t(stream.screenHeight);
    const bool small = screen * stream.images.size() <= MaxStripWork;
    while (composer.composed() < composer.frameCount()) {
        const RgbaPicture &frame = composer.next();
        check(frame.width == stream.screenWidth && frame.height == stream.screenHeight);
        for (const Rgba &p : frame.pixels)
            check(p.alpha == 0 || p.alpha == 255);
        if (small)
            frames.push_back(frame);
    }
    if (!small)
        return 0;

    // Options from the last bytes of the input, so that the fuzzer steers them.
    StripOptions options;
    const std::uint8_t knob = bytes.back();
    options.every = 1 + (knob & 1);
    options.fit = (knob & 2) == 0;
    options.height = (knob & 4) ? 1 + (knob >> 3) : 0;
    options.maxBytes = (knob & 2) ? MaxStripBytes : 100 + std::uint64_t(knob) * 200;
    const StripResult strip = makeStrip(bytes, options);
    check(strip.gif.has_value() == strip.problem.empty());
    if (!strip.gif)
        return 0;
    check(strip.gif->size() <= options.maxBytes);
    check(strip.frameWidth >= 1 && strip.frameWidth <= MaxStripFrameWidth);
    const GifFramesResult again = composeGifFrames(*strip.gif);
    check(again.frames.size() == 1);
    const RgbaPicture &picture = again.frames.front();
    check(picture.width == strip.frameWidth * strip.frameCount);
    check(picture.height == strip.frameHeight);

    if (strip.exactColours && options.height == 0 && options.every == 1
        && strip.frameCount == int(frames.size()) && strip.frameWidth == stream.screenWidth
        && strip.frameHeight == stream.screenHeight) {
        for (std::size_t k = 0; k < frames.size(); ++k)
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < strip.frameWidth; ++x) {
                    const Rgba &want = frames[k].at(x, y);
                    const Rgba &got = picture.at(int(k) * strip.frameWidth + x, y);
                    check(want.alpha == got.alpha && (want.alpha == 0 || want == got));
                }
    }
    return 0;
}
