// SPDX-License-Identifier: GPL-3.0-or-later
// GIFs far larger as pictures than as files ("picture bombs"), written code
// by code: every image is one colour, so that millions of pixels take a few
// kilobytes, and whatever reads them must decide before it allocates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mimecraft::testing {

struct BombImage {
    int left = 0, top = 0, width = 0, height = 0;
    int disposal = 1; // 3: restore to previous
    int delay = 10;   // hundredths of a second
};

// The LZW data sub-blocks of `pixels` pixels of index 0 at code size 2:
// each code stands for the longest run the table holds, and the runs grow
// by a pixel every other code as far as the table goes.
inline std::vector<std::uint8_t> uniformLzw(std::uint64_t pixels)
{
    constexpr int Clear = 4, End = 5;
    std::vector<int> codes{Clear};
    std::vector<int> codeOfLength{-1, 0}; // a code standing for each run length
    int next = 6;
    std::uint64_t previous = 0; // the run length of the code before; 0: none
    for (std::uint64_t done = 0; done < pixels;) {
        const std::uint64_t longest = codeOfLength.size() - 1;
        const std::uint64_t length = std::min<std::uint64_t>(longest, pixels - done);
        codes.push_back(codeOfLength[length]);
        done += length;
        // The decoder defines an entry of the code before and one pixel more.
        if (previous > 0 && next < 4096) {
            if (previous + 1 == codeOfLength.size())
                codeOfLength.push_back(next);
            ++next;
        }
        previous = length;
    }
    codes.push_back(End);

    std::vector<std::uint8_t> packed;
    std::uint64_t bits = 0;
    int held = 0, width = 3, defined = 6, limit = 8;
    for (const int code : codes) {
        bits |= std::uint64_t(code) << held;
        held += width;
        while (held >= 8) {
            packed.push_back(std::uint8_t(bits));
            bits >>= 8;
            held -= 8;
        }
        if (code == Clear) {
            width = 3, defined = 6, limit = 8;
        } else if (defined < 4097 && ++defined > limit && width < 12) {
            limit <<= 1;
            ++width;
        }
    }
    if (held > 0)
        packed.push_back(std::uint8_t(bits));
    std::vector<std::uint8_t> blocks;
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        blocks.push_back(std::uint8_t(n));
        blocks.insert(blocks.end(), packed.begin() + std::ptrdiff_t(at),
                      packed.begin() + std::ptrdiff_t(at + n));
    }
    blocks.push_back(0);
    return blocks;
}

// A GIF89a of a screen of screenWidth x screenHeight pixels (a palette of
// black and white) holding the images given, each all black.
inline std::vector<std::uint8_t> bombGif(int screenWidth, int screenHeight,
                                         const std::vector<BombImage> &images)
{
    const auto le16 = [](std::vector<std::uint8_t> &out, int value) {
        out.push_back(std::uint8_t(value & 0xFF));
        out.push_back(std::uint8_t((value >> 8) & 0xFF));
    };
    std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a'};
    le16(gif, screenWidth);
    le16(gif, screenHeight);
    gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    for (const BombImage &image : images) {
        gif.insert(gif.end(), {0x21, 0xF9, 4, std::uint8_t(image.disposal << 2)});
        le16(gif, image.delay);
        gif.insert(gif.end(), {0, 0, 0x2C});
        le16(gif, image.left);
        le16(gif, image.top);
        le16(gif, image.width);
        le16(gif, image.height);
        gif.insert(gif.end(), {0, 2});
        const std::vector<std::uint8_t> data =
            uniformLzw(std::uint64_t(image.width) * std::uint64_t(image.height));
        gif.insert(gif.end(), data.begin(), data.end());
    }
    gif.push_back(0x3B);
    return gif;
}

// A gesture of these pieces (no sound), laid out field by field.
inline std::vector<std::uint8_t> bombGesture(const std::vector<std::uint8_t> &button,
                                             const std::vector<std::uint8_t> &animation,
                                             std::uint8_t flags, std::uint8_t frameWidth)
{
    std::vector<std::uint8_t> v{'V', 'P', 'A', 'G', '0', '1', '0', '0', 2, 'H', 'i', 0, 0, 0};
    v.insert(v.end(), {flags, 0, frameWidth});
    v.insert(v.end(), 5 + 31, 0);
    for (const std::vector<std::uint8_t> *piece : {&button, &animation}) {
        v.push_back(std::uint8_t(piece->size() >> 8));
        v.push_back(std::uint8_t(piece->size() & 0xFF));
        v.insert(v.end(), piece->begin(), piece->end());
        v.insert(v.end(), 2, 0);
    }
    return v;
}

// The picture bombs by file name: the gestures of a 4096 x 4096 screen
// holding one pixel ("tiny-bomb.vpa", a few hundred bytes) and of four 4096 x
// 4096 images that each restore what was under them ("frames-bomb.vpa", the
// same as a GIF "frames-bomb.gif"); and what each command takes at most: a
// gesture of the largest strip, 2439 x 1024 pixels, that loops and reverses
// ("largest-strip.vpa"), and a source picture of 2048 x 2048 with sixteen
// images of its size, 67108864 pixels together, each restoring what was
// under it and none delayed, so that its first picture composes them all
// ("largest-source.gif").
inline std::map<std::string, std::vector<std::uint8_t>> bombFiles()
{
    const std::vector<std::uint8_t> onePixel = bombGif(4096, 4096, {BombImage{0, 0, 1, 1}});
    const BombImage huge{0, 0, 4096, 4096, 3};
    const std::vector<std::uint8_t> fourFrames = bombGif(4096, 4096, {huge, huge, huge, huge});
    const std::vector<std::uint8_t> button = bombGif(20, 20, {BombImage{0, 0, 20, 20}});
    const std::vector<std::uint8_t> strip = bombGif(2439, 1024, {BombImage{0, 0, 2439, 1024}});
    constexpr std::uint8_t LoopAndReverse = 0x03;
    return {
        {"tiny-bomb.vpa", bombGesture(onePixel, onePixel, 0, 255)},
        {"frames-bomb.vpa", bombGesture(fourFrames, fourFrames, 0, 255)},
        {"frames-bomb.gif", fourFrames},
        {"largest-strip.vpa", bombGesture(button, strip, LoopAndReverse, 255)},
        {"largest-source.gif",
         bombGif(2048, 2048, std::vector<BombImage>(16, BombImage{0, 0, 2048, 2048, 3, 0}))},
    };
}

} // namespace mimecraft::testing
