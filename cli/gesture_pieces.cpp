// SPDX-License-Identifier: GPL-3.0-or-later
#include "gesture_pieces.h"

#include <cstdio>

#include "gesture/files.h"

namespace mimecraft::cli {

// Always the button first, then the animation. The sound comes third, and only when FlagSound is
// set; without that flag the wav is left out whatever it holds.
std::vector<PieceFile> pieceFiles(const GestureView &gesture)
{
    std::vector<PieceFile> files;
    files.push_back({ButtonFileName, gesture.buttonGif});
    files.push_back({AnimationFileName, gesture.animationGif});
    if (gesture.flags.has(FlagSound))
        files.push_back({SoundFileName, gesture.wav});
    return files;
}

// The paths are gathered in piece order as each piece is added. If an add or the commit throws,
// the exception passes to the caller and no list is returned.
std::vector<std::string> writePieceFiles(const GestureView &gesture, const std::string &dir)
{
    // Every piece is written before any is put in place.
    FolderWrite write(dir);
    std::vector<std::string> written;
    for (const PieceFile &piece : pieceFiles(gesture)) {
        write.add(piece.name, piece.bytes);
        written.push_back(write.pathOf(piece.name));
    }
    write.commit();
    return written;
}

// The known flags are named in a fixed order, joined by ", ". Any remaining bits follow as one hex
// value, and "none" is given when nothing is set. For example, Loop with Sound gives "Loop,
// Sound".
std::string flagNames(GestureFlags flags)
{
    static constexpr struct {
        GestureFlag flag;
        const char *name;
    } names[] = {
        {FlagLoop, "Loop"},   {FlagReverse, "Reverse"},         {FlagTrans, "Transparent"},
        {FlagSound, "Sound"}, {FlagOneTimeOnly, "OneTimeOnly"},
    };
    std::string text;
    auto add = [&text](const std::string &part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    for (const auto &known : names) {
        if (flags.has(known.flag))
            add(known.name);
    }
    if (const unsigned rest = flags.unknownBits(); rest != 0) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", rest);
        add(hex);
    }
    return text.empty() ? std::string("none") : text;
}

// The C0 controls, DEL and the C1 controls, then code points that change text direction or break
// lines.
bool isLayoutControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F
           || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Text that ends up on a terminal. Controls are escaped, so a name can't reorder or hide the rest
// of the line.
std::string printableText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    auto escape = [&out](unsigned value) {
        char hex[16];
        if (value <= 0xFF)
            std::snprintf(hex, sizeof hex, "\\x%02X", value);
        else
            std::snprintf(hex, sizeof hex, "\\u%04X", value);
        out += hex;
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A backslash is doubled, so a literal one can't be read as the start of an escape.
        if (c == '\\') {
            out += "\\\\";
            continue;
        }
        if (c < 0x80) {
            if (isLayoutControl(c))
                escape(c);
            else
                out += static_cast<char>(c);
            continue;
        }
        // A sequence of two or three bytes that stands for a layout control
        // is shown escaped; every other byte passes as it is.
        const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : 0;
        char32_t character = length == 2 ? c & 0x1F : c & 0x0F;
        // A sequence cut off by the end of the text is never decoded, so its bytes are copied one
        // by one.
        bool whole = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = (next & 0xC0) == 0x80;
            character = (character << 6) | (next & 0x3F);
        }
        if (whole && isLayoutControl(character)) {
            escape(unsigned(character));
            // Skips the continuation bytes already used up by the escape.
            i += length - 1;
        } else {
            // Only the lead byte is copied here. Its continuation bytes follow in later passes as
            // bytes with length 0.
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string describeGesture(const GestureView &g)
{
    char flagsHex[8];
    // The raw flag byte in hex, beside the names flagNames gives it.
    std::snprintf(flagsHex, sizeof flagsHex, "0x%02X", static_cast<unsigned>(g.flags.byte()));
    auto line = [](const char *name, const std::string &value) {
        return std::string(name) + ": " + value + "\n";
    };
    auto bytes = [](std::size_t n) { return std::to_string(n) + " bytes"; };

    // The tag line stands between double quotes so that blanks at either end,
    // and an empty tag line, can be seen; a quote inside it is shown as \".
    std::string tag = "\"";
    // The quotes are escaped after printableText, so a tag line of a"b shows as "a\"b".
    for (const char c : printableText(g.tagLine)) {
        if (c == '"')
            tag += '\\';
        tag += c;
    }
    tag += '"';

    std::string text;
    text += line("Tag line", tag);
    text += line("Flags", std::string(flagsHex) + " (" + flagNames(g.flags) + ")");
    text += line("AnWidth", std::to_string(g.anWidth));
    text += line("Red", std::to_string(g.red));
    text += line("Green", std::to_string(g.green));
    text += line("Blue", std::to_string(g.blue));
    text += line("LoopTo", std::to_string(g.loopTo));
    text += line("SoundFrame", std::to_string(g.soundFrame));
    text += line("Button", bytes(g.buttonGif.size()));
    text += line("Animation", bytes(g.animationGif.size()));
    text += line("Sound", (g.flags.has(FlagSound)) ? bytes(g.wav.size()) : std::string("none"));
    return text;
}

} // namespace mimecraft::cli
