// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF reader. The records are walked with explicit bounds: every length
// is checked against the bytes that are there before it is used, and every
// size against its limit before anything is allocated for it.
//
// The LZW decoder keeps giflib's exact behaviour, so both give the same
// indices for the same stream, damaged streams included: a code that isn't in
// the table yet is decoded from the string it would stand for, a chain of
// codes longer than the table (a loop) is refused, pixels decoded past the
// image's last one are dropped, and the data after the last pixel is skipped
// up to the empty sub-block that ends it. A table that fills stays as it is
// until a clear code, and codes keep their 12 bits. The fast check runs the
// same decoder without pixels: it counts how many each code stands for from
// the length of its chain, remembered per table entry, instead of following
// the chain pixel by pixel.
#include "gif_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "byte_reader.h"

namespace mimecraft {

namespace {

enum class Fault {
    None,
    NotGif,
    CutShort,
    ScreenTooLarge,
    ImageTooLarge,
    TooManyPixels,
    UnknownBlock,
    BadCodeSize,
    EndsEarly,
    Damaged,
    NoImage,
};

struct Outcome {
    Fault fault = Fault::None;
    int width = 0; // the size the fault is about, when it is about one
    int height = 0;
};

std::string describe(const Outcome &outcome)
{
    const auto size = [&] {
        return std::to_string(outcome.width) + " x " + std::to_string(outcome.height);
    };
    switch (outcome.fault) {
    case Fault::None: return {};
    case Fault::NotGif: return "it doesn't start as a GIF does";
    case Fault::CutShort: return "the GIF is cut short";
    case Fault::ScreenTooLarge: return "its screen of " + size() + " pixels is too large to show";
    case Fault::ImageTooLarge:
        return "it holds an image of " + size() + " pixels, too large to show";
    case Fault::TooManyPixels: return "its images hold too many pixels together to show";
    case Fault::UnknownBlock: return "it holds a block that isn't part of a GIF";
    case Fault::BadCodeSize: return "an image's data starts with a code size GIF doesn't have";
    case Fault::EndsEarly: return "an image's data ends before its last pixel";
    case Fault::Damaged: return "an image's data is damaged";
    case Fault::NoImage: return "the GIF holds no image";
    }
    return {};
}

// The bytes of the file and how far the reading has come.
struct Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    bool has(std::size_t n) const { return bytes.size() - at >= n; }
    std::uint8_t byte() { return bytes[at++]; }
    int littleEndian16()
    {
        const int value = readLe16(bytes, at);
        at += 2;
        return value;
    }
};

// Skips data sub-blocks up to and including the empty one that ends them.
bool skipSubBlocks(Cursor &in)
{
    for (;;) {
        if (!in.has(1))
            return false;
        const std::size_t length = in.byte();
        if (length == 0)
            return true;
        if (!in.has(length))
            return false;
        in.at += length;
    }
}

// A palette of 2^(bits+1) colours, when the flags say there is one.
bool readPalette(Cursor &in, std::uint8_t flags, std::vector<Rgb> *palette)
{
    if (!(flags & 0x80))
        return true;
    const std::size_t count = std::size_t(1) << ((flags & 0x07) + 1);
    if (!in.has(3 * count))
        return false;
    if (palette) {
        palette->resize(count);
        for (Rgb &colour : *palette) {
            colour.red = in.bytes[in.at];
            colour.green = in.bytes[in.at + 1];
            colour.blue = in.bytes[in.at + 2];
            in.at += 3;
        }
    } else {
        in.at += 3 * count;
    }
    return true;
}

constexpr int MaxCode = 4095;          // codes have at most 12 bits
constexpr std::uint16_t NoCode = 4098; // a table entry not yet defined

// The decoder's table and its stack of pixels decoded backwards. The fast
// check keeps `length` instead: how many pixels an entry stands for (1 for a
// pixel code, 0 while not known). An entry whose chain has been followed to
// its pixel has every entry on the chain defined, and a defined entry doesn't
// change until the next clear code, so a length once known holds until then.
struct LzwTable {
    std::array<std::uint16_t, MaxCode + 1> prefix;
    std::array<std::uint8_t, MaxCode + 1> suffix;
    std::array<std::uint8_t, MaxCode + 1> stack;
    std::array<std::uint16_t, MaxCode + 1> length;
};

// The codes of an image's data, read across its sub-blocks. A sub-block is
// taken up only when a code needs its bits, so a fault in the sub-blocks shows
// at the code that meets it.
class CodeReader {
public:
    explicit CodeReader(const Cursor &in)
        : data_(in.bytes.data()),
          size_(in.bytes.size()),
          at_(in.at)
    {}

