// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the browser page calls it: build a gesture from pieces held in
// memory, make one in one step from an animated GIF, a picture and decoded
// sound samples, open a gesture into its fields and pieces, list a gesture's
// problems, play it as an animated GIF, and the size total. Every rule stays the core's; this layer
// only moves bytes and texts between JavaScript values and the core's records.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "gesture/build.h"
#include "gesture/byte_reader.h"
#include "gesture/check.h"
#include "gesture/codepage.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "gesture/gesture_limits.h"
#include "media/clip_reader.h"
#include "media/gesture_animation.h"
#include "media/gesture_button.h"
#include "media/gesture_sound.h"
#include "media/gif_strip.h"
#include "media/pcm_sound.h"
#include "media/preview_timeline.h"
#include "media/size_total.h"

namespace {

using emscripten::val;
using mimecraft::Bytes;

// A JavaScript Uint8Array's bytes, copied into the module's memory.
Bytes bytesOf(const val &array)
{
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

// A fresh Uint8Array holding a copy of the bytes (a view into the module's
// memory would change under the page when the memory grows).
val arrayOf(std::span<const std::uint8_t> bytes)
{
    const val view(emscripten::typed_memory_view(bytes.size(), bytes.data()));
    return val::global("Uint8Array").new_(view);
}

std::string text(const val &object, const char *name)
{
    const val value = object[name];
    return value.isString() ? value.as<std::string>() : std::string();
}

bool ticked(const val &object, const char *name)
{
    const val value = object[name];
    return value.isTrue();
}

const char *kindName(mimecraft::BuildOutcome::Kind kind)
{
    using Kind = mimecraft::BuildOutcome::Kind;
    switch (kind) {
    case Kind::CheckFailed: return "checkFailed";
    case Kind::Declined: return "declined";
    case Kind::Built: return "built";
    case Kind::Error: break;
    }
    return "error";
}

const char *focusName(mimecraft::BuildFocus focus)
{
    switch (focus) {
    case mimecraft::BuildFocus::TagLine: return "tagLine";
    case mimecraft::BuildFocus::AnWidth: return "anWidth";
    case mimecraft::BuildFocus::None: break;
    }
    return "";
}

// form: the tag line and the settings as typed (tagLine, anWidth, red, green,
// blue, loopTo, soundFrame as texts; loop, reverse, transparent, oneTime as
// booleans), the pieces' names (animationName, soundName, buttonName) and the
// gesture's file name (outputName). The pieces are Uint8Arrays; sound may be
// null for a gesture without sound. Returns {kind, message, focus, errorPath,
// gesture}, gesture the file's bytes when kind is "built".
void readForm(const val &form, mimecraft::BuildInputs &inputs)
{
    inputs.tagLine = text(form, "tagLine");
    inputs.anWidth = text(form, "anWidth");
    inputs.red = text(form, "red");
    inputs.green = text(form, "green");
    inputs.blue = text(form, "blue");
    inputs.loopTo = text(form, "loopTo");
    inputs.soundFrame = text(form, "soundFrame");
    inputs.options.set(mimecraft::FlagLoop, ticked(form, "loop"));
    inputs.options.set(mimecraft::FlagReverse, ticked(form, "reverse"));
    inputs.options.set(mimecraft::FlagTrans, ticked(form, "transparent"));
    inputs.options.set(mimecraft::FlagOneTimeOnly, ticked(form, "oneTime"));
    inputs.animationPath = text(form, "animationName");
    inputs.soundPath = text(form, "soundName");
    inputs.buttonPath = text(form, "buttonName");
    inputs.outputPath = text(form, "outputName");
}

bool given(const val &value)
{
    return !value.isNull() && !value.isUndefined();
}

// The build of the inputs: {kind, message, focus, errorPath, gesture},
// gesture the file's bytes when kind is "built".
val composed(const mimecraft::BuildInputs &inputs)
{
    Bytes image;
    // Nothing stands in the page's memory at the gesture's name: the page
    // offers the bytes as a download, so there is nothing to overwrite.
    const mimecraft::BuildOutcome outcome = mimecraft::composeBuild(
        inputs, [](const mimecraft::Message &) { return true; }, image);
    val result = val::object();
    result.set("kind", kindName(outcome.kind));
    result.set("message", outcome.message.text);
    result.set("focus", focusName(outcome.focus));
    result.set("errorPath", outcome.errorPath);
    result.set("gesture",
               outcome.kind == mimecraft::BuildOutcome::Kind::Built ? arrayOf(image) : val::null());
    return result;
}

// A piece that can't be made: its message beside the box it concerns.
val refused(const std::string &message, const char *focus)
{
    val result = val::object();
    result.set("kind", "checkFailed");
    result.set("message", message);
    result.set("focus", focus);
    result.set("errorPath", "");
    result.set("gesture", val::null());
    return result;
}

// form: the tag line and the settings as typed (tagLine, anWidth, red, green,
// blue, loopTo, soundFrame as texts; loop, reverse, transparent, oneTime as
// booleans), the pieces' names (animationName, soundName, buttonName) and the
// gesture's file name (outputName). The pieces are Uint8Arrays; sound may be
// null for a gesture without sound. Returns what composed() returns.
val buildGesture(const val &form, const val &animation, const val &sound, const val &button)
{
    mimecraft::BuildInputs inputs;
    readForm(form, inputs);
    // A piece not chosen stays absent, so that the build names what is
    // missing exactly as it does for a file that isn't there.
    Bytes animationBytes, soundBytes, buttonBytes;
    if (given(animation)) {
        animationBytes = bytesOf(animation);
        inputs.animationBytes = &animationBytes;
    }
    if (given(sound)) {
        soundBytes = bytesOf(sound);
        inputs.soundBytes = &soundBytes;
    }
    if (given(button)) {
        buttonBytes = bytesOf(button);
        inputs.buttonBytes = &buttonBytes;
    }
    return composed(inputs);
}

// The rate a sound file's samples are stored at, when the core can tell
// (a RIFF WAVE's format chunk); 0 otherwise. The page decodes the sound at
// this rate so that its samples are the file's own.
int storedSampleRate(const val &file)
{
    const std::size_t length = file["length"].as<std::size_t>();
    constexpr std::size_t Head = 4096;
    const Bytes head = bytesOf(file.call<val>("subarray", 0, std::min(length, Head)));
    int rate = 0;
    if (!mimecraft::isRiffWave(head))
        return 0;
    mimecraft::walkRiffChunks(head, [&](const mimecraft::RiffChunk &chunk) {
        if (chunk.id != "fmt ")
            return true;
        if (chunk.available >= 8)
            rate = int(std::min<std::uint32_t>(mimecraft::readLe32(head, chunk.body + 4),
                                               std::uint32_t(mimecraft::MaxSoundRate)));
        return false;
    });
    return rate;
}

// The sound as the page decoded it: {rate, channels: [Float32Array...],
// encoding}.
mimecraft::PcmSound pcmOf(const val &sound)
{
    std::vector<std::vector<float>> channels;
    const val list = sound["channels"];
    const std::size_t count = list["length"].as<std::size_t>();
    if (count > std::size_t(mimecraft::MaxSoundChannels))
        return mimecraft::PcmSound(sound["rate"].as<int>(), std::vector<std::vector<float>>(count),
                                   "");
    for (std::size_t c = 0; c < count; ++c)
        channels.push_back(emscripten::convertJSArrayToNumberVector<float>(list[c]));
    return mimecraft::PcmSound(sound["rate"].as<int>(), std::move(channels),
                               text(sound, "encoding"));
}

// What `mimecraft-cli make` does, on pieces held in memory: the animated GIF
// made into a strip fitted to the gesture's bounds (its frame width and, when
// no colour is given, its transparent colour taken into the form), the button
// made from `button` (a GIF or PNG) or from the animation's first frame, the
// sound fitted from decoded samples (null: no sound), then the build. The
// form as for buildGesture; its anWidth is the strip's. Returns what
// composed() returns, with `steps`: what was done to the pieces, in a
// user's words.
val makeGesture(const val &form, const val &animation, const val &sound, const val &button)
{
    mimecraft::BuildInputs inputs;
    readForm(form, inputs);
    // Without an animation the build says what is missing, as it does for a
    // file that isn't there.
    if (!given(animation))
        return composed(inputs);
    if (animation["length"].as<std::size_t>() > mimecraft::MaxClipMemoryBytes)
        return refused("The animation file is too big.", "animation");
    val steps = val::array();
    const auto note = [&steps](const std::string &step) { steps.call<void>("push", step); };
    try {
        const Bytes animationBytes = bytesOf(animation);
        const mimecraft::StripResult strip = mimecraft::makeStrip(animationBytes, {});
        if (!strip.gif)
            return refused(strip.problem, "animation");
        for (const std::string &step : strip.steps)
            note(step);
        note(mimecraft::stripSummary(strip));
        inputs.animationBytes = &*strip.gif;
        inputs.anWidth = std::to_string(strip.frameWidth);
        if (mimecraft::takeStripTransparency(strip, inputs))
            note("Transparent colour: " + inputs.red + ", " + inputs.green + ", " + inputs.blue
                 + " (the strip's transparent pixels).");

        Bytes buttonBytes;
        try {
            if (given(button)) {
                if (button["length"].as<std::size_t>() > mimecraft::MaxButtonSourceBytes)
                    return refused("The picture file is too big.", "button");
                buttonBytes =
                    mimecraft::makeGestureButton(mimecraft::readPicture(bytesOf(button))).gif;
            } else {
                buttonBytes =
                    mimecraft::makeGestureButton(mimecraft::readPicture(animationBytes)).gif;
                inputs.buttonPath = inputs.animationPath;
            }
        } catch (const mimecraft::MimeError &error) {
            return refused(error.description(), "button");
        }
        inputs.buttonBytes = &buttonBytes;

        Bytes soundBytes;
        if (given(sound)) {
            try {
                mimecraft::PcmSound pcm = pcmOf(sound);
                soundBytes = mimecraft::makeGestureSound(pcm, {}).wav;
            } catch (const mimecraft::MimeError &error) {
                return refused(error.description(), "sound");
            }
            inputs.soundBytes = &soundBytes;
        } else {
            inputs.soundPath.clear();
        }
        val result = composed(inputs);
        // The settings the strip's frames bound, beside their boxes, as check
        // would find them in the finished gesture.
        if (result["kind"].as<std::string>() == "built") {
            const Bytes made = bytesOf(result["gesture"]);
            for (const mimecraft::GestureProblem &problem : mimecraft::checkGesture(made)) {
                if (problem.kind == mimecraft::ProblemKind::LoopToPastEnd)
                    return refused(problem.text, "loopTo");
                if (problem.kind == mimecraft::ProblemKind::SoundFrameTooLate)
                    return refused(problem.text, "soundFrame");
            }
        }
        result.set("steps", steps);
        result.set("anWidth", inputs.anWidth);
        return result;
    } catch (const std::bad_alloc &) {
        return refused(mimecraft::errorDescription(mimecraft::ErrOutOfMemory), "make");
    }
}

// A gesture file's bytes, unless it is larger than any gesture can be: then
// only its first bytes, enough to tell whether it claims to be one, so that
// nothing larger is copied into the module's memory.
struct GestureBytes {
    Bytes bytes;
    bool tooBig = false;
};
GestureBytes gestureBytesOf(const val &file)
{
    const std::size_t length = file["length"].as<std::size_t>();
    if (length <= mimecraft::MaxGestureFileLength)
        return {bytesOf(file), false};
    return {bytesOf(file.call<val>("subarray", 0, mimecraft::vpa::MagicLength)), true};
}

// A gesture file's fields and pieces, or null when the bytes aren't a gesture
// the core can read (not one, cut short before its pieces, or too large).
val openGesture(const val &file)
{
    const auto [bytes, tooBig] = gestureBytesOf(file);
    if (tooBig)
        return val::null();
    std::optional<mimecraft::GestureView> gesture;
    try {
        gesture = mimecraft::parseGestureView(bytes);
    } catch (const mimecraft::MimeError &) {
        // Cut short in its settings: check's findings say where.
    }
    if (!gesture)
        return val::null();
    val result = val::object();
    result.set("tagLine", gesture->tagLine);
    result.set("anWidth", gesture->anWidth);
    result.set("red", gesture->red);
    result.set("green", gesture->green);
    result.set("blue", gesture->blue);
    result.set("loopTo", gesture->loopTo);
    result.set("soundFrame", gesture->soundFrame);
    result.set("loop", gesture->flags.has(mimecraft::FlagLoop));
    result.set("reverse", gesture->flags.has(mimecraft::FlagReverse));
    result.set("transparent", gesture->flags.has(mimecraft::FlagTrans));
    result.set("sound", gesture->flags.has(mimecraft::FlagSound));
    result.set("oneTime", gesture->flags.has(mimecraft::FlagOneTimeOnly));
    result.set("button", arrayOf(gesture->buttonGif));
    result.set("animation", arrayOf(gesture->animationGif));
    result.set("wav", arrayOf(gesture->wav));
    return result;
}

// Every problem of a gesture file, in order: [{code, text}], empty when the
// gesture is sound.
val checkGesture(const val &file)
{
    const auto [bytes, tooBig] = gestureBytesOf(file);
    const std::vector<mimecraft::GestureProblem> found =
        tooBig && mimecraft::hasGestureMagic(bytes) ? std::vector{mimecraft::tooBigProblem()}
                                                    : mimecraft::checkGesture(bytes);
    val problems = val::array();
    for (const mimecraft::GestureProblem &problem : found) {
        val entry = val::object();
        entry.set("code", std::string(mimecraft::problemCode(problem.kind)));
        entry.set("text", problem.text);
        problems.call<void>("push", entry);
    }
    return problems;
}

// The gesture as an animated GIF that plays as the preview does: {gif, notes}
// or {message} when it can't be played.
val animatedGesture(const val &file)
{
    const auto [bytes, tooBig] = gestureBytesOf(file);
    val result = val::object();
    if (tooBig) {
        result.set("message", mimecraft::tooBigProblem().text);
        return result;
    }
    try {
        const std::optional<mimecraft::GestureFile> gesture = mimecraft::parseGesture(bytes);
        if (!gesture) {
            const std::vector<mimecraft::GestureProblem> problems = mimecraft::checkGesture(bytes);
            result.set("message", problems.empty() ? std::string() : problems.front().text);
            return result;
        }
        const mimecraft::GestureAnimation animation = mimecraft::animateGesture(*gesture);
        result.set("gif", arrayOf(animation.gif));
        val notes = val::array();
        for (const std::string &line : animation.notes)
            notes.call<void>("push", line);
        result.set("notes", notes);
    } catch (const mimecraft::MimeError &error) {
        result.set("message", error.description());
    }
    return result;
}

// The size total as shown beside the form: sizes of the pieces chosen in
// bytes, whether a sound is named, and the tag line as typed.
std::string sizeTotalText(double animationSize, double soundSize, double buttonSize,
                          bool soundNamed, const std::string &tagLine)
{
    mimecraft::SizeTotalInputs inputs;
    inputs.animationSize = std::uint64_t(animationSize);
    inputs.soundSize = std::uint64_t(soundSize);
    inputs.buttonSize = std::uint64_t(buttonSize);
    inputs.soundNamed = soundNamed;
    inputs.tagLineCharacters = std::int64_t(mimecraft::utf8Length(tagLine));
    return mimecraft::sizeTotalText(inputs);
}

// The preview of a gesture as the desktop's "Test !" plays it: {frameWidth,
// frames: [{frame, durationMs}], soundStartsMs}, or {message} when the strip
// can't be previewed.
val previewOf(const val &file)
{
    const auto [bytes, tooBig] = gestureBytesOf(file);
    val result = val::object();
    std::optional<mimecraft::GestureView> gesture;
    try {
        if (!tooBig)
            gesture = mimecraft::parseGestureView(bytes);
    } catch (const mimecraft::MimeError &) {
        // Cut short in its settings: check's findings say where.
    }
    if (!gesture) {
        result.set("message", tooBig ? mimecraft::tooBigProblem().text : std::string());
        return result;
    }
    const std::optional<mimecraft::RgbaPicture> strip =
        mimecraft::gifFirstPicture(gesture->animationGif, mimecraft::GesturePictureBudget);
    if (!strip) {
        result.set("message", mimecraft::gesturePictureFault("animation", gesture->animationGif));
        return result;
    }
    mimecraft::PreviewRunInputs inputs;
    inputs.stripWidthPixels = strip->width;
    inputs.frameWidthPixels = gesture->anWidth;
    inputs.loop = gesture->flags.has(mimecraft::FlagLoop);
    inputs.reverse = gesture->flags.has(mimecraft::FlagReverse);
    inputs.oneTimeOnly = gesture->flags.has(mimecraft::FlagOneTimeOnly);
    inputs.sound = gesture->flags.has(mimecraft::FlagSound);
    try {
        const mimecraft::PreviewRun run = mimecraft::previewRunWithSound(inputs);
        val frames = val::array();
        for (const mimecraft::ShownFrame &shown : run.frames) {
            val entry = val::object();
            entry.set("frame", shown.frame);
            entry.set("durationMs", double(shown.durationMs));
            frames.call<void>("push", entry);
        }
        val sounds = val::array();
        for (const std::int64_t at : run.soundStartsMs)
            sounds.call<void>("push", double(at));
        result.set("frameWidth", int(gesture->anWidth));
        result.set("frames", frames);
        result.set("soundStartsMs", sounds);
    } catch (const mimecraft::MimeError &) {
        result.set("message", "the strip is too long for the preview");
    }
    return result;
}

// The most the page reads of a file it is given: one byte past the largest
// gesture or source the core takes, so that the core's own size checks find
// a larger file too large while no more of it is held in memory.
double mostReadOfFile()
{
    return double(std::max({mimecraft::MaxGestureFileLength, mimecraft::MaxMediaBytes,
                            mimecraft::MaxClipMemoryBytes, mimecraft::MaxButtonSourceBytes})
                  + 1);
}

// What is wrong with a sound file of `length` bytes before the browser
// decodes it: the browser decodes a file whole, so one larger than the
// core's sources may be is refused by its size. Empty when it may be decoded.
std::string soundFileProblem(double length)
{
    return length > double(mimecraft::MaxClipMemoryBytes) ? "The sound file is too big."
                                                          : std::string();
}

} // namespace

EMSCRIPTEN_BINDINGS(mimecraft_core)
{
    emscripten::function("mostReadOfFile", &mostReadOfFile);
    emscripten::function("soundFileProblem", &soundFileProblem);
    emscripten::function("buildGesture", &buildGesture);
    emscripten::function("openGesture", &openGesture);
    emscripten::function("checkGesture", &checkGesture);
    emscripten::function("makeGesture", &makeGesture);
    emscripten::function("storedSampleRate", &storedSampleRate);
    emscripten::function("animatedGesture", &animatedGesture);
    emscripten::function("sizeTotalText", &sizeTotalText);
    emscripten::function("previewOf", &previewOf);
}
