// SPDX-License-Identifier: GPL-3.0-or-later
// The interpreter of the media-control command strings (see MediaControl in
// platform.h): it reads a command, keeps the table of open aliases and
// answers status queries; the music itself plays on a MusicDevice, which the
// program makes with FluidSynth (openFluidSynthMusic) and the tests with a
// scripted stand-in.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QString>

#include "platform/platform.h"

namespace mimecraft {

// The error numbers send() returns (0 is success).
namespace mediaerror {
inline constexpr int UnrecognizedKeyword = 259;  // a word the command doesn't take
inline constexpr int UnrecognizedCommand = 261;  // an unknown command word
inline constexpr int NoPlayback = 262;           // no sound server or no soundfont
inline constexpr int UnknownAlias = 263;         // no device is open under that alias
inline constexpr int MissingCommandString = 267; // an empty command
inline constexpr int MissingParameter = 273;     // a command cut short
inline constexpr int FileNotFound = 275;         // no such file
inline constexpr int DuplicateAlias = 289;       // the alias is already open
inline constexpr int InvalidFile = 296;          // not a MIDI file that can be played
} // namespace mediaerror

// One command, as read from its string.
struct MediaCommand {
    enum class Verb { Open, Play, Stop, Status, Close };
    Verb verb = Verb::Open;
    QString alias; // as written; compared without regard to letter case
    QString file;  // Open: the file named (quotes removed)

    bool operator==(const MediaCommand &) const = default;
};

// Reads one command string: 0 and *command filled, or an error number. Words
// are separated by blanks; a file name may be enclosed in double quotes.
int parseMediaCommand(const QString &text, MediaCommand *command);

// The ordinary (not hidden) file `name` in `folder`, found as the desktop of
// the program's origin finds files, without regard to letter case: the exact
// name first, otherwise the one file whose name differs only in case. Empty
// when there is none.
QString findFileIgnoringCase(const QString &folder, const QString &name);

// The music of one open alias.
class MusicDevice {
public:
    // Stops the music and frees everything the device holds.
    virtual ~MusicDevice() = default;
    // Starts or resumes playing in the background: 0 or an error number.
    virtual int play() = 0;
    // Stops at once (the device stays open).
    virtual void stop() = 0;
    // True while the music plays; false once stopped or ended by itself.
    virtual bool playing() = 0;
};

// Opens a MIDI file (an existing file, full path) for playing: a device, or
// null with *error set.
using MusicOpener = std::function<std::unique_ptr<MusicDevice>(const QString &path, int *error)>;

// MediaControl over music devices: every string of the interface, each alias
// with its own device. Closing an alias deletes its device; so does the
// interpreter's end.
class CommandMediaControl final : public MediaControl {
public:
    explicit CommandMediaControl(MusicOpener opener);
    ~CommandMediaControl() override;
    CommandMediaControl(const CommandMediaControl &) = delete;
    CommandMediaControl &operator=(const CommandMediaControl &) = delete;

    int send(const QString &command, QString *reply = nullptr) override;

    // How many aliases are open.
    int openCount() const { return int(devices_.size()); }

private:
    MusicOpener opener_;
    std::map<QString, std::unique_ptr<MusicDevice>> devices_; // by lower-case alias
};

// The FluidSynth player: the General MIDI soundfont of the system's packages
// (the first of soundFontPaths() that exists), loaded when a file is opened,
// with its samples loaded as the music asks for them; played through
// PulseAudio. Fails at once, with an error, when the file is no MIDI file,
// when there is no soundfont, or when no sound server answers within a
// moment; deleting the device gives all of it back.
std::unique_ptr<MusicDevice> openFluidSynthMusic(const QString &path, int *error);

// Where the soundfont is looked for, in order.
QStringList soundFontPaths();

} // namespace mimecraft