    // The next code of `bits` bits; Fault::None when there was one.
    Fault next(int bits, int &code)
    {
        if (windowBits_ < bits) {
            if (blockLeft_ >= 4) {
                // Four bytes at once from within the sub-block.
                window_ |=
                    std::uint64_t(std::uint32_t(data_[at_]) | (std::uint32_t(data_[at_ + 1]) << 8)
                                  | (std::uint32_t(data_[at_ + 2]) << 16)
                                  | (std::uint32_t(data_[at_ + 3]) << 24))
                    << windowBits_;
                windowBits_ += 32;
                at_ += 4;
                blockLeft_ -= 4;
            } else {
                do {
                    if (blockLeft_ == 0) {
                        if (at_ >= size_)
                            return Fault::CutShort;
                        blockLeft_ = data_[at_++];
                        if (blockLeft_ == 0)
                            return Fault::EndsEarly;
                        if (size_ - at_ < blockLeft_)
                            return Fault::CutShort;
                    }
                    window_ |= std::uint64_t(data_[at_++]) << windowBits_;
                    windowBits_ += 8;
                    --blockLeft_;
                } while (windowBits_ < bits);
            }
        }
        code = int(window_ & ((1u << bits) - 1));
        window_ >>= bits;
        windowBits_ -= bits;
        return Fault::None;
    }

    // Where the data goes on after the sub-block being read.
    std::size_t endOfSubBlock() const { return at_ + blockLeft_; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_;
    std::size_t blockLeft_ = 0;
    std::uint64_t window_ = 0;
    int windowBits_ = 0;
};

// The code width grows by a bit each time the next entry needs it, up to 12
// bits; once the table is full, codes keep their 12 bits.
struct CodeWidth {
    int next; // one past the entry the code being read may define
    int bits;
    int limit; // the first entry that needs another bit

