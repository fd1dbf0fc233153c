// SPDX-License-Identifier: GPL-3.0-or-later
// The strip offer: the frames counted with the strip maker's decoder, the
// strip made by it and written with the core's safe write.
#include "media/strip_offer.h"

#include <algorithm>
#include <filesystem>

#include "gesture/errors.h"
#include "gesture/files.h"
#include "media/gif_strip.h"
#include "media/offer_files.h"

namespace mimecraft {

namespace {

constexpr const char *OfferTitle = MIMECRAFT_TEXT("Messages", "Animation File");

// NAME-strip.gif for NAME.gif (or NAME.GIF, or a name without the ending).
std::string stripFileName(const std::filesystem::path &animation)
{
    std::string stem = animation.filename().string();
    const std::string ending = stem.size() > 4 ? stem.substr(stem.size() - 4) : std::string();
    if (ending.size() == 4 && ending[0] == '.' && (ending[1] | 0x20) == 'g'
        && (ending[2] | 0x20) == 'i' && (ending[3] | 0x20) == 'f')
        stem.resize(stem.size() - 4);
    return stem + "-strip.gif";
}

std::optional<Bytes> readAnimation(const std::string &path)
{
    try {
        Bytes bytes = readFileAtMost(path, MaxOfferedAnimationBytes);
        if (bytes.size() > MaxOfferedAnimationBytes)
            return std::nullopt;
        return bytes;
    } catch (const MimeError &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<StripOffer> stripOfferFor(const std::string &animationPath,
                                        const std::string &programFolder)
{
    const std::optional<Bytes> bytes = readAnimation(animationPath);
    if (!bytes)
        return std::nullopt;
    const int frames = animationFrameCount(*bytes);
    if (frames < 2)
        return std::nullopt;

    const std::string name = stripFileName(std::filesystem::path(animationPath));
    const OfferFolder target = offerFolder(animationPath, programFolder);
    StripOffer offer;
    offer.frames = frames;
    offer.stripPath = (target.folder / name).string();
    // A file already standing under the strip's name (the strip of an earlier
    // choice, or a file of the user's own) is named before it is replaced.
    const bool replacing = standsAt(offer.stripPath);
    const char *const whereSaved[2][2] = {
        {MIMECRAFT_TEXT("Messages", "It is saved in the program folder as %1 (the GIF's folder "
                                    "can't be written to)."),
         MIMECRAFT_TEXT("Messages", "It is saved in the program folder as %1 (the GIF's folder "
                                    "can't be written to), replacing the file of that name "
                                    "there.")},
        {MIMECRAFT_TEXT("Messages", "It is saved beside the GIF as %1."),
         MIMECRAFT_TEXT(
             "Messages",
             "It is saved beside the GIF as %1, replacing the file of that name there.")},
    };
    offer.question.append(
        MIMECRAFT_TEXT("Messages",
                       "This GIF is an animation of %1 frames. A gesture needs them side "
                       "by side in a film strip.\r\n\r\nMake a film strip of its %1 "
                       "frames?\r\n\r\n"),
        {std::to_string(frames)});
    offer.question.append(whereSaved[target.beside][replacing], {name});
    offer.question.title = OfferTitle;
    offer.question.buttons = MsgButtons::YesNo;
    offer.question.icon = MsgIcon::Information;
    offer.question.defaultButton = MsgResult::Yes;
    return offer;
}

MadeStrip makeOfferedStrip(const std::string &animationPath, const StripOffer &offer,
                           const std::string &programFolder)
{
    MadeStrip made;
    Message note;
    note.title = OfferTitle;
    const std::optional<Bytes> bytes = readAnimation(animationPath);
    // Frames wider than a gesture's frame width can name are scaled down to
    // the widest that fits, keeping their proportions: the window has no
    // options to ask for a height with.
    StripOptions options;
    std::optional<TextPart> scaledStep;
    if (const std::optional<GifInfo> screen = bytes ? inspectGif(*bytes) : std::nullopt;
        screen && screen->width > MaxStripFrameWidth && screen->height > 0) {
        options.height =
            std::max(1, int(std::int64_t(MaxStripFrameWidth) * screen->height / screen->width));
        scaledStep = TextPart{
            MIMECRAFT_TEXT("Messages", "The frames of %1 x %2 pixels were scaled to a height of %3 "
                                       "pixels: a gesture's frames may be at most %4 pixels wide."),
            {std::to_string(screen->width), std::to_string(screen->height),
             std::to_string(options.height), std::to_string(MaxStripFrameWidth)}};
    }
    StripResult strip = bytes ? makeStrip(*bytes, options) : StripResult{};
    if (!strip.gif) {
        // The window has no options to take fewer or smaller frames with:
        // where they would make a strip, it says what can be done here.
        if (strip.problem.empty())
            note.append(MIMECRAFT_TEXT("Messages", "No film strip was made: %1"),
                        {MIMECRAFT_TEXT("Messages", "the GIF can't be read.")});
        else if (strip.remedy == StripRemedy::None)
            note.append(MIMECRAFT_TEXT("Messages", "No film strip was made: %1"), {strip.problem});
        else
            note.append(
                MIMECRAFT_TEXT("Messages",
                               "No film strip was made: %1 Choose a GIF of smaller frames."),
                {strip.problem});
        note.icon = MsgIcon::Exclamation;
        made.note = note;
        return made;
    }

    made.path = writeOffered(offer.stripPath, *strip.gif, programFolder);
    made.frameWidth = strip.frameWidth;
    if (scaledStep || !strip.steps.empty()) {
        // What fitting did, step by step, and the strip it came to, as the
        // strip command reports them.
        if (scaledStep) {
            note.append(scaledStep->source, scaledStep->values);
            note.append("\r\n");
        }
        for (const std::string &step : strip.steps) {
            note.append(step);
            note.append("\r\n");
        }
        note.append(stripSummary(strip));
        note.icon = MsgIcon::Information;
        made.note = note;
    }
    return made;
}

} // namespace mimecraft
