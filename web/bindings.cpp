// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the browser page calls it: build a gesture from pieces held in
// memory, open a gesture into its fields and pieces, and list a gesture's
// problems. Every rule stays the core's; this layer only moves bytes and
// texts between JavaScript values and the core's records.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>

#include "gesture/build.h"
#include "gesture/check.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"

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
val buildGesture(const val &form, const val &animation, const val &sound, const val &button)
{
    mimecraft::BuildInputs inputs;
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

    // A piece not chosen stays absent, so that the build names what is
    // missing exactly as it does for a file that isn't there.
    Bytes animationBytes, soundBytes, buttonBytes;
    if (!animation.isNull() && !animation.isUndefined()) {
        animationBytes = bytesOf(animation);
        inputs.animationBytes = &animationBytes;
    }
    if (!sound.isNull() && !sound.isUndefined()) {
        soundBytes = bytesOf(sound);
        inputs.soundBytes = &soundBytes;
    }
    if (!button.isNull() && !button.isUndefined()) {
        buttonBytes = bytesOf(button);
        inputs.buttonBytes = &buttonBytes;
    }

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

} // namespace

EMSCRIPTEN_BINDINGS(mimecraft_core)
{
    emscripten::function("buildGesture", &buildGesture);
    emscripten::function("openGesture", &openGesture);
    emscripten::function("checkGesture", &checkGesture);
}