    explicit CodeWidth(int codeSize) { reset(codeSize); }
    void reset(int codeSize)
    {
        next = (1 << codeSize) + 2;
        bits = codeSize + 1;
        limit = 1 << bits;
    }
    void advance()
    {
        if (next < MaxCode + 2 && ++next > limit && bits < 12) {
            limit <<= 1;
            ++bits;
        }
    }
};

// The first pixel of the string a code stands for. A chain that loops is
// followed at most as many steps as the table has entries.
int firstPixel(const LzwTable &table, int code, int clear)
{
    for (int steps = 0; code > clear && steps <= MaxCode; ++steps) {
        if (code > MaxCode)
            return NoCode;
        code = table.prefix[std::size_t(code)];
    }
    return code;
}

// The rest of the current sub-block and the ones after it are not read.
Fault skipRest(Cursor &in, const CodeReader &reader)
{
    in.at = reader.endOfSubBlock();
    return skipSubBlocks(in) ? Fault::None : Fault::CutShort;
}

// Decodes `total` pixels from the data sub-blocks at `in` into `out`, then
// skips the rest of the data.
Fault decodeLzw(Cursor &in, int codeSize, std::uint64_t total, std::uint8_t *out, LzwTable &table)
{
    const int clear = 1 << codeSize;
    const int endCode = clear + 1;
    table.prefix.fill(NoCode);
    CodeWidth width(codeSize);
    CodeReader reader(in);
    int last = NoCode;
    std::uint64_t done = 0;

    while (done < total) {
        int code = 0;
        if (const Fault fault = reader.next(width.bits, code); fault != Fault::None)
            return fault;
        width.advance();

        if (code == endCode)
            return Fault::EndsEarly;
        if (code == clear) {
            // Entries from `next` - 1 on were never defined.
            std::fill_n(table.prefix.begin(), std::min(width.next, MaxCode + 1), NoCode);
            width.reset(codeSize);
            last = NoCode;
            continue;
        }
        const int newest = width.next - 2; // the entry this code defines
        if (code < clear) {
            out[done++] = std::uint8_t(code);
        } else {
            int link = code;
            int stacked = 0;
            if (table.prefix[std::size_t(code)] == NoCode) {
                // Not defined yet: the previous string plus its own first
                // pixel (the code defined by this very step), or, for a code
                // further on, whatever its first pixel comes to.
                link = last;
                const int first = firstPixel(table, code == newest ? last : code, clear);
                table.suffix[std::size_t(newest)] = std::uint8_t(first);
                table.stack[std::size_t(stacked)] = std::uint8_t(first);
                ++stacked;
            }
            while (stacked < MaxCode && link > clear && link <= MaxCode) {
                table.stack[std::size_t(stacked)] = table.suffix[std::size_t(link)];
                ++stacked;
                link = table.prefix[std::size_t(link)];
            }
            if (stacked >= MaxCode || link > MaxCode)
                return Fault::Damaged;
            table.stack[std::size_t(stacked)] = std::uint8_t(link);
            ++stacked;
            // What doesn't fit lies past the last pixel.
            while (stacked > 0 && done < total)
                out[done++] = table.stack[std::size_t(--stacked)];
        }
        if (last != NoCode && newest <= MaxCode && table.prefix[std::size_t(newest)] == NoCode) {
            table.prefix[std::size_t(newest)] = std::uint16_t(last);
            table.suffix[std::size_t(newest)] =
                std::uint8_t(firstPixel(table, code == newest ? last : code, clear));
        }
        last = code;
    }
    return skipRest(in, reader);
}

// How many pixels the decoder gives for a code whose length isn't known yet:
// the chain of links from `start` down to a pixel, and `extra` pixels already
// on the stack. 0 when the decoder refuses the chain: a link to an entry not
// defined, or more links than the stack holds (which is also where a chain
// that loops ends). A chain followed to its pixel has its length kept.
int chainLength(LzwTable &table, int start, int clear, int extra)
{
    int links = 0;
    for (int link = start;;) {
        if (link > MaxCode)
            return 0;
        if (const int known = table.length[std::size_t(link)]) {
            links += known - 1;
            break;
        }
        if (link <= clear)
            break;
        if (extra + ++links >= MaxCode)
            return 0;
        link = table.prefix[std::size_t(link)];
    }
    if (extra + links >= MaxCode)
        return 0;
    if (start > clear)
        table.length[std::size_t(start)] = std::uint16_t(links + 1);
    return extra + links + 1;
}

// What decodeLzw does without keeping pixels: the same codes, the same table
// and the same faults, counting each code's pixels from the lengths kept.
Fault countLzw(Cursor &in, int codeSize, std::uint64_t total, LzwTable &table)
{
    const int clear = 1 << codeSize;
    const int endCode = clear + 1;
    table.prefix.fill(NoCode);
    std::fill_n(table.length.begin(), clear, std::uint16_t(1));
    std::fill(table.length.begin() + clear, table.length.end(), std::uint16_t(0));
    CodeWidth width(codeSize);
    CodeReader reader(in);
    int last = NoCode;
    std::uint64_t done = 0;

    while (done < total) {
        int code = 0;
        if (const Fault fault = reader.next(width.bits, code); fault != Fault::None)
            return fault;
        width.advance();

        int pixels = table.length[std::size_t(code)];
        if (pixels == 0) {
            if (code == endCode)
                return Fault::EndsEarly;
            if (code == clear) {
                const int defined = std::min(width.next, MaxCode + 1);
                std::fill_n(table.prefix.begin(), defined, NoCode);
                std::fill(table.length.begin() + clear, table.length.begin() + defined,
                          std::uint16_t(0));
                width.reset(codeSize);
                last = NoCode;
                continue;
            }
            // Not defined yet: the previous string and one pixel more.
            const int extra = table.prefix[std::size_t(code)] == NoCode ? 1 : 0;
            pixels = chainLength(table, extra ? last : code, clear, extra);
            if (pixels == 0)
                return Fault::Damaged;
        }
        done += std::uint64_t(pixels);

        const int newest = width.next - 2;
        if (last != NoCode && newest <= MaxCode && table.prefix[std::size_t(newest)] == NoCode) {
            table.prefix[std::size_t(newest)] = std::uint16_t(last);
            // The previous string and a pixel.
            if (const int before = table.length[std::size_t(last)]; before != 0 && before < MaxCode)
                table.length[std::size_t(newest)] = std::uint16_t(before + 1);
        }
        last = code;
    }
    return skipRest(in, reader);
}

// The rows of an interlaced image come in four passes.
void deinterlace(std::vector<std::uint8_t> &indices, int width, int height)
{
    static constexpr int Start[] = {0, 4, 2, 1};
    static constexpr int Step[] = {8, 8, 4, 2};
    std::vector<std::uint8_t> rows(indices.size());
    std::size_t from = 0;
    const std::size_t w = std::size_t(width);
    for (int pass = 0; pass < 4; ++pass)
        for (int row = Start[pass]; row < height; row += Step[pass]) {
            std::copy_n(indices.begin() + std::ptrdiff_t(from), w,
                        rows.begin() + std::ptrdiff_t(std::size_t(row) * w));
            from += w;
        }
    indices.swap(rows);
}

// What a walk over the records keeps: nothing (the check alone), each
// image's place in the file, or its pixels.
enum class Keep { Nothing, Places, Pixels };

// Walks every record of the GIF; with a stream given, keeps what it holds.
template <Keep What>
Outcome walk(std::span<const std::uint8_t> bytes, const GifBudget &budget, GifStream *stream)
{
    constexpr bool Keeps = What != Keep::Nothing;
    Cursor in{bytes};
    // "GIF" and a version of three bytes, then the logical screen.
    if (!in.has(6))
        return {Fault::CutShort};
    if (bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F')
        return {Fault::NotGif};
    in.at = 6;
    if (!in.has(7))
        return {Fault::CutShort};
    const int screenWidth = in.littleEndian16();
    const int screenHeight = in.littleEndian16();
    const std::uint8_t screenFlags = in.byte();
    const int background = in.byte();
    in.at += 1; // the aspect ratio
    if (!readPalette(in, screenFlags, Keeps ? &stream->globalPalette : nullptr))
        return {Fault::CutShort};
    if (std::uint64_t(screenWidth) * std::uint64_t(screenHeight) > budget.screenPixels)
        return {Fault::ScreenTooLarge, screenWidth, screenHeight};
    if constexpr (Keeps) {
        stream->screenWidth = screenWidth;
        stream->screenHeight = screenHeight;
        stream->backgroundIndex = background;
    }

    LzwTable table;
    std::uint64_t pixelsSoFar = 0;
    std::size_t imageCount = 0;
    GifImage control; // the graphic control that applies to the next image
    for (;;) {
        if (!in.has(1))
            return {Fault::CutShort};
        switch (in.byte()) {
        case ';':
            if (imageCount == 0)
                return {Fault::NoImage};
            return {};
        case '!': {
            if (!in.has(2))
                return {Fault::CutShort};
            const std::uint8_t label = in.byte();
            const std::size_t length = in.byte();
            if (!in.has(length))
                return {Fault::CutShort};
            if (label == 0xF9 && length == 4) {
                const std::uint8_t flags = in.bytes[in.at];
                control.disposal = (flags >> 2) & 0x07;
                control.delayCentiseconds = readLe16(in.bytes, in.at + 1);
                control.transparentIndex = (flags & 0x01) ? in.bytes[in.at + 3] : -1;
            }
            in.at += length;
            // giflib goes on to the next sub-block even after an empty first
            // one, so an empty extension also takes the sub-blocks after it.
            if (!skipSubBlocks(in))
                return {Fault::CutShort};
            break;
        }
        case ',': {
            if (!in.has(9))
                return {Fault::CutShort};
            GifImage image = control;
            control = GifImage{};
            image.left = in.littleEndian16();
            image.top = in.littleEndian16();
            image.width = in.littleEndian16();
            image.height = in.littleEndian16();
            const std::uint8_t flags = in.byte();
            image.interlaced = (flags & 0x40) != 0;
            if (!readPalette(in, flags, Keeps ? &image.localPalette : nullptr) || !in.has(1))
                return {Fault::CutShort};
            image.dataAt = in.at;
            const int codeSize = in.byte();
            if (codeSize > 8)
                return {Fault::BadCodeSize};
            if (image.width == 0 || image.height == 0) {
                // Nothing to show: its data is passed over.
                if (!skipSubBlocks(in))
                    return {Fault::CutShort};
                break;
            }
            const std::uint64_t area = std::uint64_t(image.width) * std::uint64_t(image.height);
            if (area > budget.screenPixels)
                return {Fault::ImageTooLarge, image.width, image.height};
            pixelsSoFar += area;
            if (pixelsSoFar > budget.imagePixels)
                return {Fault::TooManyPixels};
            Fault fault = Fault::None;
            if constexpr (What == Keep::Pixels) {
                image.indices.resize(area);
                fault = decodeLzw(in, codeSize, area, image.indices.data(), table);
                if (fault == Fault::None && image.interlaced)
                    deinterlace(image.indices, image.width, image.height);
            } else {
                fault = countLzw(in, codeSize, area, table);
            }
            if (fault != Fault::None)
                return {fault};
            if constexpr (Keeps)
                stream->images.push_back(std::move(image));
            ++imageCount;
            break;
        }
        default: return {Fault::UnknownBlock};
        }
    }
}

template <Keep What>
GifReadResult read(std::span<const std::uint8_t> bytes, const GifBudget &budget)
{
    GifReadResult result;
    GifStream stream;
    const Outcome outcome = walk<What>(bytes, budget, &stream);
    if (outcome.fault == Fault::None) {
        if constexpr (What == Keep::Places)
            stream.source = bytes;
        result.stream = std::move(stream);
    } else {
        result.problem = describe(outcome);
    }
    return result;
}

} // namespace

GifReadResult readGif(std::span<const std::uint8_t> bytes, const GifBudget &budget)
{
    return read<Keep::Pixels>(bytes, budget);
}

GifReadResult indexGif(std::span<const std::uint8_t> bytes, const GifBudget &budget)
{
    return read<Keep::Places>(bytes, budget);
}

void decodeGifImage(const GifStream &stream, const GifImage &image,
                    std::vector<std::uint8_t> &indices)
{
    if (stream.source.empty()) {
        indices = image.indices;
        return;
    }
    // The walk has decoded this image once already without keeping it: the
    // same decoder over the same bytes gives its pixels without a fault.
    Cursor in{stream.source, image.dataAt};
    const int codeSize = in.byte();
    indices.resize(std::size_t(image.width) * std::size_t(image.height));
    auto table = std::make_unique<LzwTable>();
    decodeLzw(in, codeSize, indices.size(), indices.data(), *table);
    if (image.interlaced)
        deinterlace(indices, image.width, image.height);
}

std::optional<std::string> gifProblem(std::span<const std::uint8_t> bytes, const GifBudget &budget)
{
    const Outcome outcome = walk<Keep::Nothing>(bytes, budget, nullptr);
    if (outcome.fault == Fault::None)
        return std::nullopt;
    return describe(outcome);
}

} // namespace mimecraft
