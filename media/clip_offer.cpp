// SPDX-License-Identifier: GPL-3.0-or-later
// The clip offer: the clip sampled by the clip reader, its strip made by the
// strip maker and its sound by the sound maker, both written with the core's
// safe write.
#include "media/clip_offer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "gesture/errors.h"
#include "gesture/files.h"
#include "media/clip_reader.h"
#include "media/gesture_sound.h"
#include "media/gif_strip.h"
#include "media/offer_files.h"

namespace mimecraft {

namespace {

// The offer's title and the two field labels, shared by the question and by every note this file
// makes.
constexpr const char *OfferTitle = MIMECRAFT_TEXT("Messages", "Animation File");
constexpr const char *StartLabel = MIMECRAFT_TEXT("Messages", "Start (seconds):");
constexpr const char *LengthLabel = MIMECRAFT_TEXT("Messages", "Length (seconds):");

// A time as the fields show it: "0", "2.5", "10".
std::string fieldText(double seconds)
{
    // "%.2f" always prints at least "0.00", so the trimming below never empties the string.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    std::string shown = text;
    // Trailing zeros go first, then a bare point: 2.50 becomes "2.5", 0.00 becomes "0", and 10.00
    // stops at "10." and becomes "10".
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

// NAME for NAME.EXT.
std::string stemOf(const std::filesystem::path &clip)
{
    const std::string name = clip.filename().string();
    const std::size_t dot = name.rfind('.');
    // A name with no dot, or only a leading one (".hidden"), is kept whole; "a.b.mp4" gives "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Builds a one-part note under the offer's title, used for each failure this file reports.
Message noteOf(std::string_view source, std::vector<std::string> values, MsgIcon icon)
{
    Message note;
    note.title = OfferTitle;
    note.append(source, std::move(values));
    note.icon = icon;
    return note;
}

} // namespace

std::optional<ClipOfferOutcome> clipOfferFor(const std::string &clipPath,
                                             const std::string &programFolder, bool soundChosen)
{
    ClipType type = ClipType::Unknown;
    try {
        // An unreadable file counts as no clip, so the window goes on as it would for any other
        // file.
        type = clipTypeOfFile(clipPath);
    } catch (const MimeError &) {
        return std::nullopt;
    }
    // A GIF gets no offer here, nor does a file of no known clip type.
    if (type == ClipType::Unknown || type == ClipType::Gif)
        return std::nullopt;

    ClipOfferOutcome outcome;
    std::string typeName;
    double seconds = 0;
    bool hasSound = false;
    try {
        // The reader is opened only for its type name, length and sound; it is closed again when
        // the try block ends.
        const ClipReader reader = ClipReader::open(clipPath);
        typeName = reader.typeName();
        seconds = reader.seconds();
        hasSound = reader.hasSound();
    } catch (const MimeError &error) {
        outcome.fault =
            noteOf(MIMECRAFT_TEXT("Messages", "This clip can't be made into a film strip: %1"),
                   {error.description()}, MsgIcon::Exclamation);
        return outcome;
    }

    // offerFolder picks the folder and says whether it is the clip's own, which chooses the
    // wording below.
    const OfferFolder target = offerFolder(clipPath, programFolder);
    const std::string stem = stemOf(std::filesystem::path(clipPath));
    ClipOffer offer;
    offer.stripPath = (target.folder / (stem + "-strip.gif")).string();
    // The sound is offered only when the clip has one and no sound is chosen yet; an empty
    // soundPath means no sound.
    if (hasSound && !soundChosen)
        offer.soundPath = (target.folder / (stem + "-sound.wav")).string();

    // A clip of 4.2 s gets a length field of "4.2", one of 25 s or of unknown length gets "10".
    const double taken = seconds > 0 ? std::min(seconds, OfferedClipSeconds) : OfferedClipSeconds;
    Message &question = offer.question;
    // A length of 0 means the reader could not tell it, so the question leaves it out.
    if (seconds > 0)
        question.append(MIMECRAFT_TEXT("Messages", "This %1 clip lasts %2"),
                        {typeName, secondsText(seconds)});
    else
        question.append(MIMECRAFT_TEXT("Messages", "This %1 clip"), {typeName});
    question.append(
        MIMECRAFT_TEXT("Messages",
                       ". A gesture shows a frame each 200 ms: its frames are taken at "
                       "that pace and laid side by side in a film strip.\r\n\r\nMake a "
                       "film strip of the part below (the first %1 s at most unless you "
                       "change it)?\r\n\r\n"),
        {fieldText(OfferedClipSeconds)});
    question.append(target.beside
                        ? MIMECRAFT_TEXT("Messages", "It is saved beside the clip as %1")
                        : MIMECRAFT_TEXT("Messages", "It is saved in the program folder (the "
                                                     "clip's folder can't be written to) as %1"),
                    {stem + "-strip.gif"});
    if (!offer.soundPath.empty())
        question.append(MIMECRAFT_TEXT("Messages",
                                       ", and the clip's sound for the same part as %1, "
                                       "which becomes the gesture's sound"),
                        {stem + "-sound.wav"});
    // The replacing clause is added once, for the first offered path at which standsAt finds
    // something; an empty sound path is skipped.
    for (const std::string &path : {offer.stripPath, offer.soundPath})
        if (!path.empty() && standsAt(path)) {
            question.append(
                MIMECRAFT_TEXT("Messages", ", replacing the files of those names there"));
            break;
        }
    question.append(".");
    offer.question.title = OfferTitle;
    offer.question.buttons = MsgButtons::YesNo;
    offer.question.icon = MsgIcon::Information;
    offer.question.defaultButton = MsgResult::Yes;
    // The fields start at the beginning of the clip; makeOfferedClip reads them back in this
    // order, start first.
    offer.fields = {{StartLabel, "0"}, {LengthLabel, fieldText(taken)}};
    outcome.offer = std::move(offer);
    return outcome;
}

MadeClip makeOfferedClip(const std::string &clipPath, const ClipOffer &offer,
                         const std::string &programFolder)
{
    MadeClip made;
    // A missing field reads as empty text, which parseTimeText refuses, so it ends in the note
    // below.
    const auto field = [&offer](std::size_t i) {
        return i < offer.fields.size() ? offer.fields[i].value : std::string();
    };
    ClipRange range;
    const std::optional<double> start = parseTimeText(field(0));
    const std::optional<double> length = parseTimeText(field(1));
    // parseTimeText already refuses a sign, so a start is never below 0; a length of 0 is refused
    // here.
    if (!start || !length || *length <= 0) {
        made.note =
            noteOf(MIMECRAFT_TEXT("Messages",
                                  "No film strip was made: the start and the length are times "
                                  "in seconds (2.5) or minutes and seconds (1:02.5), the length "
                                  "more than 0."),
                   {}, MsgIcon::Exclamation);
        return made;
    }
    range.start = *start;
    range.duration = *length;

    StripResult strip;
    std::vector<TextPart> steps;
    try {
        ClipReader reader = ClipReader::open(clipPath);
        // A wanted height of 0 lets clipFrameSize keep the clip's size or narrow it to
        // MaxStripFrameWidth.
        SampledClip clip = sampleClip(reader, range, 0);
        // Any change of size is reported first among the steps, before those of the strip maker.
        if (clip.width != clip.sourceWidth || clip.height != clip.sourceHeight)
            steps.push_back(
                {MIMECRAFT_TEXT("Messages", "The frames of %1 x %2 pixels were scaled to "
                                            "%3 x %4: a gesture's frames may be at most "
                                            "%5 pixels wide."),
                 {std::to_string(clip.sourceWidth), std::to_string(clip.sourceHeight),
                  std::to_string(clip.width), std::to_string(clip.height),
                  std::to_string(MaxStripFrameWidth)}});
        strip = makeStripFromFrames(std::move(clip.frames), StripOptions{});
    } catch (const MimeError &error) {
        made.note = noteOf(MIMECRAFT_TEXT("Messages", "No film strip was made: %1"),
                           {error.description()}, MsgIcon::Exclamation);
        return made;
    }
    // With no strip the maker's problem text says why, and nothing is written.
    if (!strip.gif) {
        made.note = noteOf(MIMECRAFT_TEXT("Messages", "No film strip was made: %1"),
                           {strip.problem}, MsgIcon::Exclamation);
        return made;
    }
    for (const std::string &step : strip.steps)
        steps.push_back({step});

    // The sound for the same part, when offered; a sound that can't be made
    // leaves the strip made and says why.
    std::optional<GestureSound> sound;
    std::string soundProblem;
    if (!offer.soundPath.empty()) {
        try {
            // The sound is read from the clip again on its own reader, for the same start and
            // length as the strip, so the two match.
            SoundReader reader = SoundReader::openFile(clipPath);
            SoundOptions options;
            options.startSeconds = range.start;
            options.lengthSeconds = range.duration;
            sound = makeGestureSound(reader, options);
        } catch (const MimeError &error) {
            soundProblem = error.description();
        }
    }

    // writeOffered gives back the path it actually wrote, which may lie in programFolder, and that
    // path is what the caller gets.
    made.stripPath = writeOffered(offer.stripPath, *strip.gif, programFolder);
    made.frameWidth = strip.frameWidth;
    if (sound)
        made.soundPath = writeOffered(offer.soundPath, sound->wav, programFolder);

    Message note;
    note.title = OfferTitle;
    // The steps become one line each under a heading, and a sound problem follows after a blank
    // line.
    if (!steps.empty()) {
        note.append(
            MIMECRAFT_TEXT("Messages", "To fit a gesture, the film strip was made smaller:"));
        for (const TextPart &step : steps) {
            note.append("\r\n");
            note.append(step.source, step.values);
        }
    }
    if (!soundProblem.empty()) {
        if (!note.text.empty())
            note.append("\r\n\r\n");
        note.append(MIMECRAFT_TEXT("Messages", "The clip's sound was not taken: %1"),
                    {soundProblem});
    }
    if (!note.text.empty()) {
        // Shrinking alone is information; a sound that could not be taken makes the note an
        // exclamation.
        note.icon = soundProblem.empty() ? MsgIcon::Information : MsgIcon::Exclamation;
        // With nothing done to fit and the sound made or not offered, the result carries no note.
        made.note = note;
    }
    return made;
}

} // namespace mimecraft
