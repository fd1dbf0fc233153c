// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture being put together in the main window, as the user gave it:
// the texts of the form as typed, the settings, the chosen files with their
// sizes, and the gesture file being edited. The window binds its controls to
// one draft; what the window shows (the caption, the size total) and what
// Make builds are drawn from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "build.h"

namespace mimecraft {

// The caption of a window editing a gesture file starts with this.
inline constexpr const char *CaptionPrefix = "Mimecraft - ";

// One chosen media file: its path as named and, once the file was taken by
// its command, its length in bytes. A path typed by hand has no size.
struct DraftFile {
    std::string path;
    std::optional<std::uint64_t> size;

    bool named() const { return !path.empty(); }
    // A new path; emptying it forgets the size, any other text keeps it.
    void rename(std::string newPath);
    // A file taken by its command, with its length.
    void take(std::string newPath, std::uint64_t bytes);

    bool operator==(const DraftFile &) const = default;
};

// The frame width box's text as typed and the pixels it reads as: the text is
// read once, with the program's lenient number parse, when it is set.
class FrameWidthText {
public:
    FrameWidthText() = default;
    // Implicit: the draft takes the box's text as it is typed.
    FrameWidthText(std::string typed);
    FrameWidthText(const char *typed)
        : FrameWidthText(std::string(typed))
    {}

    const std::string &text() const { return text_; }
    double pixels() const { return pixels_; }
    bool empty() const { return text_.empty(); }
    void clear() { *this = FrameWidthText(); }

    bool operator==(const FrameWidthText &) const = default;

private:
    std::string text_;
    double pixels_ = 0;
};

struct GestureDraft {
    std::string tagLine; // UTF-8
    FrameWidthText frameWidth;
    std::string red, green, blue;
    std::string loopTo;
    std::string soundFrame;
    bool loop = false;
    bool reverse = false;
    bool transparent = false;
    bool oneTimeOnly = false;

    DraftFile animation;
    DraftFile sound;
    DraftFile button;

    // The gesture file being edited: none until one was opened or saved.
    std::optional<std::string> gestureFile;

    // "Mimecraft - " and the gesture file's path, or "Mimecraft" without one.
    std::string caption() const;

    // The frame width in pixels, as the frame width box was read when typed.
    double frameWidthPixels() const { return frameWidth.pixels(); }

    // The tag line's characters.
    std::size_t tagLineCharacters() const;

    // What Make builds: the texts as typed, the settings, and the gesture
    // file as the output (empty without one).
    BuildInputs buildInputs() const;

    bool operator==(const GestureDraft &) const = default;
};

} // namespace mimecraft
