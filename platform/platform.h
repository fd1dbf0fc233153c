// SPDX-License-Identifier: GPL-3.0-or-later
// The services the windows use, each behind a small interface: message boxes,
// the shared file dialog, sound playback, media control (the About box's
// music), the program folder and the per-user settings. The program
// runs on the Qt implementations (qt_platform.h); tests run on the scripted
// fakes (tests/support/fake_platform.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "gesture/message.h"

namespace mimecraft {

// Message boxes: shows the box exactly as described and returns the button
// pressed (Ok for an OK-only box).
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MsgResult show(const Message &message, QWidget *parent) = 0;
    // The same box with a text box for each of `fields` under its text; the
    // texts typed come back in `fields`.
    virtual MsgResult ask(const Message &message, std::vector<MessageField> &fields,
                          QWidget *parent)
    {
        (void)fields;
        return show(message, parent);
    }
};

// One request to the file dialog backend.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString nameFilter; // Qt form, "Gif Files (*.gif)"
    QString initialFolder;
    QString fileName;              // preset name
    bool mustExist = false;        // flag 4096
    bool confirmOverwrite = false; // flag 2

    bool operator==(const FileDialogRequest &) const = default;
};

// The backend that actually asks: returns the chosen full path, or an empty
// text when the user cancelled.
class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    virtual QString ask(const FileDialogRequest &request, QWidget *parent) = 0;
};

// The window's one shared file dialog, CommonDialog1. Its properties keep the
// last values any command gave them. showOpen / showSave return the chosen
// path and fill FileName and FileTitle with it; a cancel returns nothing and
// empties them. The dialog never throws: CancelError only keeps the window's
// note that from now on a cancel ends a command as an error (the window's
// rule, MainWindow::askForFile).
class CommonDialog {
public:
    static constexpr int FlagOverwritePrompt = 2;
    static constexpr int FlagFileMustExist = 4096;

    explicit CommonDialog(FileDialogBackend &backend)
        : backend_(backend)
    {}

    QString DialogTitle;
    QString Filter; // "Description (*.ext)|*.ext|" as the commands give it
    QString InitDir;
    QString FileName;
    QString FileTitle; // the chosen file's name without its folder
    int Flags = 0;
    bool CancelError = false;

    std::optional<QString> showOpen(QWidget *parent);
    std::optional<QString> showSave(QWidget *parent);

    // "Gif Files (*.gif)|*.gif|" -> "Gif Files (*.gif)" (pairs joined by ";;").
    static QString qtNameFilter(const QString &filter);

private:
    std::optional<QString> show(FileDialogRequest::Kind kind, QWidget *parent);
    FileDialogBackend &backend_;
};

// Sound playback with sndPlaySound semantics.
class SoundService {
public:
    virtual ~SoundService() = default;
    // Plays a WAV image. wait: return when the sound has ended (bounded by its
    // length plus a margin when nothing can be heard). Not waiting: cut any
    // sound still playing and start this one. Errors are swallowed.
    virtual void playWav(const QByteArray &wavImage, bool wait) = 0;
    // The same for a WAV file on disk (read whole when the call is made).
    virtual void playWavFile(const QString &path, bool wait) = 0;
    // Stops whatever is playing.
    virtual void stop() = 0;
};

// Media control by command strings, the way the About box plays its music.
// The strings understood, with A an alias chosen at "open" (letter case
// ignored, as in the words of the commands):
//   "open FILE type sequencer alias A"   opens a MIDI file (a name without a
//                                         folder is taken from the current
//                                         folder), ready to play
//   "play A"                              starts it in the background
//   "stop A"                              stops it; it stays open
//   "status A mode"                       replies "playing" or "stopped"
//                                         (also once it has ended by itself)
//   "close A"                             stops it and frees what it held
// send() returns 0 on success and a non-zero error number otherwise (an
// unknown command or alias, a file that can't be opened, no way to play).
// `reply`, when given, receives the answer of a status query and is emptied
// by every other command and by every failure.
class MediaControl {
public:
    virtual ~MediaControl() = default;
    virtual int send(const QString &command, QString *reply = nullptr) = 0;
};

// The program folder: where the temporary and music files live.
class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;
    virtual QString path() = 0; // no trailing slash; created on first use
    // Where this running copy keeps the temporary files of an opened
    // gesture: the program folder for the first copy, a private folder for a
    // copy that finds them held by another (see pieces_folder.h).
    virtual QString piecesPath() = 0;
};

// The per-user settings of the program: text values addressed by section and
// key. A value never stored reads as the default given.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString value(const QString &section, const QString &key,
                          const QString &defaultValue) = 0;
    virtual void setValue(const QString &section, const QString &key, const QString &value) = 0;
};

// The sections and keys the program keeps.
namespace setting {
inline const QString FileSection = QStringLiteral("file");
inline const QString AssociationAskedKey = QStringLiteral("setting"); // "1" once asked
inline const QString DirsSection = QStringLiteral("dirs");
inline const QString OpenFolderKey = QStringLiteral("open");     // last folder opened from
inline const QString SaveAsFolderKey = QStringLiteral("saveas"); // last folder saved as into
} // namespace setting

// The services of one window, handed to it at construction.
struct Platform {
    MessageBoxService &messages;
    FileDialogBackend &fileDialogs;
    SoundService &sound;
    ProgramFolder &folder;
    SettingsStore &settings;
    MediaControl &media;
};

} // namespace mimecraft
